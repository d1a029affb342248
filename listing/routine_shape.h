#pragma once

#include <cstdint>
#include <vector>

namespace tardimancer::listing {

// A delay routine of nested decfsz/goto loops as the listing writes it. One pass of the
// innermost loop takes `inner_cycles` (its clrwdt, inner filler, decfsz and jump); each
// enclosing loop adds its reload (2) and its own decfsz and jump (3) per pass, less one on
// its last pass; `extra_cycles` of filler stand after the loops. With the call, the entry
// reload and the return the routine takes
//     ((inner_cycles * counts[n-1] + 4) * counts[n-2] + 4) ... * counts[0] + extra_cycles + 5
// cycles. With no loop the delay is `extra_cycles` of straight-line filler alone.
struct RoutineShape {
    std::vector<std::int32_t> counts;  // passes of each loop, outermost first, each 1 to 256
    std::int32_t inner_cycles = 0;
    std::int32_t extra_cycles = 0;

    friend bool operator==(const RoutineShape&, const RoutineShape&) = default;
};

}  // namespace tardimancer::listing
