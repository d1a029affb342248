#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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

// Whether the part's linker script names as shared (SHAREBANK) RAM that some bank does not
// reach: there gplink may put a udata_shr section where a call from another bank misses it.
bool LinkerSharesMoreThanEveryBank(const PartFacts& part);

// Where a module for `part` (none: any part of the family) puts `counters` counters of its
// own: nothing when gplink may place its shared section anywhere, else the address of a
// section pinned in the RAM every bank reaches (the highest bytes of it, leaving the rest
// whole for the program's own). Throws InvalidRequest where the part has no such RAM.
std::optional<std::uint32_t> PinnedModuleRam(const PartFacts* part, std::size_t counters);

// The requirement line that says where a module's counters are: in the shared section
// (pinned at `pinned`, if set), or, when `declared` is false, wherever the program declared
// them, which the routine must reach.
std::vector<std::string> ModuleCounterNotes(Family family, bool declared,
                                            std::optional<std::uint32_t> pinned,
                                            std::size_t counters, const ListingTexts& texts);

// The lines that open a relocatable module: what it is, its routines made global, its
// counters reserved in the shared section (pinned at `pinned` in a section named after the
// first routine, or, when `declared` is false, taken from the program as extern) and the code
// section the routines follow in.
std::vector<std::string> ModuleHeadLines(Family family, std::span<const std::string> routines,
                                         std::span<const std::string> counters, bool declared,
                                         std::optional<std::uint32_t> pinned,
                                         const ListingTexts& texts);

}  // namespace tardimancer::listing
