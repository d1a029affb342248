#pragma once

#include <string_view>

#include "listing/part_table.h"

namespace tardimancer::listing {

// Whether the part's gputils header defines `symbol`, spelt exactly so (gpasm compares
// symbols case by case): a program that includes the header cannot define it again.
bool HeaderDefines(const PartFacts& part, std::string_view symbol);

}  // namespace tardimancer::listing
