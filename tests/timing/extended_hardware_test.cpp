#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "exact_value.h"
#include "hardware_reference.h"
#include "timing/conversions.h"
#include "timing/faults.h"
#include "timing/number_texts.h"

namespace tardimancer::timing {
namespace {

using hardware::FromHardware;
using hardware::Outcome;
using hardware::SameResult;
using hardware::ToHardware;

constexpr std::uint64_t kLeading = Extended::kLeadingBit;
constexpr std::uint16_t kLargestNormal = Extended::kSpecialExponent - 1;
constexpr int kRandomPairs = 1'000'000;

// Values where rounding, range and the special cases turn.
std::vector<Extended> EdgeOperands() {
    const std::uint64_t significands[] = {
        kLeading,     kLeading | 1,          ~std::uint64_t{0},
        kLeading | 2, 0xC000'0000'0000'0000, 0xAAAA'AAAA'AAAA'AAAB};
    const std::uint16_t exponents[] = {1,
                                       2,
                                       63,
                                       64,
                                       65,
                                       16383 - 64,
                                       16383 - 1,
                                       16383,
                                       16384,
                                       16383 + 40,
                                       16383 + 63,
                                       16383 + 64,
                                       kLargestNormal - 64,
                                       kLargestNormal - 1,
                                       kLargestNormal};
    std::vector<Extended> values = {Extended{},
                                    Extended::Infinity(),
                                    Extended::NotANumber(),
                                    Extended::FromFields(false, 0, 1),
                                    Extended::FromFields(false, 0, 3),
                                    Extended::FromFields(false, 0, kLeading - 1),
                                    Extended::FromFields(false, 0, kLeading >> 1)};
    for (const std::uint64_t significand : significands) {
        for (const std::uint16_t exponent : exponents) {
            values.push_back(Extended::FromFields(false, exponent, significand));
        }
    }
    const std::size_t positive = values.size();
    for (std::size_t i = 0; i < positive; ++i) {
        values.push_back(-values[i]);
    }
    return values;
}

// Canonical x87 patterns spread so that every case of the arithmetic comes up often: the whole
// exponent range, both of its ends, subnormals, short significands (exact results and ties) and,
// for the second operand, exponents near the first one's (cancellation, ties in the sum).
class OperandSource {
  public:
    explicit OperandSource(std::uint64_t seed) : random_(seed) {}

    Extended Next() { return Near(static_cast<std::uint16_t>(1 + Below(kLargestNormal)), 0); }

    Extended Near(std::uint16_t exponent, int spread) {
        const bool negative = (random_() & 1U) != 0;
        std::uint64_t significand = random_() | kLeading;
        switch (Below(8)) {
            case 0:  // few bits set
                significand =
                    kLeading | (random_() & random_() & random_() & ~(~0ULL << Below(64)));
                break;
            case 1:  // few bits set at the bottom: ties when aligned
                significand = kLeading | (random_() & 0xF) | ((random_() & 0xF) << 60);
                break;
            default:
                break;
        }
        const int offset =
            static_cast<int>(Below(2 * static_cast<std::uint64_t>(spread) + 1)) - spread;
        int biased = exponent + offset;
        if (Below(16) == 0) {
            biased = static_cast<int>(Below(80)) - 10;  // the bottom of the range, subnormals
        } else if (Below(16) == 0) {
            biased = kLargestNormal - static_cast<int>(Below(70));  // the top
        }
        if (biased <= 0) {
            return Extended::FromFields(negative, 0, significand >> Below(64) >> 1);
        }
        return Extended::FromFields(
            negative, static_cast<std::uint16_t>(std::min<int>(biased, kLargestNormal)),
            significand);
    }

    std::uint64_t Below(std::uint64_t bound) { return random_() % bound; }

  private:
    std::mt19937_64 random_;
};

std::string Show(const Extended& value) {
    return testing::PrintToString(value);
}

using PortableOperation = std::function<Extended(const Extended&, const Extended&)>;
using HardwareOperation = std::function<long double(long double, long double)>;

struct Operation {
    const char* name;
    PortableOperation portable;
    HardwareOperation hardware;
};

const Operation kOperations[] = {
    {"+", std::plus<Extended>{}, std::plus<long double>{}},
    {"-", std::minus<Extended>{}, std::minus<long double>{}},
    {"*", std::multiplies<Extended>{}, std::multiplies<long double>{}},
    {"/", std::divides<Extended>{}, std::divides<long double>{}},
};

// Stops at the first few differences so that a fault shows its operands, not a flood.
class Differences {
  public:
    // `describe` writes the failure message; only called on a difference.
    template <typename Describe>
    void Check(bool same, const Describe& describe) {
        if (!same && ++count_ <= 5) {
            ADD_FAILURE() << describe();
        }
    }
    ~Differences() { EXPECT_EQ(count_, 0); }

