#include "solver/searches.h"

#include <algorithm>
#include <array>
#include <optional>

#include "solver/search_bounds.h"

namespace tardimancer::solver {
namespace {

// The candidate-by-candidate search tries up to 11 billion totals for one refused count. For
// fixed InnerCycles, ExtraCycles and C, the loop part R = Cycles - ExtraCycles - 5 must be a
// multiple of C; for a fixed B, at most one A matches, and it follows from R by division.
// The search below walks only the values that can still divide, in the same order, so it finds
// the same first match.

// With pass = InnerCycles * A + 4, a loop part M = B * pass satisfies 4 B = M (mod
// InnerCycles). For g = gcd(4, InnerCycles) and m = InnerCycles / g that pins B modulo m:
// B = (M / g) * inverse(4 / g) (mod m).
struct BCongruence {
    int g = 1;
    int m = 1;
    int inverse = 0;
};

constexpr int Gcd(int a, int b) { return b == 0 ? a : Gcd(b, a % b); }

constexpr std::array<BCongruence, kMaxInnerCycles + 1> MakeCongruences() {
    std::array<BCongruence, kMaxInnerCycles + 1> table{};
    for (int ic = kMinInnerCycles; ic <= kMaxInnerCycles; ++ic) {
        BCongruence k;
        k.g = Gcd(4, ic);
        k.m = ic / k.g;
        const int four = 4 / k.g;
        for (int x = 0; x < k.m; ++x) {
            if ((four * x) % k.m == 1 % k.m) {
                k.inverse = x;
                break;
            }
        }
        table[static_cast<std::size_t>(ic)] = k;
    }
    return table;
}

constexpr auto kCongruences = MakeCongruences();

struct InnerPair {
    int b;
    int a;
};

// Smallest B (1 to 256) with an A (1 to 256) such that B * (InnerCycles * A + 4) == M.
std::optional<InnerPair> FirstInnerPair(long long M, int ic) {
    const long long min_pass = ic + kLoopOverhead;
    const long long max_pass = static_cast<long long>(ic) * kMaxPasses + kLoopOverhead;
    if (M < min_pass) {
        return std::nullopt;
    }
    const BCongruence& k = kCongruences[static_cast<std::size_t>(ic)];
    if (M % k.g != 0) {
        return std::nullopt;
    }
    // B no smaller than M / max_pass keeps A within 256; no larger than M / min_pass keeps A >= 1.
    const long long b_lo = std::max(1LL, (M + max_pass - 1) / max_pass);
    const long long b_hi = std::min<long long>(kMaxPasses, M / min_pass);
    const long long residue = (M / k.g) % k.m * k.inverse % k.m;
    for (long long b = b_lo + ((residue - b_lo) % k.m + k.m) % k.m; b <= b_hi; b += k.m) {
        if (M % b != 0) {
            continue;
        }
        const long long pass = M / b;
        if ((pass - kLoopOverhead) % ic == 0) {
            return InnerPair{static_cast<int>(b), static_cast<int>((pass - kLoopOverhead) / ic)};
        }
    }
    return std::nullopt;
}

struct OuterTriple {
    int c;
    InnerPair inner;
};

// Smallest C (1 to 256) with B and A such that C * (B * (InnerCycles * A + 4) + 4) == R.
std::optional<OuterTriple> FirstOuterTriple(long long R, int ic) {
    const long long min_turn = ic + 2 * kLoopOverhead;
    const long long max_turn =
        (static_cast<long long>(ic) * kMaxPasses + kLoopOverhead) * kMaxPasses + kLoopOverhead;
    if (R < min_turn) {
        return std::nullopt;
    }
    const long long c_lo = std::max(1LL, (R + max_turn - 1) / max_turn);
    const long long c_hi = std::min<long long>(kMaxPasses, R / min_turn);
    for (long long c = c_lo; c <= c_hi; ++c) {
        if (R % c != 0) {
            continue;
        }
        if (const auto inner = FirstInnerPair(R / c - kLoopOverhead, ic)) {
            return OuterTriple{static_cast<int>(c), *inner};
        }
    }
    return std::nullopt;
}

long long LoopPart(std::int32_t cycles, int extra) {
    return static_cast<long long>(cycles) - extra - kCallOverhead;
}

std::int16_t Short(int value) { return static_cast<std::int16_t>(value); }

constexpr std::int32_t kSmallestSearchedCount = 19;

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

bool Calculate2Const(std::int32_t Cycles, std::int16_t& A, std::int16_t& B,
                     std::int16_t& ExtraCycles, std::int16_t& InnerCycles,
                     const SearchContext& context) {
    if (Cycles < kSmallestSearchedCount) {
        return false;
    }
    const BusyCursor busy(context.host);
    for (int ic = kMinInnerCycles; ic <= kMaxInnerCycles; ++ic) {
        for (int extra = 0; extra <= ic; ++extra) {
            AddTick(context.memo);
            const auto hit = FirstInnerPair(LoopPart(Cycles, extra), ic);
            const int last_b = hit ? hit->b : kMaxPasses;
            for (int b = 1; b <= last_b; ++b) {
                context.host.ProcessPendingMessages();
            }
            if (hit) {
                A = Short(hit->a);
                B = Short(hit->b);
                ExtraCycles = Short(extra);
                InnerCycles = Short(ic);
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
    for (int ic = kMinInnerCycles; ic <= kMaxInnerCycles; ++ic) {
        for (int extra = 0; extra <= ic; ++extra) {
            AddTick(context.memo);
            const auto hit = FirstOuterTriple(LoopPart(Cycles, extra), ic);
            const int last_c = hit ? hit->c : kMaxPasses;
            for (int c = 1; c <= last_c; ++c) {
                if (c % kTickEveryC == 0) {
                    AddTick(context.memo);
                }
                context.host.ProcessPendingMessages();
            }
            if (hit) {
                A = Short(hit->inner.a);
                B = Short(hit->inner.b);
                C = Short(hit->c);
                ExtraCycles = Short(extra);
                InnerCycles = Short(ic);
                return true;
            }
        }
    }
    A = B = C = Short(kMaxPasses);
    ExtraCycles = InnerCycles = Short(kMaxInnerCycles);
    return false;
}

}  // namespace tardimancer::solver
