#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tardimancer::listing {

// The fixed columns of a listing line: label in 1 to 8, mnemonic in 9 to 18, operand in 19 to
// 28, the comment's semicolon in 29. A field that runs over pushes the rest of its line right.
inline constexpr std::size_t kLabelWidth = 8;
inline constexpr std::size_t kMnemonicWidth = 10;
inline constexpr std::size_t kOperandWidth = 10;

// `text` and blanks up to `width`. A text that fills the field or runs past it is followed by
// one blank, so the assembler never reads it and the next field as one word.
std::string Field(std::string_view text, std::size_t width);

// `code` widened to `column` characters (or followed by one blank when it is that long
// already), then `comment`.
std::string Commented(std::string_view code, std::string_view comment, std::size_t column);

// An instruction line in the listing's columns. `comment` starts with its semicolon.
std::string Instruction(std::string_view label, std::string_view mnemonic, std::string_view operand,
                        std::string_view comment);

// An assembler directive in the mnemonic and operand columns, no label: `if`, `error`,
// `endif`... with nothing after a directive that takes no operand.
std::string Directive(std::string_view mnemonic, std::string_view operand);

// `text` with every control character (below 32, and DEL) turned into a blank, so that it
// stays on one line of the listing.
std::string OneLine(std::string_view text);

}  // namespace tardimancer::listing
