#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tardimancer::verify {

// The text split at its line ends, each line without its '\n' or "\r\n".
std::vector<std::string_view> Lines(std::string_view text);

// The line's words, split at blanks and tabs.
std::vector<std::string_view> Words(std::string_view line);

// Symbols and their values as gpasm's list file gives them in its symbol table (an absolute
// program: program addresses in words, bytes on PIC18, and data addresses), in the layout of
// gputils 1.4 or of 1.5.
std::map<std::string, std::uint32_t, std::less<>> ListFileSymbols(std::string_view list_file);

// The address after the last instruction that gpasm's list file shows (in its units: words,
// bytes on PIC18), or 0 for none: what a relocatable module's code takes of a page.
std::uint32_t ListedCodeEnd(std::string_view list_file, bool byte_addresses);

// Symbols and their addresses as gplink's map file gives them.
std::map<std::string, std::uint32_t, std::less<>> MapFileSymbols(std::string_view map_file);

// The lines of an assembler's or linker's output that state an error, or else the last
// line it printed, for the one-line reason a verdict gives.
std::string FirstError(std::string_view output);

// gpsim's version as its start-up banner gives it, major and minor ("0.31"); empty if none.
std::string GpsimVersion(std::string_view banner);

// Whether the answer to gpsim's `processor list` names the part ("16f877a": pic16f877a).
bool ListsProcessor(std::string_view answer, std::string_view gpasm_name);

// Why a `run` stopped, and the `cycles` and the program counter (" current pc = 0x..", the
// first line of `disassemble`) printed after it.
struct RunStop {
    std::optional<std::int64_t> cycles;
    std::optional<std::uint32_t> pc;
    std::optional<std::uint32_t> cycle_break;  // a cycle breakpoint that fired
};
RunStop ParseRunStop(std::string_view answer);

// The number gpsim's `break` listing gives an execution breakpoint at `address`.
std::optional<int> ExecutionBreakAt(std::string_view answer, std::uint32_t address);

// The register file as `dump r` prints it: address to byte, unimplemented cells left out.
std::map<std::uint32_t, std::uint8_t> RamDump(std::string_view answer);

// The addresses of the instructions `mnemonic` in gpdasm's disassembly ("0003:  0064  clrwdt").
std::vector<std::uint32_t> DisassembledAt(std::string_view gpdasm_output,
                                          std::string_view mnemonic);

}  // namespace tardimancer::verify
