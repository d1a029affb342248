#pragma once

#include <cstdint>

namespace tardimancer::solver {

// The constants of one delay routine. A count the shape does not use is 0, so the counts
// alone tell the shape: C three loops, B two, A one, none straight-line code.
struct LoopConstants {
    std::int16_t A = 0;  // passes of the innermost loop
    std::int16_t B = 0;
    std::int16_t C = 0;            // passes of the outermost of three loops
    std::int16_t InnerCycles = 0;  // cycles of one pass of the innermost loop
    std::int16_t ExtraCycles = 0;  // filler cycles after the loops

    friend bool operator==(const LoopConstants&, const LoopConstants&) = default;
};

}  // namespace tardimancer::solver
