#include "solver/searches.h"

#include <array>
#include <cstdint>
#include <optional>

#include "solver/loop_divisibility.h"
#include "solver/search_bounds.h"

namespace tardimancer::solver {
namespace {

using listing::RoutineShape;

// The candidate-by-candidate search tries up to 11 billion totals for one refused count. For
// fixed InnerCycles, ExtraCycles and C, the loop part R = Cycles - ExtraCycles - 5 must be a
// multiple of C; for a fixed B, at most one A matches, and it follows from R by division.
// The search below walks only the values that can still divide, in the same order, so it finds
// the same first match. The progress the window sees depends only on where that match lies in
// the order, so it is replayed afterwards, event for event.

long long LoopPart(std::int32_t cycles, int extra) {
    return static_cast<long long>(cycles) - extra - kCallOverhead;
}

constexpr std::int32_t kSmallestSearchedCount = 19;

}  // namespace

std::optional<RoutineShape> OneLoopMatch(std::int32_t cycles) {
    for (int inner = kMinInnerCycles; inner <= kMaxInnerCyclesOneLoop; ++inner) {
        const long long passes = LoopPart(cycles, 0) / inner;
        if (passes > 0 && passes <= kMaxPassesOneLoop) {
            return RoutineShape{{static_cast<std::int32_t>(passes)},
                                inner,
                                static_cast<std::int32_t>(LoopPart(cycles, 0) % inner)};
        }
    }
    return std::nullopt;
}

std::optional<RoutineShape> FirstTwoLoopMatch(std::int32_t cycles) {
    if (cycles < kSmallestSearchedCount) {
        return std::nullopt;
    }
    for (int ic = kMinInnerCycles; ic <= kMaxInnerCycles; ++ic) {
        for (int extra = 0; extra <= ic; ++extra) {
            const long long M = LoopPart(cycles, extra);
            if (M <= 0) {
                continue;
            }
            if (const auto hit = FirstInnerPair(static_cast<Part>(M), ic)) {
                return RoutineShape{{hit->b, hit->a}, ic, extra};
            }
        }
    }
    return std::nullopt;
}

std::optional<RoutineShape> FirstThreeLoopMatch(std::int32_t cycles) {
    if (cycles < kSmallestSearchedCount || cycles > kLastThreeLoopCount) {
        return std::nullopt;
    }
    std::array<std::optional<OuterDivisors>, kMaxExtraCycles + 1> divisors;
    for (int ic = kMinInnerCycles; ic <= kMaxInnerCycles; ++ic) {
        for (int extra = 0; extra <= ic; ++extra) {
            const long long R = LoopPart(cycles, extra);
            if (R <= 0) {
                continue;
            }
            auto& shared = divisors[static_cast<std::size_t>(extra)];
            if (!shared) {
                shared.emplace(static_cast<Part>(R));
            }
            if (const auto hit = FirstOuterTriple(static_cast<Part>(R), *shared, ic)) {
                return RoutineShape{{hit->c, hit->inner.b, hit->inner.a}, ic, extra};
            }
        }
    }
    return std::nullopt;
}

void ShowSearchProgress(std::size_t loops, const std::optional<RoutineShape>& match,
                        const SearchContext& context) {
    for (int ic = kMinInnerCycles; ic <= kMaxInnerCycles; ++ic) {
        for (int extra = 0; extra <= ic; ++extra) {
            AddTick(context.memo);
            const bool here = match && match->inner_cycles == ic && match->extra_cycles == extra;
            const int last_outer = here ? match->counts.front() : kMaxPasses;
            for (int outer = 1; outer <= last_outer; ++outer) {
                if (loops == 3 && outer % kTickEveryC == 0) {
                    AddTick(context.memo);
                }
                context.host.ProcessPendingMessages();
            }
            if (here) {
                return;
            }
        }
    }
}

}  // namespace tardimancer::solver
