#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "listing/family.h"

namespace tardimancer::listing {

// The data section gputils' linker scripts give RAM that every bank reaches: udata_shr
// (SHAREBANK), udata_acs on PIC18 (ACCESSBANK).
std::string_view SharedSection(Family family);

// The lines that open a relocatable module: what it is, its routines made global, its
// counters reserved in the shared section (or, when `declared` is false, taken from the
// program as extern) and the code section the routines follow in.
std::vector<std::string> ModuleHeadLines(Family family, std::span<const std::string> routines,
                                         std::span<const std::string> counters, bool declared);

}  // namespace tardimancer::listing