  private:
    int count_ = 0;
};

void CheckPair(const Operation& op, const Extended& a, const Extended& b,
               Differences& differences) {
    const Extended portable = op.portable(a, b);
    const long double hardware = op.hardware(ToHardware(a), ToHardware(b));
    differences.Check(SameResult(portable, hardware), [&] {
        return Show(a) + ' ' + op.name + ' ' + Show(b) + ": " + Show(portable) +
               " but the x87 gives " + Show(FromHardware(hardware));
    });
    const std::partial_ordering order = a <=> b;
    const long double x = ToHardware(a);
    const long double y = ToHardware(b);
    differences.Check((order < 0) == (x < y) && (order == 0) == (x == y) &&
                          (order > 0) == (x > y) && (a == b) == (x == y),
                      [&] { return "ordering of " + Show(a) + " and " + Show(b); });
}

TEST(ExtendedAgainstHardware, ArithmeticOnEdgeOperands) {
    const std::vector<Extended> edges = EdgeOperands();
    Differences differences;
    for (const Operation& op : kOperations) {
        for (const Extended& a : edges) {
            for (const Extended& b : edges) {
                CheckPair(op, a, b, differences);
            }
        }
    }
}

TEST(ExtendedAgainstHardware, ArithmeticOnRandomOperands) {
    OperandSource source(20261222);
    Differences differences;
    for (int i = 0; i < kRandomPairs; ++i) {
        const Extended a = source.Next();
        const Extended b =
            source.Below(2) == 0 ? source.Next() : source.Near(a.BiasedExponent(), 70);
        for (const Operation& op : kOperations) {
            CheckPair(op, a, b, differences);
        }
    }
}

TEST(ExtendedAgainstHardware, ScalingAndConstruction) {
    OperandSource source(1222);
    Differences differences;
    std::vector<Extended> operands = EdgeOperands();
    for (int i = 0; i < kRandomPairs; ++i) {
        operands.push_back(source.Next());
    }
    for (const Extended& a : operands) {
        const int n = static_cast<int>(source.Below(2 * 33000 + 1)) - 33000;
        differences.Check(SameResult(a.Scaled(n), std::ldexp(ToHardware(a), n)),
                          [&] { return Show(a) + " scaled by 2^" + std::to_string(n); });
        const auto exponent = static_cast<std::int64_t>(source.Below(2 * 16600)) - 16600 - 63;
        const std::uint64_t bits = a.Significand() >> source.Below(64);
        differences.Check(
            SameResult(Extended::FromParts(a.IsNegative(), bits, exponent),
                       (a.IsNegative() ? -1 : 1) *
                           std::ldexp(static_cast<long double>(bits), static_cast<int>(exponent))),
            [&] { return std::to_string(bits) + " * 2^" + std::to_string(exponent); });
        const auto integer = static_cast<std::int64_t>(a.Significand() >> (1 + source.Below(63)));
        differences.Check(SameResult(Extended(integer), static_cast<long double>(integer)) &&
                              SameResult(Extended(-integer), static_cast<long double>(-integer)),
                          [&] { return "the integer " + std::to_string(integer); });
        differences.Check(
            SameResult(a.Magnitude(), std::fabs(ToHardware(a))) && SameResult(-a, -ToHardware(a)),
            [&] { return "magnitude and negation of " + Show(a); });
    }
}

TEST(ExtendedAgainstHardware, FloorTruncationAndStoring) {
    OperandSource source(4998);
    Differences differences;
    std::vector<Extended> operands = EdgeOperands();
    for (int i = 0; i < kRandomPairs; ++i) {
        // Around 1 to 2^70 for the floor and the truncation, around the 48-bit range for storing.
        operands.push_back(source.Near(Extended::kBias + 35, 36));
        operands.push_back(source.Near(Extended::kBias, 130));
    }
    for (const Extended& a : operands) {
        const long double x = ToHardware(a);
        differences.Check(SameResult(a.Floor(), std::floor(x)),
                          [&] { return "floor of " + Show(a); });
        if (a.IsFinite() && std::fabs(x) < 0x1p63L) {
            differences.Check(a.Truncated() == static_cast<std::int64_t>(x),
                              [&] { return "truncation of " + Show(a); });
        }
        differences.Check(Outcome([&] { return StoreReal(a); }) ==
                              Outcome([&] { return hardware::StoreReal(x); }),
                          [&] { return "storing " + Show(a); });
    }
}

// The whole road on texts: random decimal digits, points and exponents.
TEST(ExtendedAgainstHardware, ConversionsOfRandomTexts) {
    OperandSource source(358);
    Differences differences;
    const auto random_text = [&source] {
        std::string text = source.Below(4) == 0 ? "-" : "";
        const std::uint64_t digits = 1 + source.Below(source.Below(8) == 0 ? 40 : 12);
        const std::uint64_t point = source.Below(digits + 2);
        for (std::uint64_t i = 0; i < digits; ++i) {
            if (i == point) {
                text += '.';
            }
            text += static_cast<char>('0' + source.Below(10));
        }
        if (source.Below(3) == 0) {
            text += 'e' + std::to_string(static_cast<int>(source.Below(100)) - 50);
        }
        return text;
    };
    for (int i = 0; i < 50'000; ++i) {
        const std::string a = random_text();
        const std::string b = random_text();
        differences.Check(SameResult(ReadReal(a), hardware::ReadReal(a)),
                          [&] { return "reading " + a; });
        const auto period_text = Outcome([&] { return PeriodText(CalculatePeriod(a)); });
        differences.Check(
            period_text == Outcome([&] { return PeriodText(hardware::CalculatePeriod(a)); }),
            [&] { return "period of " + a; });
        // The period field's text when there is one, as the user would go on.
        const std::string period = period_text.index() == 0 ? std::get<0>(period_text) : a;
        differences.Check(
            Outcome([&] { return CycleText(CalculateCycles(b, period)); }) ==
                Outcome([&] { return CycleText(hardware::CalculateCycles(b, period)); }),
            [&] { return "cycles of " + b + " at " + period; });
    }
}

}  // namespace
}  // namespace tardimancer::timing
