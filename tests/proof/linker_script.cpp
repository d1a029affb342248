#include "tests/proof/linker_script.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <string_view>

#include "tests/proof/scratch_dir.h"
#include "tests/proof/sim_pieces.h"

namespace tardimancer::proof {

namespace {

// The value of `key=0x<hex>` among a line's words, if it is there.
std::optional<std::uint32_t> HexField(const std::vector<std::string>& words, std::string_view key) {
    for (const std::string& word : words) {
        if (word.starts_with(key) && word.substr(key.size()).starts_with("0x")) {
            const auto value = Number(word.substr(key.size() + 2), 16);
            return value ? std::optional(static_cast<std::uint32_t>(*value)) : std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

// "<KIND> NAME=<name> START=0x<first> END=0x<last> [PROTECTED]", KIND a bank kind.
std::vector<RamRegion> LinkerRam(const Part& part) {
    std::vector<RamRegion> ram;
    for (const std::string& line :
         SplitLines(ReadFile("/usr/share/gputils/lkr/" + part + "_g.lkr"))) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) {
            words.push_back(word);
        }
        if (words.empty() ||
            (words[0] != "DATABANK" && words[0] != "SHAREBANK" && words[0] != "ACCESSBANK")) {
            continue;
        }
        const auto first = HexField(words, "START=");
        const auto last = HexField(words, "END=");
        if (words.size() >= 2 && words[1].starts_with("NAME=") && first && last) {
            ram.push_back({words[0], words[1].substr(5), *first, *last,
                           std::find(words.begin(), words.end(), "PROTECTED") != words.end()});
        }
    }
    return ram;
}

std::vector<RamRegion> PlaceableRam(const std::vector<RamRegion>& ram) {
    std::vector<RamRegion> placeable;
    std::copy_if(ram.begin(), ram.end(), std::back_inserter(placeable),
                 [](const RamRegion& r) { return !r.is_protected; });
    return placeable;
}

bool HasSharedSection(const std::vector<RamRegion>& ram) {
    return std::any_of(ram.begin(), ram.end(), [](const RamRegion& r) {
        return !r.is_protected && (r.kind == "SHAREBANK" || r.kind == "ACCESSBANK");
    });
}

std::uint32_t BankCount(const std::vector<RamRegion>& ram, std::uint32_t bank_size) {
    std::uint32_t highest = 0;
    for (const RamRegion& r : ram) {
        highest = std::max(highest, r.last);
    }
    return highest / bank_size + 1;
}

}  // namespace tardimancer::proof
