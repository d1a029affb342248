#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "listing/cycle_model.h"
#include "listing/family_id.h"

namespace tardimancer::listing {

// Bits of a special register that select something: the bank a file-register operand reaches,
// or the program memory page a goto or call goes to.
struct SelectBits {
    std::uint32_t address = 0;  // the register, as a direct operand names it
    std::uint32_t low_bit = 0;  // the first bit of the selection
    std::uint32_t width = 0;    // how many bits it takes; 0 where the family has none
};

// What a program's own instructions do with the core's registers, for reading a whole
// program: where its direct operands and its calls go.
struct CoreRegisters {
    SelectBits bank;  // STATUS RP1:RP0, FSR bits 5-7 (baseline), BSR (enhanced, pic18)
    SelectBits page;  // PCLATH bits 3-4 (3-6 enhanced), STATUS PA bits (baseline); none on pic18
    // The instruction that loads the bank select register with a literal ("movlb"), and the one
    // that loads PCLATH ("movlp"); empty where the family has none.
    std::string_view load_bank;
    std::string_view load_page;
    // The words of a page a call reaches: the whole page, or its first 256 words on baseline,
    // whose call holds 8 address bits. 0 where a call reaches everything (pic18).
    std::uint32_t call_reach;
    // Where the core starts after an interrupt (none on baseline); reset starts at 0.
    std::span<const std::uint32_t> interrupt_vectors;
    // The registers through which an instruction reaches RAM by an address held in a file
    // select register (INDF, and on pic18 POSTINC, PREINC, PLUSW ...).
    std::span<const std::uint32_t> indirect;
    std::uint32_t pcl;  // the program counter's low byte: a write to it is a jump
    // INTCON, whose bit 7 (GIE; and on pic18 bit 6, GIEL) lets interrupts in; 0 on baseline,
    // which has none.
    std::uint32_t intcon;
};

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
    CoreRegisters registers;
};

const FamilyFacts& FactsOf(Family family);

// The family whose row `facts` is (a reference that FactsOf gave).
Family FamilyOf(const FamilyFacts& facts);

// The family a command-line name stands for; nothing for an unknown name.
std::optional<Family> FamilyNamed(std::string_view name);

// Every family's name, in the order of the enumeration, for help texts and messages.
std::string FamilyNames(std::string_view separator);

}  // namespace tardimancer::listing
