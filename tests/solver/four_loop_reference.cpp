#include "four_loop_reference.h"

namespace tardimancer::solver::literal {

// cycles = ((((inner * d4 + 4) * d3 + 4) * d2 + 4) * d1) + extra + 5, peeled from the outside:
// each count must divide what is left of the loops, less the 4 its own pass adds.
std::optional<listing::RoutineShape> FirstFourLoopRoutine(std::int32_t cycles) {
    for (std::int64_t extra = 0; extra <= 35; ++extra) {
        const std::int64_t loops = cycles - extra - 5;
        for (std::int64_t d1 = 1; d1 <= 256; ++d1) {
            if (loops <= 0 || loops % d1 != 0) {
                continue;
            }
            const std::int64_t body = loops / d1 - 4;
            for (std::int64_t inner = 4; inner <= 35; ++inner) {
                for (std::int64_t d2 = 1; d2 <= 256; ++d2) {
                    if (body <= 0 || body % d2 != 0) {
                        continue;
                    }
                    const std::int64_t middle = body / d2 - 4;
                    for (std::int64_t d3 = 1; d3 <= 256; ++d3) {
                        if (middle <= 0 || middle % d3 != 0) {
                            continue;
                        }
                        const std::int64_t innermost = middle / d3 - 4;
                        if (innermost > 0 && innermost % inner == 0 && innermost / inner <= 256) {
                            return listing::RoutineShape{
                                {static_cast<std::int32_t>(d1), static_cast<std::int32_t>(d2),
                                 static_cast<std::int32_t>(d3),
                                 static_cast<std::int32_t>(innermost / inner)},
                                static_cast<std::int32_t>(inner),
                                static_cast<std::int32_t>(extra)};
                        }
                    }
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace tardimancer::solver::literal
