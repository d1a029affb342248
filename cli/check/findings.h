#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cli/check/our_files.h"
#include "cli/check/program_flow.h"
#include "cli/check/tool_texts.h"
#include "listing/part_table.h"

namespace tardimancer::check {

// A routine of ours where the program holds it.
struct PlacedRoutine {
    OurRoutine routine;
    std::string file;       // as the report names it
    std::size_t entry = 0;  // its first and last instruction in the program
    std::size_t last = 0;
    // Its counters and their addresses as the program declares them.
    std::vector<std::pair<std::string, std::uint32_t>> counters;
};

// One line of the report, "FILE:LINE: ..." without the end of line.
struct Finding {
    std::string line;
    bool hazard = true;
};

// What the program, read as `flow` follows it, does to the routines: the instructions outside
// them that reach their counters by direct addressing, the routines an interrupt reaches that
// share counters with those reset reaches, the calls of them from another page (or, on
// baseline, past call's reach), and one line for the indirect writes, which go unchecked.
struct ProgramView {
    const std::vector<Decoded>& program;
    const ProgramFlow& flow;
    const listing::PartFacts& part;
    const std::vector<PlacedRoutine>& routines;
    // Where each instruction came from, "file:line", and the source line's text.
    const std::vector<std::string>& places;
    const std::vector<std::string>& texts;
};

std::vector<Finding> Inspect(const ProgramView& view);

// "0x0F": a number as the report writes it, in at least `digits` hexadecimal digits.
std::string HexNumber(std::uint32_t value, int digits);

// The address `address` of data memory names, the same for every bank that reaches the byte:
// common RAM by its bank 0 address.
std::uint32_t SameByte(std::uint32_t address, const listing::PartFacts& part);

}  // namespace tardimancer::check
