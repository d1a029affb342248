#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "listing/family.h"
#include "listing/texts.h"

namespace tardimancer::listing {

// Lines that stand right after a routine's last instruction in an include file and stop the
// assembly when the routine cannot run where it was placed: its code crosses a page boundary
// (its jumps would take the caller's page bits), or, on baseline, its entry lies past the
// first 256 words of its page (where call does not reach). Directives only: not a word of code
// nor a cycle. None for PIC18. The messages are in the language of `texts`.
std::vector<std::string> PageGuardLines(Family family, std::string_view name,
                                        const ListingTexts& texts);

}  // namespace tardimancer::listing
