#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tardimancer::timing {

// A clock or delay text that the exact road cannot take; the message states the rule broken
// (the caller names the text).
class ExactTextError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// A decimal quantity read exactly: significand × 10^exponent of its base unit (Hz for a clock,
// seconds or cycles for a delay), with the number and the unit as they were written.
struct ExactQuantity {
    std::string significand;  // decimal digits, no leading zero ("0" for zero)
    int exponent = 0;
    std::string number;  // as written, for the notes
    std::string unit;    // as written
};

// An oscillator frequency: a decimal number and Hz, kHz or MHz ("4MHz", "32.768 kHz").
ExactQuantity ReadClock(std::string_view text);

// A delay: a decimal number and s, ms, us or ns, or cycles ("1.5ms", "7cycles").
ExactQuantity ReadDelay(std::string_view text);

bool IsCycles(const ExactQuantity& delay);

enum class Rounding { Nearest, Up, Down };

// A figure worked exactly, in decimal: its digits rounded to the places the figure keeps
// ("-0.25"), and whether they are its exact value.
struct Decimal {
    std::string digits;
    bool exact = true;
};

// The whole cycle count of a delay, with what tells how it was reached: the exact count it was
// rounded from (12 decimal places; none when it is whole), the achieved time (9 places, in the
// delay's unit or, for a count in cycles, the largest unit it reaches; none without a clock),
// and the error in cycles (12 places) and in ppm (6 places).
struct ExactCount {
    std::int32_t cycles = 0;
    std::optional<Decimal> rounded_from;
    std::optional<Decimal> achieved;
    std::string achieved_unit;
    Decimal error_cycles;
    Decimal error_ppm;
};

// cycles = delay × clock / 4 (one instruction cycle is four oscillator periods), worked in
// exact rational arithmetic and rounded once; a delay in cycles is taken as it is and `clock`
// only adds the times to the notes. A delay in a time unit needs a clock. Throws
// ExactTextError when the rounded count lies outside 1..2147483647.
ExactCount CountCycles(const ExactQuantity& delay, const std::optional<ExactQuantity>& clock,
                       Rounding rounding);

// For a routine that repeats one delay of `cycles` (the count CountCycles gave it) `times`
// times: the error in cycles of all of them against `times` exact delays (12 places); nothing
// when the count is the exact delay.
std::optional<Decimal> RepeatedError(const ExactQuantity& delay,
                                     const std::optional<ExactQuantity>& clock,
                                     std::int32_t cycles, int times);

}  // namespace tardimancer::timing
