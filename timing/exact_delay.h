#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

// The whole cycle count of a delay, with the lines that tell how it was reached: the requested
// time, the clock, the count, the achieved time and the error in cycles and in ppm.
struct ExactCount {
    std::int32_t cycles = 0;
    std::vector<std::string> notes;
};

// cycles = delay × clock / 4 (one instruction cycle is four oscillator periods), worked in
// exact rational arithmetic and rounded once; a delay in cycles is taken as it is and `clock`
// only adds the times to the notes. A delay in a time unit needs a clock. Throws
// ExactTextError when the rounded count lies outside 1..2147483647.
ExactCount CountCycles(const ExactQuantity& delay, const std::optional<ExactQuantity>& clock,
                       Rounding rounding);

// For a routine that repeats one delay of `cycles` (the count CountCycles gave it) `times`
// times: the note of the error of all of them against `times` exact delays, "Error over 256
// units: 29.12 cycles"; nothing when the count is the exact delay.
std::optional<std::string> RepeatedErrorNote(const ExactQuantity& delay,
                                             const std::optional<ExactQuantity>& clock,
                                             std::int32_t cycles, int times);

}  // namespace tardimancer::timing
