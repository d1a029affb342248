#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "cli/check/instruction_roles.h"
#include "cli/check/tool_texts.h"
#include "listing/part_table.h"

namespace tardimancer::check {

// Bits of a register as far as they are known where an instruction starts: those of `mask`
// hold `value`, the others may hold anything.
struct KnownBits {
    std::uint32_t mask = 0;
    std::uint32_t value = 0;

    // What holds whichever of two roads came.
    static KnownBits Join(KnownBits a, KnownBits b) {
        const std::uint32_t mask = a.mask & b.mask & ~(a.value ^ b.value);
        return {mask, a.value & mask};
    }
    friend bool operator==(const KnownBits&, const KnownBits&) = default;
};

// The core's selections where an instruction starts: the bank a direct operand reaches (its
// select bits, counted from the first), the program memory page a goto or call goes to, and W.
struct CoreState {
    KnownBits bank;
    KnownBits page;
    KnownBits w;

    static CoreState Join(const CoreState& a, const CoreState& b) {
        return {KnownBits::Join(a.bank, b.bank), KnownBits::Join(a.page, b.page),
                KnownBits::Join(a.w, b.w)};
    }
    friend bool operator==(const CoreState&, const CoreState&) = default;
};

// The program read as the core runs it, from reset (bank 0, page 0) and, where it lets
// interrupts in (a write to INTCON that may set GIE), from each interrupt vector (with the
// selections any instruction reached from reset may leave), every call followed
// into its routine and back. A routine that selects no bank or page returns with its caller's;
// one that does returns with what its returns see.
struct ProgramFlow {
    std::vector<Roles> roles;                  // of each instruction of the program
    std::vector<std::optional<CoreState>> at;  // where it starts; nothing: never reached
    std::vector<bool> from_reset;
    std::vector<bool> from_interrupt;
    // The instruction a jump or call goes to, where it is one of the program's.
    std::vector<std::optional<std::size_t>> target;
};

ProgramFlow FollowProgram(const std::vector<Decoded>& program, const listing::PartFacts& part);

// The selection bits a state's bank bits allow, each bank number once.
std::vector<std::uint32_t> PossibleBanks(KnownBits bank, std::uint32_t banks);

}  // namespace tardimancer::check
