#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listing/cycle_model.h"

namespace tardimancer::testing {

// The instructions of a delay routine, run one by one with the costs of the family's cycle
// model: an oracle for listings that knows the assembler's syntax and the instructions'
// meaning, and nothing of how the writer or the solver build a routine.
//
// It reads label, mnemonic and operands of each line (a comment after ';' is dropped): movlw
// (.N decimal or 0xNN), movwf, decfsz (destination 1 or 0), the family's jumps and returns,
// clrwdt and nop, and cblock ... endc blocks, which it passes over. The counters are 8-bit
// file registers that hold nothing until written; W likewise.
class PicProgram {
  public:
    // Throws std::invalid_argument for a line it cannot read, an instruction the family does
    // not have, a label defined twice or a jump to no label.
    PicProgram(const std::vector<std::string>& lines, listing::Family family);

    struct Run {
        std::int64_t cycles = 0;
        bool returned = false;  // false: it ran past its last line without a return
    };

    // The cycles from the call of `entry` to its return, the call included. Throws
    // std::runtime_error when the code reads a register or W before writing it, or runs away
    // (2^25 steps without a return).
    Run Call(std::string_view entry) const;

    // The cycles of `movlw w` and the call of `entry` to its return: a routine that takes its
    // count in W.
    Run CallWithW(std::string_view entry, int w) const;

    // The cycles from the first line to the end of the code, run in place (no call).
    Run InPlace() const;

    // By default a loop that has gone round twice with nothing but its own counter changed
    // is run to its end at once (the passes left times the last one): exact, and it keeps a
    // routine of 2^31 cycles to a few thousand steps. Stepwise runs every pass.
    void SetStepwise(bool stepwise) { stepwise_ = stepwise; }

  private:
    enum class Op { Movlw, Movwf, Decfsz, Jump, Return, Clrwdt, Nop };
    struct Instruction {
        Op op = Op::Nop;
        int cycles = 0;          // when it does not skip
        int value = 0;           // movlw's literal
        int reg = -1;            // the file register read or written
        bool to_file = true;     // decfsz's destination
        std::size_t target = 0;  // a jump's
        int words = 1;
        std::string text;          // for messages
        bool simple_loop = false;  // a backward jump whose loop the runner may finish at once
    };

    Run From(std::size_t start, std::int64_t cycles, int w = -1) const;
    int RegisterIndex(const std::string& name);
    void MarkSimpleLoops();

    listing::InstructionCycles cost_;
    std::vector<Instruction> code_;
    std::map<std::string, std::size_t, std::less<>> labels_;  // label: the instruction after it
    std::vector<std::string> registers_;
    bool stepwise_ = false;
};

// One routine of a listing or include file as its text holds it: the count its description
// line states, and its code lines, those between its header block and the rule line that
// closes the routine.
struct ListedRoutine {
    std::optional<std::int64_t> described_cycles;
    std::vector<std::string> code;
};

// The routines of a text in their order (lines end in CR LF or LF).
std::vector<ListedRoutine> ListedRoutines(std::string_view text);

// The code of all routines of a text, in order: one program, as the assembler sees a file.
std::vector<std::string> AllCode(const std::vector<ListedRoutine>& routines);

}  // namespace tardimancer::testing
