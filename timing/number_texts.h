#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "timing/extended.h"
#include "timing/real48.h"

namespace tardimancer::timing {

// The edit fields' real text; 0 for a text that is not one.
Extended ReadReal(std::string_view text);

// The edit fields' integer text (decimal, or "$" and hexadecimal digits); 0 for a text that is
// not one.
std::int32_t ReadInteger(std::string_view text);

// The same reading, but a text that is not an integer text raises ConversionFault.
std::int32_t ReadIntegerStrict(std::string_view text);

// A stored real as the period field shows it: fixed point with 8 decimals, or the scientific
// form from 10^36 on.
std::string PeriodText(const Real48& value);

// A cycle count in plain decimal.
std::string CycleText(std::int32_t value);

}  // namespace tardimancer::timing
