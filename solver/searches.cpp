#include "solver/searches.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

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

constexpr int Gcd(int a, int b) {
    return b == 0 ? a : Gcd(b, a % b);
}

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

// Loop parts stay below 2^31, so unsigned 32-bit division serves, much quicker than 64-bit.
using Part = std::uint32_t;

// Smallest B (1 to 256) with an A (1 to 256) such that B * (InnerCycles * A + 4) == M.
std::optional<InnerPair> FirstInnerPair(Part M, int ic) {
    const Part min_pass = static_cast<Part>(ic + kLoopOverhead);
    const Part max_pass = static_cast<Part>(ic * kMaxPasses + kLoopOverhead);
    if (M < min_pass) {
        return std::nullopt;
    }
    const BCongruence& k = kCongruences[static_cast<std::size_t>(ic)];
    const auto g = static_cast<Part>(k.g);
    const auto m = static_cast<Part>(k.m);
    if (M % g != 0) {
        return std::nullopt;
    }
    // B no smaller than M / max_pass keeps A within 256; no larger than M / min_pass keeps A >= 1.
    const Part b_lo = std::max<Part>(1, M / max_pass + (M % max_pass != 0 ? 1 : 0));
    const Part b_hi = std::min<Part>(kMaxPasses, M / min_pass);
    const Part residue = (M / g) % m * static_cast<Part>(k.inverse) % m;
    for (Part b = b_lo + (residue + m - b_lo % m) % m; b <= b_hi; b += m) {
        if (M % b != 0) {
            continue;
        }
        const Part pass = M / b;
        if ((pass - kLoopOverhead) % static_cast<Part>(ic) == 0) {
            return InnerPair{static_cast<int>(b),
                             static_cast<int>((pass - kLoopOverhead) / static_cast<Part>(ic))};
        }
    }
    return std::nullopt;
}

struct OuterTriple {
    int c;
    InnerPair inner;
};

// Divisibility of a 32-bit value by 1 to 256 with one multiplication each (Lemire, Kaser and
// Kurz, "Faster remainder by direct computation"): n % d == 0 exactly when n * M <= M - 1 in
// 64-bit arithmetic, with M = 2^64 / d rounded up.
constexpr std::array<std::uint64_t, kMaxPasses + 1> MakeDivisibilityMagic() {
    std::array<std::uint64_t, kMaxPasses + 1> magic{};
    for (std::uint64_t d = 1; d <= kMaxPasses; ++d) {
        magic[d] = UINT64_MAX / d + 1;
    }
    return magic;
}

constexpr auto kDivisibilityMagic = MakeDivisibilityMagic();

// The values of C (1 to 256) that divide one loop part, found once for the part and shared by
// every InnerCycles that has the same ExtraCycles.
class OuterDivisors {
  public:
    explicit OuterDivisors(Part R) {
        for (std::size_t c = 1; c <= kMaxPasses; ++c) {
            const std::uint64_t magic = kDivisibilityMagic[c];
            if (c == 1 || R * magic <= magic - 1) {
                values_[count_++] = static_cast<std::uint16_t>(c);
            }
        }
    }
    std::span<const std::uint16_t> Values() const { return {values_.data(), count_}; }

  private:
    std::array<std::uint16_t, kMaxPasses> values_{};
    std::size_t count_ = 0;
};

// Smallest C (1 to 256) with B and A such that C * (B * (InnerCycles * A + 4) + 4) == R.
std::optional<OuterTriple> FirstOuterTriple(Part R, const OuterDivisors& divisors, int ic) {
    const Part min_turn = static_cast<Part>(ic + 2 * kLoopOverhead);
    const Part max_turn =
        static_cast<Part>((ic * kMaxPasses + kLoopOverhead) * kMaxPasses + kLoopOverhead);
    const Part c_lo = R / max_turn + (R % max_turn != 0 ? 1 : 0);
    const Part c_hi = R / min_turn;
    for (const Part c : divisors.Values()) {
        if (c > c_hi) {
            break;
        }
        if (c < c_lo) {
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

std::int16_t Short(int value) {
    return static_cast<std::int16_t>(value);
}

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
            const long long M = LoopPart(Cycles, extra);
            const auto hit = M > 0 ? FirstInnerPair(static_cast<Part>(M), ic) : std::nullopt;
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
    std::array<std::optional<OuterDivisors>, kMaxInnerCycles + 1> divisors;
    for (int ic = kMinInnerCycles; ic <= kMaxInnerCycles; ++ic) {
        for (int extra = 0; extra <= ic; ++extra) {
            AddTick(context.memo);
            std::optional<OuterTriple> hit;
            if (const long long R = LoopPart(Cycles, extra); R > 0) {
                auto& shared = divisors[static_cast<std::size_t>(extra)];
                if (!shared) {
                    shared.emplace(static_cast<Part>(R));
                }
                hit = FirstOuterTriple(static_cast<Part>(R), *shared, ic);
            }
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
