#include "solver/searches.h"

#include <array>
#include <cstdint>
#include <optional>

#include "solver/loop_divisibility.h"
#include "solver/search_bounds.h"

namespace tardimancer::solver {
namespace {

// The candidate-by-candidate search tries up to 11 billion totals for one refused count. For
// fixed InnerCycles, ExtraCycles and C, the loop part R = Cycles - ExtraCycles - 5 must be a
// multiple of C; for a fixed B, at most one A matches, and it follows from R by division.
// The search below walks only the values that can still divide, in the same order, so it finds
// the same first match. The progress the window sees depends only on where that match lies in
// the order, so it is replayed afterwards, event for event.

long long LoopPart(std::int32_t cycles, int extra) {
    return static_cast<long long>(cycles) - extra - kCallOverhead;
}

std::int16_t Short(int value) {
    return static_cast<std::int16_t>(value);
}

constexpr std::int32_t kSmallestSearchedCount = 19;

bool IsAt(const std::optional<LoopConstants>& match, int ic, int extra) {
    return match && match->InnerCycles == ic && match->ExtraCycles == extra;
}

}  // namespace

bool Calculate1Const(std::int32_t Cycles, std::int16_t& A, std::int16_t& ExtraCycles,
                     std::int16_t& InnerCycles) {
    if (Cycles == 0) {
        return false;
    }
    bool found = false;
    InnerCycles = kMinInnerCycles - 1;
    while (InnerCycles < kMaxInnerCyclesOneLoop && !found) {
        ++InnerCycles;
        const long long passes = LoopPart(Cycles, 0) / InnerCycles;
        A = Short(static_cast<int>(passes));
        ExtraCycles = Short(static_cast<int>(LoopPart(Cycles, 0) % InnerCycles));
        found = passes > 0 && passes <= kMaxPassesOneLoop;
    }
    return found;
}

std::optional<LoopConstants> FirstTwoLoopMatch(std::int32_t Cycles) {
    if (Cycles < kSmallestSearchedCount) {
        return std::nullopt;
    }
    for (int ic = kMinInnerCycles; ic <= kMaxInnerCycles; ++ic) {
        for (int extra = 0; extra <= ic; ++extra) {
            const long long M = LoopPart(Cycles, extra);
            if (M <= 0) {
                continue;
            }
            if (const auto hit = FirstInnerPair(static_cast<Part>(M), ic)) {
                return LoopConstants{Short(hit->a), Short(hit->b), 0, Short(ic), Short(extra)};
            }
        }
    }
    return std::nullopt;
}

std::optional<LoopConstants> FirstThreeLoopMatch(std::int32_t Cycles) {
    if (Cycles < kSmallestSearchedCount || Cycles > kLastThreeLoopCount) {
        return std::nullopt;
    }
    std::array<std::optional<OuterDivisors>, kMaxExtraCycles + 1> divisors;
    for (int ic = kMinInnerCycles; ic <= kMaxInnerCycles; ++ic) {
        for (int extra = 0; extra <= ic; ++extra) {
            const long long R = LoopPart(Cycles, extra);
            if (R <= 0) {
                continue;
            }
            auto& shared = divisors[static_cast<std::size_t>(extra)];
            if (!shared) {
                shared.emplace(static_cast<Part>(R));
            }
            if (const auto hit = FirstOuterTriple(static_cast<Part>(R), *shared, ic)) {
                return LoopConstants{Short(hit->inner.a), Short(hit->inner.b), Short(hit->c),
                                     Short(ic), Short(extra)};
            }
        }
    }
    return std::nullopt;
}

bool Calculate2Const(std::int32_t Cycles, std::int16_t& A, std::int16_t& B,
                     std::int16_t& ExtraCycles, std::int16_t& InnerCycles,
                     const SearchContext& context) {
    if (Cycles < kSmallestSearchedCount) {
        return false;
    }
    const BusyCursor busy(context.host);
    const auto match = FirstTwoLoopMatch(Cycles);
    for (int ic = kMinInnerCycles; ic <= kMaxInnerCycles; ++ic) {
        for (int extra = 0; extra <= ic; ++extra) {
            AddTick(context.memo);
            const bool here = IsAt(match, ic, extra);
            const int last_b = here ? match->B : kMaxPasses;
            for (int b = 1; b <= last_b; ++b) {
                context.host.ProcessPendingMessages();
            }
            if (here) {
                A = match->A;
                B = match->B;
                ExtraCycles = match->ExtraCycles;
                InnerCycles = match->InnerCycles;
                return true;
            }
        }
    }
    A = B = Short(kMaxPasses);
    ExtraCycles = InnerCycles = Short(kMaxInnerCycles);
    return false;
}

bool Calculate3Const(std::int32_t Cycles, std::int16_t& A, std::int16_t& B, std::int16_t& C,
                     std::int16_t& ExtraCycles, std::int16_t& InnerCycles,
                     const SearchContext& context) {
    if (Cycles < kSmallestSearchedCount) {
        return false;
    }
    const BusyCursor busy(context.host);
    const auto match = FirstThreeLoopMatch(Cycles);
    for (int ic = kMinInnerCycles; ic <= kMaxInnerCycles; ++ic) {
        for (int extra = 0; extra <= ic; ++extra) {
            AddTick(context.memo);
            const bool here = IsAt(match, ic, extra);
            const int last_c = here ? match->C : kMaxPasses;
            for (int c = 1; c <= last_c; ++c) {
                if (c % kTickEveryC == 0) {
                    AddTick(context.memo);
                }
                context.host.ProcessPendingMessages();
            }
            if (here) {
                A = match->A;
                B = match->B;
                C = match->C;
                ExtraCycles = match->ExtraCycles;
                InnerCycles = match->InnerCycles;
                return true;
            }
        }
    }
    A = B = C = Short(kMaxPasses);
    ExtraCycles = InnerCycles = Short(kMaxInnerCycles);
    return false;
}

}  // namespace tardimancer::solver
