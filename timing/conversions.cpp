#include "timing/conversions.h"

#include <limits>

#include "timing/faults.h"
#include "timing/number_texts.h"

namespace tardimancer::timing {

namespace {

// Far beyond 32 bits: refused before any conversion to an integer can overflow.
constexpr Extended kHopeless = Extended::PowerOfTwo(40);
constexpr Extended kHalf = Extended::PowerOfTwo(-1);

// To the nearest integer, a tie to the even one.
std::int32_t RoundToCycleCount(Extended cycles) {
    if (!(cycles.Magnitude() < kHopeless)) {
        throw InvalidOperationFault();
    }
    Extended whole = cycles.Floor();
    const Extended rest = cycles - whole;  // exact below 2^40
    if (rest > kHalf || (rest == kHalf && (whole.Truncated() & 1) != 0)) {
        whole += Extended(1);
    }
    const std::int64_t count = whole.Truncated();
    if (count < std::numeric_limits<std::int32_t>::min() ||
        count > std::numeric_limits<std::int32_t>::max()) {
        throw InvalidOperationFault();
    }
    return static_cast<std::int32_t>(count);
}

}  // namespace

Real48 CalculatePeriod(std::string_view frequency_text) {
    const Real48 frequency = StoreReal(ReadReal(frequency_text));
    if (frequency.IsZero()) {
        return Real48{};
    }
    return StoreReal((Extended(1) / frequency.ToExtended()) * Extended(4));
}

std::int32_t CalculateCycles(std::string_view time_text, std::string_view period_text) {
    const Real48 time = StoreReal(ReadReal(time_text));
    const Real48 period = StoreReal(ReadReal(period_text));
    if (period.IsZero()) {
        if (time.IsZero()) {
            throw InvalidOperationFault();
        }
        throw DivisionFault();
    }
    const Extended cycles = (time.ToExtended() / period.ToExtended()) * Extended(1000);
    return RoundToCycleCount(cycles);
}

}  // namespace tardimancer::timing
