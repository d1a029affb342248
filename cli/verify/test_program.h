#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "request/verify_plan.h"

namespace tardimancer::verify {

// One timed run of a routine: from `enter` the test program selects `bank`, then comes to
// `start` (the call, or the first instruction of code in place) and, when the routine has
// returned, to a nop and `after` it. The routine's time is from `start` to `after`, less the
// nop's cycle. A nop stands before `start` as well: gpsim stopped by a cycle breakpoint in
// the first cycle of a two-cycle instruction shows the program counter past it but the
// cycle counter one short, so the verifier must never find a mark reached that way, and
// behind a one-cycle instruction it cannot.
struct CallSite {
    std::size_t routine = 0;  // in the plan's order
    std::uint32_t bank = 0;
    std::string enter;
    std::string start;
    std::string after;
};

// The sources gpasm is given: the test program, and the text under its own name beside it
// (the plain listing has no such file: its code blocks are pasted into the program). A
// module names no processor, as gpasm -c -p would give it; a source of two lines gives it
// instead and includes the module, so that no name of the request reaches a command line.
struct TestProgram {
    std::string source;         // verify.asm
    std::string text_file;      // "delay.inc", "delay.asm" for a module, or empty
    std::string module_source;  // delaymod.asm, for a module
    std::vector<CallSite> calls;
    std::string end;  // the label of the loop the program ends in, after its last call
};

inline constexpr std::string_view kModuleSourceName = "delaymod.asm";

inline constexpr std::string_view kProgramName = "verify";

// A text that does not hold what the plan says it holds (possible only for a text that the
// request did not write).
class TextMismatch : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The program that calls every routine of the plan from every bank of its part, or from the
// one the text asks its caller to select (code in place once, where it stands). For a file
// that clears the watchdog, the watchdog runs at its shortest period and is cleared before
// each call, so a routine that lets it run out resets the part; for one that does not (whose
// program then holds no clrwdt at all), it is off. It writes no RAM of its own. With
// `routines`, only the routines of the plan in that range are called (every routine's code is
// there all the same, where it stands in the whole program): one of the programs that share
// the calls of a plan too long for one. Throws TextMismatch.
struct RoutineRange {
    std::size_t first = 0;
    std::size_t end = SIZE_MAX;
};
TestProgram WriteTestProgram(const request::VerifyPlan& plan, std::string_view text,
                             RoutineRange routines = {});

// Throws TextMismatch unless `twin` (a short twin, request::ShortTwin) holds the lines of
// `text` one for one, comments aside, the same but for the literal a `movlw` loads: what lets
// the twin's calls from every bank stand for the text's.
void CheckShortTwin(std::string_view text, std::string_view twin);

// The code of each listing of a plain listing text, in order: the lines between the rule
// under its header and the rule under its code, line ends kept.
std::vector<std::string> ListingCode(std::string_view text);

// Each listing of a plain listing text: its header (the lines between the rule above it and
// the rule under it) and its code, as ListingCode gives it.
struct ListingBlock {
    std::string header;
    std::string code;
};
std::vector<ListingBlock> ListingBlocks(std::string_view text);

}  // namespace tardimancer::verify
