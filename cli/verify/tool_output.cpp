#include "cli/verify/tool_output.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <utility>

namespace tardimancer::verify {
namespace {

template <typename Number>
std::optional<Number> Parse(std::string_view text, int base) {
    if (base == 16 && (text.starts_with("0x") || text.starts_with("0X"))) {
        text.remove_prefix(2);
    }
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// "<decimal> = 0x<hex>", what gpsim prints for the value of `cycles`.
std::optional<std::int64_t> PrintedCycles(std::string_view line) {
    const std::vector<std::string_view> words = Words(line);
    if (words.size() != 3 || words[1] != "=" || !words[2].starts_with("0x")) {
        return std::nullopt;
    }
    return Parse<std::int64_t>(words[0], 10);
}

// A row of the symbol table of gpasm's list file, its name and value: "<name> <8 hex digits>"
// (gputils 1.4) or "<name> <type> <8 hex digits> <decimal>" (1.5, the decimal the same value,
// signed). A #define's row has neither form: its text is no value of the program's.
std::optional<std::pair<std::string_view, std::uint32_t>> SymbolTableRow(std::string_view line) {
    const std::vector<std::string_view> words = Words(line);
    if (words.size() != 2 && words.size() != 4) {
        return std::nullopt;
    }
    const std::string_view hex = words.size() == 2 ? words[1] : words[2];
    const bool eight_digits =
        hex.size() == 8 && std::ranges::all_of(hex, [](char c) { return std::isxdigit(c) != 0; });
    const auto value = eight_digits ? Parse<std::uint32_t>(hex, 16) : std::nullopt;
    if (!value) {
        return std::nullopt;
    }
    if (words.size() == 4) {
        const auto decimal = Parse<std::int64_t>(words[3], 10);
        if (!decimal || static_cast<std::uint32_t>(*decimal) != *value) {
            return std::nullopt;
        }
    }
    return std::pair(words[0], *value);
}

}  // namespace

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    for (;;) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos) {
            return words;
        }
        line.remove_prefix(start);
        const std::size_t end = std::min(line.find_first_of(" \t"), line.size());
        words.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

std::map<std::string, std::uint32_t, std::less<>> ListFileSymbols(std::string_view list_file) {
    std::map<std::string, std::uint32_t, std::less<>> symbols;
    bool in_table = false;
    for (const std::string_view line : Lines(list_file)) {
        in_table = in_table || line.starts_with("SYMBOL TABLE");
        if (!in_table) {
            continue;
        }
        if (const auto symbol = SymbolTableRow(line)) {
            symbols.emplace(symbol->first, symbol->second);
        }
    }
    return symbols;
}

std::uint32_t ListedCodeEnd(std::string_view list_file, bool byte_addresses) {
    // A line of code: its address, then a word of object code for each word of the
    // instruction (four hex digits, '?' where the linker fills them in), then the line number.
    const auto code_word = [](std::string_view word) {
        return word.size() == 4 &&
               word.find_first_not_of("0123456789ABCDEFabcdef?") == std::string_view::npos;
    };
    std::uint32_t end = 0;
    for (const std::string_view line : Lines(list_file)) {
        if (line.starts_with("SYMBOL TABLE")) {
            break;
        }
        const std::vector<std::string_view> words = Words(line);
        if (words.size() < 2 || line.starts_with(' ') || !code_word(words[1])) {
            continue;
        }
        const auto address = Parse<std::uint32_t>(words[0], 16);
        std::uint32_t size = 0;
        for (std::size_t w = 1; w < words.size() && code_word(words[w]); ++w) {
            size += byte_addresses ? 2 : 1;
        }
        if (address) {
            end = std::max(end, *address + size);
        }
    }
    return end;
}

std::map<std::string, std::uint32_t, std::less<>> MapFileSymbols(std::string_view map_file) {
    std::map<std::string, std::uint32_t, std::less<>> symbols;
    bool in_table = false;
    for (const std::string_view line : Lines(map_file)) {
        if (line.find("Symbols - Sorted by") != std::string_view::npos) {
            in_table = true;
            continue;
        }
        const std::vector<std::string_view> words = Words(line);
        if (in_table && words.size() >= 4 && words[1].starts_with("0x")) {
            if (const auto value = Parse<std::uint32_t>(words[1], 16)) {
                symbols.emplace(words[0], *value);
            }
        }
    }
    return symbols;
}

std::string FirstError(std::string_view output) {
    std::string_view last;
    for (const std::string_view line : Lines(output)) {
        if (line.find("Error") != std::string_view::npos ||
            line.find("error:") != std::string_view::npos) {
            return std::string(line);
        }
        last = line.empty() ? last : line;
    }
    return std::string(last);
}

std::string GpsimVersion(std::string_view banner) {
    constexpr std::string_view kRelease = "Release ";
    for (const std::string_view line : Lines(banner)) {
        const std::size_t at = line.find(kRelease);
        if (line.starts_with("version:") && at != std::string_view::npos) {
            const std::string_view version = Words(line.substr(at + kRelease.size())).front();
            const std::size_t minor_end = version.find('.', version.find('.') + 1);
            return std::string(version.substr(0, minor_end));
        }
    }
    return "";
}

bool ListsProcessor(std::string_view answer, std::string_view gpasm_name) {
    const std::string wanted = "pic" + std::string(gpasm_name);
    for (const std::string_view line : Lines(answer)) {
        for (const std::string_view word : Words(line)) {
            if (word == wanted) {
                return true;
            }
        }
    }
    return false;
}

RunStop ParseRunStop(std::string_view answer) {
    RunStop stop;
    constexpr std::string_view kCycleBreak = "cycle break: ";
    constexpr std::string_view kCurrentPc = " current pc = ";
    for (const std::string_view line : Lines(answer)) {
        if (const std::size_t at = line.find(kCycleBreak); at != std::string_view::npos) {
            const std::vector<std::string_view> words = Words(line.substr(at + kCycleBreak.size()));
            if (words.size() == 3) {
                stop.cycle_break = Parse<std::uint32_t>(words[2], 10);
            }
        } else if (line.starts_with(kCurrentPc)) {
            stop.pc = Parse<std::uint32_t>(line.substr(kCurrentPc.size()), 16);
        } else if (const auto cycles = PrintedCycles(line)) {
            stop.cycles = cycles;
        }
    }
    return stop;
}

std::optional<int> ExecutionBreakAt(std::string_view answer, std::uint32_t address) {
    char wanted[32];
    std::snprintf(wanted, sizeof wanted, "(0x%x)", address);
    for (const std::string_view line : Lines(answer)) {
        const std::size_t colon = line.find(": ");
        if (colon != std::string_view::npos &&
            line.find(" Execution at ") != std::string_view::npos && line.ends_with(wanted)) {
            return Parse<int>(line.substr(0, colon), 10);
        }
    }
    return std::nullopt;
}

std::map<std::uint32_t, std::uint8_t> RamDump(std::string_view answer) {
    std::map<std::uint32_t, std::uint8_t> ram;
    for (const std::string_view line : Lines(answer)) {
        const std::vector<std::string_view> words = Words(line);
        if (words.size() < 17 || !words[0].ends_with(':')) {
            continue;
        }
        const auto row = Parse<std::uint32_t>(words[0].substr(0, words[0].size() - 1), 16);
        if (!row) {
            continue;
        }
        for (std::uint32_t cell = 0; cell < 16; ++cell) {
            if (const auto byte = Parse<std::uint8_t>(words[cell + 1], 16)) {
                ram[*row + cell] = *byte;
            }
        }
    }
    return ram;
}

std::vector<std::uint32_t> DisassembledAt(std::string_view gpdasm_output,
                                          std::string_view mnemonic) {
    std::vector<std::uint32_t> addresses;
    for (const std::string_view line : Lines(gpdasm_output)) {
        const std::vector<std::string_view> words = Words(line);
        if (words.size() >= 3 && words[0].ends_with(':') && words[2] == mnemonic) {
            if (const auto address =
                    Parse<std::uint32_t>(words[0].substr(0, words[0].size() - 1), 16)) {
                addresses.push_back(*address);
            }
        }
    }
    return addresses;
}

}  // namespace tardimancer::verify
