#pragma once

#include <cstdint>

#include "listing/code_memo.h"

namespace tardimancer::listing {

// Appends straight-line code that burns exactly `FillCycles` instruction cycles: a `goto` to
// the next line for every two cycles, a `clrwdt` for an odd one. `LabelNo` is the last filler
// label written so far in this listing (0 for none); the result is the last one written after
// the call, so the caller threads it into the next call and labels never repeat.
std::int16_t AddTotCycles(CodeMemo& memo, std::int16_t FillCycles, std::int16_t LabelNo);

}  // namespace tardimancer::listing
