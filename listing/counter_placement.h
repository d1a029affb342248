#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "listing/listing_file.h"

namespace tardimancer::listing {

// An address as the file writes it: "0x" and at least two upper-case hex digits.
std::string AddressText(std::uint32_t address);

// Where the counters of a file go and what the caller must see to: `bank` is set when they sit
// in RAM of one bank only, which the caller must then have selected.
struct CounterPlace {
    std::uint32_t first = 0;
    std::optional<std::uint32_t> bank;
};

// The cblock address of `counters` counters: the declared one, checked against the part (or,
// on pic18 without a part, against the access RAM every PIC18 has), or the place the part
// gives them: the lowest addresses of the RAM every bank reaches (the access RAM on PIC18),
// else the start of bank 0. Without a part and a declaration, the family's own address.
// Throws InvalidRequest naming the address and the range that works.
CounterPlace PlaceCounters(const FileOptions& options, std::size_t counters);

// The requirement lines that say where the counters are and which bank, if any, the caller
// must select; nothing when the family's own line still holds (no part, and the declaration
// leaves it true).
std::optional<std::vector<std::string>> CounterNotes(const FileOptions& options,
                                                     std::size_t counters);

}  // namespace tardimancer::listing
