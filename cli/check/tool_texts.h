#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tardimancer::check {

// Where a word of the program came from.
struct SourcePlace {
    std::string file;  // as gpasm opened it
    std::uint32_t line = 0;
};

// What gputils' own tools print of an assembled program, read back: gpvc's listing and symbol
// table of the .cod file, gpdasm's disassembly of the .hex file.

// gpvc -l: every source file the program is made of, in the order gpasm read them.
std::vector<std::string> SourceFiles(std::string_view gpvc_listing);

// gpvc -l: the source line of every address that holds code (the first line where several
// claim it). Addresses as the .cod file has them: words, bytes on pic18.
std::map<std::uint32_t, SourcePlace> CodeLines(std::string_view gpvc_listing);

// gpvc -s: every symbol and its value.
std::map<std::string, std::uint32_t, std::less<>> CodSymbols(std::string_view gpvc_symbols);

// One instruction as gpdasm decodes it: "0007:  00f0  movwf   0x70".
struct Decoded {
    std::uint32_t address = 0;
    std::string mnemonic;               // lower case, as gpdasm prints it
    std::vector<std::string> operands;  // as printed, split at commas
    // The operands that are plain numbers, in order; nothing where one is not.
    std::vector<std::optional<std::uint32_t>> numbers;
};

// gpdasm's output: the instructions in address order (the second word of a two-word
// instruction, which gpdasm prints bare, left out).
std::vector<Decoded> DecodedProgram(std::string_view gpdasm_output);

// A number as gputils print them: 0x1f, or decimal.
std::optional<std::uint32_t> ParseNumber(std::string_view text);

}  // namespace tardimancer::check
