#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tardimancer::timing {

// A non-negative integer of any size, just enough of one to write stored reals exactly in
// decimal and to round large powers of ten to extended precision.
class BigNatural {
  public:
    explicit BigNatural(std::uint64_t value);

    void MultiplyBy(std::uint32_t factor);

    // Number of significant bits; 0 for the value 0.
    std::uint64_t BitLength() const;

    bool Bit(std::uint64_t index) const;

    // True when any bit below `index` is set.
    bool AnyBitBelow(std::uint64_t index) const;

    // The 64 bits from `low` upwards (bits at and above low + 64 must be 0).
    std::uint64_t BitsFrom(std::uint64_t low) const;

    // The decimal digits, without leading zeros ("0" for the value 0).
    std::string ToDecimal() const;

  private:
    std::vector<std::uint32_t> limbs_;  // least significant first, no leading zero limbs
};

}  // namespace tardimancer::timing
