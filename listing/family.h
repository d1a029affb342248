#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "listing/cycle_model.h"
#include "listing/family_id.h"

namespace tardimancer::listing {

// What the listing writer needs to know of a family, gathered in one table so no family fact
// lives anywhere else.
struct FamilyFacts {
    std::string_view name;             // as the command line spells it: "midrange", ...
    std::string_view jump;             // the jump of every loop-back and filler step
    std::string_view return_mnemonic;  // the routine's last instruction
    std::string_view return_operand;
    std::string_view call;  // the instruction the usage example enters the routine with
    // Appended to every file-register operand: pic18 names the access bank (", 0") so the
    // counters are reached whatever the bank select register holds.
    std::string_view access_operand;
    std::uint32_t default_cblock;  // where the counters are declared unless told otherwise
    InstructionCycles cycles;  // what the instructions above cost
    // The program memory page in words (the reach of goto and call), 0 for pic18, whose bra,
    // rcall and call need none.
    std::uint32_t page_words;
};

const FamilyFacts& FactsOf(Family family);

// The family whose row `facts` is (a reference that FactsOf gave).
Family FamilyOf(const FamilyFacts& facts);

// The family a command-line name stands for; nothing for an unknown name.
std::optional<Family> FamilyNamed(std::string_view name);

// Every family's name, in the order of the enumeration, for help texts and messages.
std::string FamilyNames(std::string_view separator);

}  // namespace tardimancer::listing
