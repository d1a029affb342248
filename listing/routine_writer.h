#pragma once

#include <cstdint>
#include <optional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "listing/family.h"
#include "listing/header_clock.h"
#include "listing/placement.h"
#include "listing/routine_shape.h"
#include "listing/texts.h"

namespace tardimancer::listing {

// One line of a listing; `code` marks the routine's own lines, the ones an include file keeps
// as they stand (every other line becomes a comment there).
struct ListingLine {
    bool code = false;
    std::string text;
};

// The listing of one delay, as the window's memo shows it or as an include file carries it.
struct RoutineListing {
    std::vector<ListingLine> lines;
    std::vector<std::string> labels;  // every label the routine defines, the entry first
};

struct RoutineRequest {
    const FamilyFacts& family;
    std::string_view name;                   // the entry label
    std::span<const std::string> registers;  // at least one per loop, outermost first
    bool include_form = false;
    std::int32_t cycles = 0;
    const RoutineShape& shape;
    std::span<const std::string> notes;  // header lines after the description
    // The requirement lines that say where the counters are; none: the family's own line.
    std::optional<std::span<const std::string>> counter_notes = std::nullopt;
};

// How the routine meets the program it goes into, beyond what the window's listing says.
struct RoutineContext {
    // false: nop wherever the routine would clear the watchdog, in the same cycle.
    bool clear_watchdog = true;
    // The notes on pages, the watchdog and interrupts, and the page guards, as fit it.
    Placement placement = Placement::Unstated;
    // The language of its comments and notes.
    Language language = Language::Spanish;
};

// The longest straight-line code a listing holds: a delay without loops is its filler alone.
inline constexpr std::int32_t kLongestStraightLine = std::numeric_limits<std::int16_t>::max();

// The one listing writer: header block, routine (or, in the memo form below 12 cycles,
// straight-line code), requirements and usage example, for any family, name and number of
// loops.
RoutineListing WriteRoutine(const RoutineRequest& request, const HeaderClock& clock,
                            const RoutineContext& context = {});

// The loops of `request.shape` and the filler after them, written where they stand: no header,
// no return, the entry label `request.name` on the first line. They take the shape's routine
// count less the call and the return. The shape has at least one loop.
RoutineListing InPlaceLoops(const RoutineRequest& request, const RoutineContext& context = {});

// The header block and the footer head as every listing has them.
std::vector<std::string> HeaderLines(std::int32_t cycles, const HeaderClock& clock,
                                     std::span<const std::string> notes,
                                     const ListingTexts& texts);
std::vector<std::string> FooterHeadLines(const ListingTexts& texts);

}  // namespace tardimancer::listing
