#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "listing/code_memo.h"
#include "listing/cycle_model.h"

namespace tardimancer::listing {

// Appends straight-line code that burns exactly `FillCycles` instruction cycles: a `goto` to
// the next line for every two cycles, a `clrwdt` for an odd one. `LabelNo` is the last filler
// label written so far in this listing (0 for none); the result is the last one written after
// the call, so the caller threads it into the next call and labels never repeat.
std::int16_t AddTotCycles(CodeMemo& memo, std::int16_t FillCycles, std::int16_t LabelNo);

// How a filler spells its labels (prefix and number) and the jump of its family, and what its
// instructions cost there.
struct FillerStyle {
    std::string_view label_prefix = "VakoL";
    std::string_view jump = "goto";
    InstructionCycles cycles = CyclesOf(Family::Midrange);
};

struct Filler {
    std::vector<std::string> lines;
    std::vector<std::string> labels;  // in the order written
    std::int32_t last_label = 0;      // as AddTotCycles hands it back
};

// The lines AddTotCycles appends, in any family's spelling.
Filler FillerLines(std::int32_t cycles, std::int32_t label_no, const FillerStyle& style);

}  // namespace tardimancer::listing
