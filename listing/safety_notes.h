#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "listing/family.h"
#include "listing/placement.h"
#include "listing/texts.h"

namespace tardimancer::listing {

// What a routine's code holds, as its notes need to know it.
struct RoutineTraits {
    std::string_view name;         // its entry label
    bool called = true;            // false: straight-line code in place, no call
    bool loops = false;            // counts down the counters
    bool clears_watchdog = false;  // has a clrwdt
    bool watchdog_nops = false;    // has a nop where it would have a clrwdt
    // The line that says how it clears the watchdog, where the one the traits above give
    // would not be true of it (a loop that clears it on some passes only).
    std::string_view watchdog_note;
};

// The requirement lines on program memory pages, the watchdog and interrupts that a routine
// placed so adds to its requirements; none for Placement::Unstated. Each is true of that
// routine in that placement: the page rule where the family has pages, how the guards or the
// linker hold it, whether the watchdog is cleared, and the counters shared with an interrupt.
std::vector<std::string> SafetyNotes(Family family, Placement placement,
                                     const RoutineTraits& routine, const ListingTexts& texts);

}  // namespace tardimancer::listing
