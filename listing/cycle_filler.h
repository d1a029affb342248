#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "listing/cycle_model.h"

namespace tardimancer::listing {

// How a filler spells its labels (prefix and number), the jump of its family, its one-cycle
// instruction (clrwdt, or nop where the program runs the watchdog itself), what its
// instructions cost there, and the words of its cost comments after the cycles.
struct FillerStyle {
    std::string_view label_prefix = "VakoL";
    std::string_view jump = "goto";
    std::string_view one_cycle = "clrwdt";
    InstructionCycles cycles = CyclesOf(Family::Midrange);
    std::string_view one_cycle_words;
    std::string_view cycles_words;
};

struct Filler {
    std::vector<std::string> lines;
    std::vector<std::string> labels;  // in the order written
    std::int32_t last_label = 0;      // the label number the next filler goes on from
};

// Straight-line code that burns exactly `cycles` instruction cycles: a jump to the next line
// for every two cycles, a `clrwdt` for an odd one. `label_no` is the last filler label number
// written so far in this listing (0 for none); the result's `last_label` is the last one after
// this filler, so the caller threads it into the next filler and labels never repeat.
Filler FillerLines(std::int32_t cycles, std::int32_t label_no, const FillerStyle& style);

}  // namespace tardimancer::listing
