#include "timing/big_natural.h"

#include <algorithm>
#include <bit>

namespace tardimancer::timing {

namespace {

constexpr unsigned kLimbBits = 32;

}  // namespace

BigNatural::BigNatural(std::uint64_t value) {
    while (value != 0) {
        limbs_.push_back(static_cast<std::uint32_t>(value));
        value >>= kLimbBits;
    }
}

void BigNatural::MultiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> kLimbBits;
    }
    if (carry != 0) {
        limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
    if (factor == 0) {
        limbs_.clear();
    }
}

std::uint64_t BigNatural::BitLength() const {
    if (limbs_.empty()) {
        return 0;
    }
    return (limbs_.size() - 1) * kLimbBits +
           static_cast<std::uint64_t>(std::bit_width(limbs_.back()));
}

bool BigNatural::Bit(std::uint64_t index) const {
    const std::uint64_t limb = index / kLimbBits;
    if (limb >= limbs_.size()) {
        return false;
    }
    return ((limbs_[static_cast<std::size_t>(limb)] >> (index % kLimbBits)) & 1U) != 0;
}

bool BigNatural::AnyBitBelow(std::uint64_t index) const {
    // At most the limb count, so it fits a size_t on every platform.
    const auto whole =
        static_cast<std::size_t>(std::min<std::uint64_t>(index / kLimbBits, limbs_.size()));
    for (std::size_t i = 0; i < whole; ++i) {
        if (limbs_[i] != 0) {
            return true;
        }
    }
    const unsigned rest = static_cast<unsigned>(index % kLimbBits);
    if (whole < limbs_.size() && rest != 0) {
        return (limbs_[whole] & ((std::uint32_t{1} << rest) - 1U)) != 0;
    }
    return false;
}

std::uint64_t BigNatural::BitsFrom(std::uint64_t low) const {
    std::uint64_t bits = 0;
    for (unsigned i = 0; i < 64; ++i) {
        if (Bit(low + i)) {
            bits |= std::uint64_t{1} << i;
        }
    }
    return bits;
}

std::string BigNatural::ToDecimal() const {
    constexpr std::uint32_t kChunk = 1'000'000'000;  // nine digits at a time
    if (limbs_.empty()) {
        return std::string(1, '0');
    }
    std::vector<std::uint32_t> rest = limbs_;
    std::string reversed;
    while (!rest.empty()) {
        std::uint64_t remainder = 0;
        for (auto it = rest.rbegin(); it != rest.rend(); ++it) {
            const std::uint64_t current = (remainder << kLimbBits) | *it;
            *it = static_cast<std::uint32_t>(current / kChunk);
            remainder = current % kChunk;
        }
        while (!rest.empty() && rest.back() == 0) {
            rest.pop_back();
        }
        for (int digit = 0; digit < 9; ++digit) {
            reversed.push_back(static_cast<char>('0' + remainder % 10));
            remainder /= 10;
        }
    }
    while (reversed.back() == '0') {  // the leading digit of a nonzero value is not 0
        reversed.pop_back();
    }
    return {reversed.rbegin(), reversed.rend()};
}

}  // namespace tardimancer::timing
