#include "first_match_table.h"

namespace tardimancer::solver::testing {

std::vector<std::optional<listing::RoutineShape>> FirstThreeLoopMatches(std::int32_t lo,
                                                                        std::int32_t hi) {
    std::vector<std::optional<listing::RoutineShape>> first(static_cast<std::size_t>(hi - lo + 1));
    auto total = [](long long ic, long long a, long long b, long long c, long long extra) {
        return ((ic * a + 4) * b + 4) * c + extra + 5;
    };
    for (int ic = 4; ic <= 35; ++ic) {
        for (int extra = 0; extra <= ic; ++extra) {
            for (int c = 1; c <= 256; ++c) {
                if (total(ic, 1, 1, c, extra) > hi) {
                    break;  // totals only grow with C
                }
                if (total(ic, 256, 256, c, extra) < lo) {
                    continue;
                }
                for (int b = 1; b <= 256; ++b) {
                    if (total(ic, 1, b, c, extra) > hi) {
                        break;
                    }
                    if (total(ic, 256, b, c, extra) < lo) {
                        continue;
                    }
                    // Totals step by InnerCycles * B * C with A: start at the first A that
                    // reaches the window.
                    const long long step = static_cast<long long>(ic) * b * c;
                    const long long below = lo - total(ic, 0, b, c, extra);
                    const long long a_first = below <= step ? 1 : (below + step - 1) / step;
                    for (long long a = a_first; a <= 256; ++a) {
                        const long long t = total(ic, a, b, c, extra);
                        if (t > hi) {
                            break;
                        }
                        auto& slot = first[static_cast<std::size_t>(t - lo)];
                        if (!slot) {
                            slot = listing::RoutineShape{
                                {c, b, static_cast<std::int32_t>(a)}, ic, extra};
                        }
                    }
                }
            }
        }
    }
    return first;
}

}  // namespace tardimancer::solver::testing
