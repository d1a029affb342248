#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "listing/family.h"

namespace tardimancer::listing {

// A run of file registers, both ends included, as absolute addresses (bank times bank size
// plus the offset in the bank).
struct RamRange {
    std::uint32_t first;
    std::uint32_t last;

    constexpr bool Holds(std::uint32_t address) const {
        return address >= first && address <= last;
    }
    friend constexpr bool operator==(const RamRange&, const RamRange&) = default;
};

// What a routine placed on one part must know of it: where its counters may live and how far
// its jumps reach.
struct PartFacts {
    std::string_view name;  // "PIC16F877A"
    Family family;
    // Every general-purpose register the part has, each byte once: mirrors of a range in other
    // banks are not repeated.
    std::span<const RamRange> gpr;
    // RAM that every bank reaches as the same bytes (common RAM, or RAM mirrored in every
    // bank), by its bank 0 addresses; the whole GPR on a part with one bank. None on PIC18,
    // where the access bank takes this role.
    std::optional<RamRange> shared;
    // PIC18: the general-purpose part of the access bank, which an operand with a = 0 reaches
    // whatever the bank select register holds.
    std::optional<RamRange> access;
    std::uint32_t bank_size;   // 0x20 baseline (FSR bits 5-7), 0x80 mid-range, 0x100 PIC18
    std::uint32_t banks;       // how many the bank select bits (or FSR bank bits) can choose
    std::uint32_t page_words;  // 512 baseline, 2048 mid-range and enhanced, 0 on PIC18
    std::uint32_t program_words;
    std::string_view gpasm_name;  // "p16f877a", as gpasm's -p and `processor` take it
    bool gpsim_simulates;         // gpsim 0.31 runs it
};

// Every part the table holds, in the table's order.
std::span<const PartFacts> AllParts();

// The part a user names, case-insensitive, with or without a "PIC" or "P" before its
// number: "16f877a", "pic16f877a", "PIC16F877A" and "p16f877a" all name the PIC16F877A.
// Nothing for a name the table does not hold.
const PartFacts* FindPart(std::string_view name);

// The table's names closest to `name` (fewest single-character edits, ties in table order),
// at most `how_many`: what a message suggests for a name the table does not hold.
std::vector<std::string_view> NearestParts(std::string_view name, std::size_t how_many);

}  // namespace tardimancer::listing
