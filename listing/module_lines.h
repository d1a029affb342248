#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "listing/family.h"
#include "listing/part_table.h"
#include "listing/texts.h"

namespace tardimancer::listing {

// The data section gputils' linker scripts give RAM that every bank reaches: udata_shr
// (SHAREBANK), udata_acs on PIC18 (ACCESSBANK).
std::string_view SharedSection(Family family);

// Whether the part's gputils linker script has RAM that SharedSection goes in; on a part
// without, gplink refuses the module ("no definition that matches the type of section").
bool LinkerSharesRam(const PartFacts& part);

// The requirement line that says where a module's counters are: in the shared section, or,
// when `declared` is false, wherever the program declared them, which the routine must reach.
std::vector<std::string> ModuleCounterNotes(Family family, bool declared,
                                            const ListingTexts& texts);

// The lines that open a relocatable module: what it is, its routines made global, its
// counters reserved in the shared section (or, when `declared` is false, taken from the
// program as extern) and the code section the routines follow in.
std::vector<std::string> ModuleHeadLines(Family family, std::span<const std::string> routines,
                                         std::span<const std::string> counters, bool declared,
                                         const ListingTexts& texts);

}  // namespace tardimancer::listing
