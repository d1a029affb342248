#pragma once

#include <cstdint>
#include <string_view>

#include "timing/real48.h"

namespace tardimancer::timing {

// The instruction period in microseconds of an oscillator of `frequency_text` MHz: 4 / F,
// stored. A frequency that reads as 0 gives the period 0. May raise OverflowFault.
Real48 CalculatePeriod(std::string_view frequency_text);

// The cycle count of a delay of `time_text` ms at the period that `period_text` shows, rounded
// to the nearest integer (a tie to even). May raise OverflowFault, DivisionFault or
// InvalidOperationFault.
std::int32_t CalculateCycles(std::string_view time_text, std::string_view period_text);

}  // namespace tardimancer::timing
