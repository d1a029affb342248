#pragma once

#include <cstdint>
#include <optional>

#include "cli/check/tool_texts.h"
#include "listing/family.h"

namespace tardimancer::check {

// Where the core goes after an instruction.
enum class Flow {
    Next,    // the next instruction
    Skip,    // the next, or the one after it
    Jump,    // the target only (goto, bra)
    Branch,  // the next or the target (pic18's bc, bz, ...)
    Call,    // the target, and the next once it returns
    Return,  // back to a caller (return, retlw, retfie)
    Lost,    // somewhere this reading cannot follow (brw, a write to PCL, reset)
};

// What one decoded instruction does, as far as reading a program's RAM and its banks and pages
// needs: its operands' roles, not its encoding or its cost (gpdasm has decoded it, and the
// cycle model costs the routines' own instructions).
struct Roles {
    Flow flow = Flow::Next;
    // The target of a jump, branch or call as decoded: on mid-range and baseline the address
    // bits the instruction holds, which PCLATH or the STATUS page bits complete.
    std::optional<std::uint32_t> target;
    // The file-register operand, as the instruction holds it (the offset in a bank).
    std::optional<std::uint32_t> file;
    bool access = false;  // pic18: a = 0, the access bank whatever BSR holds
    bool reads = false;
    bool writes = false;
    std::optional<std::uint32_t> bit;      // bsf, bcf: the bit they set or clear
    bool sets_bit = false;                 // bsf rather than bcf
    std::optional<std::uint32_t> literal;  // movlw, movlb, movlp
    // pic18 movff: both addresses whole, no bank.
    std::optional<std::uint32_t> moved_from;
    std::optional<std::uint32_t> moved_to;
    bool keeps_w = false;          // W holds what it held before
    bool writes_indirect = false;  // movwi: RAM at an address held in FSR
};

Roles RolesOf(const Decoded& instruction, listing::Family family);

}  // namespace tardimancer::check
