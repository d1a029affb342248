#include "cli/check/tool_texts.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "cli/verify/tool_output.h"

namespace tardimancer::check {
namespace {

using verify::Words;

std::string_view Trimmed(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return {};
    }
    const std::size_t end = text.find_last_not_of(" \t");
    return text.substr(start, end - start + 1);
}

std::optional<std::uint32_t> ParseHex(std::string_view text) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, 16);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// A row of gpvc's line number table: "    21     11  000006  80 C.......  /tmp/p.asm".
struct LineRow {
    std::uint32_t source_line = 0;
    std::uint32_t address = 0;
    bool code = false;  // the flags hold no D: the line put a word in program memory
    std::string_view file;
};

std::optional<LineRow> ReadLineRow(std::string_view line) {
    const std::vector<std::string_view> words = Words(line);
    if (words.size() < 6 || words[2].size() != 6 || words[3].size() != 2) {
        return std::nullopt;
    }
    const auto listed = ParseNumber(words[0]);
    const auto source = ParseNumber(words[1]);
    const auto address = ParseHex(words[2]);
    if (!listed || !source || !address || !ParseHex(words[3])) {
        return std::nullopt;
    }
    // The file name is the rest of the line after the flags: it may hold blanks.
    const std::size_t flags_at = line.find(words[4], line.find(words[3]) + 2);
    const std::string_view file = Trimmed(line.substr(flags_at + words[4].size()));
    return LineRow{*source, *address, words[4].find('D') == std::string_view::npos, file};
}

}  // namespace

std::optional<std::uint32_t> ParseNumber(std::string_view text) {
    text = Trimmed(text);
    const bool hex = text.starts_with("0x") || text.starts_with("0X");
    const std::string_view digits = hex ? text.substr(2) : text;
    std::uint32_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value, hex ? 16 : 10);
    if (digits.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string> SourceFiles(std::string_view gpvc_listing) {
    std::vector<std::string> files;
    bool in_list = false;
    for (const std::string_view line : verify::Lines(gpvc_listing)) {
        if (line.starts_with("Source File Information")) {
            in_list = true;
            continue;
        }
        if (!in_list || line.starts_with("---")) {
            continue;
        }
        const std::string_view file = Trimmed(line);
        if (file.empty()) {
            break;
        }
        files.emplace_back(file);
    }
    return files;
}

std::map<std::uint32_t, SourcePlace> CodeLines(std::string_view gpvc_listing) {
    std::map<std::uint32_t, SourcePlace> places;
    for (const std::string_view line : verify::Lines(gpvc_listing)) {
        if (const auto row = ReadLineRow(line); row && row->code) {
            places.try_emplace(row->address, SourcePlace{std::string(row->file), row->source_line});
        }
    }
    return places;
}

std::map<std::string, std::uint32_t, std::less<>> CodSymbols(std::string_view gpvc_symbols) {
    std::map<std::string, std::uint32_t, std::less<>> symbols;
    for (const std::string_view line : verify::Lines(gpvc_symbols)) {
        // "Vako0 = 70, type = c_short" (gputils 1.4) or
        // "Vako0                   = 00000070 (        112), type = c_short" (1.5): the hex
        // value after the name, with the decimal beside it in 1.5.
        const std::size_t equals = line.find(" = ");
        const std::size_t type = line.find(", type = ");
        if (equals == std::string_view::npos || type == std::string_view::npos || type < equals) {
            continue;
        }
        const std::vector<std::string_view> name = Words(line.substr(0, equals));
        const std::vector<std::string_view> value = Words(line.substr(equals + 3, type - equals - 3));
        const bool with_decimal = value.size() >= 2 && value[1].starts_with('(');
        if (name.size() != 1 || (value.size() != 1 && !with_decimal)) {
            continue;
        }
        if (const auto number = ParseHex(value[0])) {
            symbols.emplace(name[0], *number);
        }
    }
    return symbols;
}

std::vector<Decoded> DecodedProgram(std::string_view gpdasm_output) {
    std::vector<Decoded> program;
    for (const std::string_view line : verify::Lines(gpdasm_output)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        const auto address = ParseHex(Trimmed(line.substr(0, colon)));
        const std::vector<std::string_view> words = Words(line.substr(colon + 1));
        if (!address || words.size() < 2 || !ParseHex(words[0])) {
            continue;
        }
        Decoded decoded;
        decoded.address = *address;
        decoded.mnemonic = std::string(words[1]);
        std::transform(decoded.mnemonic.begin(), decoded.mnemonic.end(), decoded.mnemonic.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const std::size_t at = line.find(words[1], colon) + words[1].size();
        std::string_view rest = Trimmed(line.substr(at));
        while (!rest.empty()) {
            const std::size_t comma = std::min(rest.find(','), rest.size());
            decoded.operands.emplace_back(Trimmed(rest.substr(0, comma)));
            decoded.numbers.push_back(ParseNumber(decoded.operands.back()));
            rest.remove_prefix(std::min(comma + 1, rest.size()));
        }
        program.push_back(std::move(decoded));
    }
    return program;
}

}  // namespace tardimancer::check
