#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "listing/family_id.h"

namespace tardimancer::verify {

// A register of the core that holds the caller's state (bank and page selection, the
// indirect pointers, the flags, the interrupt enable): a routine leaves the bits of `mask`
// as it found them.
struct KeptRegister {
    std::string name;  // as the part's header names it: "STATUS"
    std::uint32_t address = 0;
    std::uint8_t mask = 0xFF;
    std::uint8_t loaded = 0;  // its value when the program was loaded, given back after each call
};

// The kept registers of a part of `family` that the header defines, by the values the
// assembler gave their names in the test program (`symbols`, which includes the header) and
// only those `dump` (gpsim's register file once the program is loaded) shows. Not kept: W, which
// the routines load, and the time-out and power-down bits that clrwdt sets.
std::vector<KeptRegister> KeptRegisters(
    listing::Family family, const std::map<std::string, std::uint32_t, std::less<>>& symbols,
    const std::map<std::uint32_t, std::uint8_t>& dump);

// A kept register a call left changed; a value missing from gpsim's dump is none, and counts
// as changed.
struct StateChange {
    std::string name;
    std::optional<std::uint8_t> before;
    std::optional<std::uint8_t> after;

    friend bool operator==(const StateChange&, const StateChange&) = default;
};

std::vector<StateChange> ChangedState(const std::vector<KeptRegister>& kept,
                                      const std::map<std::uint32_t, std::uint8_t>& before,
                                      const std::map<std::uint32_t, std::uint8_t>& after);

}  // namespace tardimancer::verify
