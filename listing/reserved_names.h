#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace tardimancer::listing {

// Why gpasm would not take a word as one of the file's own names (a routine's label or a
// counter): it reads the word as something of its own before it could be a name.
enum class ReservedKind {
    Instruction,        // of any of the four families
    PseudoInstruction,  // gpasm's built-in macros: b, skpz, movfw, lgoto, ...
    Directive,          // end, cblock, list, high, ...
    HeaderSymbol,       // a register or bit that the parts' header files define
};

inline constexpr ReservedKind kReservedKinds[] = {
    ReservedKind::Instruction, ReservedKind::PseudoInstruction, ReservedKind::Directive,
    ReservedKind::HeaderSymbol};

// The reserved words of a kind, each word of one kind only. gpasm reads instructions,
// pseudo-instructions and directives whatever their case (they are listed in lower case) and
// symbols as they are spelt (the headers' in upper case), so `status` is a name of its own
// where `STATUS` is not.
std::span<const std::string_view> ReservedWords(ReservedKind kind);

// The kind of a reserved word, compared as gpasm compares it; nothing for a free name.
std::optional<ReservedKind> ReservedKindOf(std::string_view name);

// Why a name of that kind cannot be used, as the end of a sentence about the name.
std::string_view ReservedReason(ReservedKind kind);

}  // namespace tardimancer::listing
