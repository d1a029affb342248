#include "solver/routine_search.h"

#include "solver/loop_divisibility.h"
#include "solver/search_bounds.h"
#include "solver/searches.h"

namespace tardimancer::solver {
namespace {

using listing::RoutineShape;

std::optional<RoutineShape> ThreeLoopShape(std::int32_t cycles) {
    if (cycles < kFirstOneLoopCount) {
        return RoutineShape{{}, 0, cycles};
    }
    if (cycles <= kLastOneLoopCount) {
        return OneLoopMatch(cycles);
    }
    return cycles <= kLastTwoLoopCount ? FirstTwoLoopMatch(cycles) : FirstThreeLoopMatch(cycles);
}

// The body of a four-loop routine, the three inner loops: at most 256 turns of
// 256 * (35 * 256 + 4) + 4 cycles.
constexpr Part kLargestBody = static_cast<Part>(
    kMaxPasses * ((kMaxInnerCycles * kMaxPasses + kLoopOverhead) * kMaxPasses + kLoopOverhead));
constexpr Part kSmallestBody = static_cast<Part>(kMinInnerCycles + 2 * kLoopOverhead);

// With the outermost count D, the routine takes D * (body + 4) + extra + 5, where the body
// is B2 * (B3 * (inner * B4 + 4) + 4): the three-loop part, which FirstOuterTriple matches.
std::optional<RoutineShape> FourLoopShape(std::int32_t cycles) {
    for (int extra = 0; extra <= kMaxExtraCycles; ++extra) {
        const long long part = static_cast<long long>(cycles) - extra - kCallOverhead;
        if (part <= 0) {
            return std::nullopt;
        }
        const auto R = static_cast<Part>(part);
        const OuterDivisors outer_divisors(R);
        for (const Part outer : outer_divisors.Values()) {
            const Part turn = R / outer;
            if (turn < kSmallestBody + kLoopOverhead) {
                break;
            }
            const Part body = turn - kLoopOverhead;
            if (body > kLargestBody) {
                continue;
            }
            const OuterDivisors body_divisors(body);
            for (int ic = kMinInnerCycles; ic <= kMaxInnerCycles; ++ic) {
                if (const auto t = FirstOuterTriple(body, body_divisors, ic)) {
                    return RoutineShape{
                        {static_cast<std::int32_t>(outer), t->c, t->inner.b, t->inner.a},
                        ic,
                        extra};
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<RoutineShape> FindRoutine(std::int32_t cycles, bool any_count) {
    if (cycles < 0) {
        return std::nullopt;
    }
    auto shape = ThreeLoopShape(cycles);
    if (shape || !any_count) {
        return shape;
    }
    return FourLoopShape(cycles);
}

std::optional<RoutineShape> FindRoutine(std::int32_t cycles, const SearchContext& context) {
    if (cycles <= kLastOneLoopCount) {
        return FindRoutine(cycles, false);
    }
    const BusyCursor busy(context.host);
    const auto shape = ThreeLoopShape(cycles);
    ShowSearchProgress(cycles <= kLastTwoLoopCount ? 2 : 3, shape, context);
    return shape;
}

}  // namespace tardimancer::solver
