#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/proof/pic_sim.h"

namespace tardimancer::proof {

// A RAM range of a gputils linker script: DATABANK, SHAREBANK or ACCESSBANK.
struct RamRegion {
    std::string kind;
    std::string name;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    bool is_protected = false;  // SFRs, and the other banks' views of a shared range
};

// The RAM of gputils' generic linker script for `part` (/usr/share/gputils/lkr/<part>_g.lkr),
// which gplink links with when it is given no script. Throws when there is none.
std::vector<RamRegion> LinkerRam(const Part& part);

// What the linker may place variables in: the general-purpose RAM, each byte once.
std::vector<RamRegion> PlaceableRam(const std::vector<RamRegion>& ram);

// Whether udata_shr (SHAREBANK) or udata_acs (ACCESSBANK) has somewhere to go.
bool HasSharedSection(const std::vector<RamRegion>& ram);

// The banks the bank select bits of the part reach: every bank the script names RAM in.
std::uint32_t BankCount(const std::vector<RamRegion>& ram, std::uint32_t bank_size);

}  // namespace tardimancer::proof
