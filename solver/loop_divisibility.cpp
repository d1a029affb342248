#include "solver/loop_divisibility.h"

#include <algorithm>

namespace tardimancer::solver {
namespace {

// With pass = InnerCycles * A + 4 (kLoopOverhead), a loop part M = B * pass satisfies
// 4 B = M (mod InnerCycles). For g = gcd(4, InnerCycles) and m = InnerCycles / g that pins B
// modulo m: B = (M / g) * inverse(4 / g) (mod m).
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
        k.g = Gcd(kLoopOverhead, ic);
        k.m = ic / k.g;
        const int overhead = kLoopOverhead / k.g;
        for (int x = 0; x < k.m; ++x) {
            if ((overhead * x) % k.m == 1 % k.m) {
                k.inverse = x;
                break;
            }
        }
        table[static_cast<std::size_t>(ic)] = k;
    }
    return table;
}

constexpr auto kCongruences = MakeCongruences();

// Divisibility of a 32-bit value by 1 to 256 with one multiplication each (Lemire, Kaser and
// Kurz, "Faster remainder by direct computation"): n % d == 0 exactly when n * M <= M - 1 in
// 64-bit arithmetic, with M = 2^64 / d rounded up.
constexpr std::array<std::uint64_t, kMaxPasses + 1> MakeDivisibilityMagic() {
    std::array<std::uint64_t, kMaxPasses + 1> magic{};
    for (std::size_t d = 1; d <= kMaxPasses; ++d) {
        magic[d] = UINT64_MAX / d + 1;
    }
    return magic;
}

constexpr auto kDivisibilityMagic = MakeDivisibilityMagic();

}  // namespace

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

OuterDivisors::OuterDivisors(Part R) {
    for (std::size_t c = 1; c <= kMaxPasses; ++c) {
        const std::uint64_t magic = kDivisibilityMagic[c];
        if (c == 1 || R * magic <= magic - 1) {
            values_[count_++] = static_cast<std::uint16_t>(c);
        }
    }
}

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

}  // namespace tardimancer::solver
