#pragma once

#include <optional>
#include <string>
#include <vector>

#include "listing/texts.h"
#include "timing/exact_delay.h"

namespace tardimancer::request {

// The header lines of a routine whose count the exact road worked out, in the file's language:
// the request as written, the clock, the count (and what it was rounded from), the time it
// achieves and the error in cycles and in ppm.
std::vector<std::string> ExactNotes(const timing::ExactQuantity& delay,
                                    const std::optional<timing::ExactQuantity>& clock,
                                    timing::Rounding rounding, const timing::ExactCount& count,
                                    const listing::ListingTexts& texts);

}  // namespace tardimancer::request
