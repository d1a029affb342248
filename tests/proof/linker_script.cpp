#include "tests/proof/linker_script.h"

#include <algorithm>
#include <regex>

#include "tests/proof/scratch_dir.h"
#include "tests/proof/sim_pieces.h"

namespace tardimancer::proof {

std::vector<RamRegion> LinkerRam(const Part& part) {
    const std::string text = ReadFile("/usr/share/gputils/lkr/" + part + "_g.lkr");
    static const std::regex kLine(
        R"(^\s*(DATABANK|SHAREBANK|ACCESSBANK)\s+NAME=(\S+)\s+START=0x([0-9A-Fa-f]+)\s+END=0x([0-9A-Fa-f]+)(.*)$)");
    std::vector<RamRegion> ram;
    for (const std::string& line : SplitLines(text)) {
        std::smatch m;
        if (std::regex_match(line, m, kLine)) {
            ram.push_back({m[1], m[2], static_cast<std::uint32_t>(*Number(m[3].str(), 16)),
                           static_cast<std::uint32_t>(*Number(m[4].str(), 16)),
                           m[5].str().find("PROTECTED") != std::string::npos});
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
