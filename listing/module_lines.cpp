#include "listing/module_lines.h"

#include "listing/columns.h"

namespace tardimancer::listing {
namespace {

std::string Line(std::string_view label, std::string_view mnemonic, std::string_view operand) {
    return Field(label, kLabelWidth) + Field(mnemonic, kMnemonicWidth) + std::string(operand);
}

}  // namespace

std::string_view SharedSection(Family family) {
    return family == Family::Pic18 ? "udata_acs" : "udata_shr";
}

std::vector<std::string> ModuleHeadLines(Family family, std::span<const std::string> routines,
                                         std::span<const std::string> counters, bool declared) {
    std::vector<std::string> lines{
        "; Modulo reubicable: gpasm -c (procesador con -p) y gplink; rutinas global"};
    for (const std::string& routine : routines) {
        lines.push_back(Line("", "global", routine));
    }
    if (!counters.empty()) {
        if (declared) {
            lines.emplace_back("; Registros de las rutinas de este modulo (nunca corren a la vez)");
            lines.push_back(Field("", kLabelWidth) + std::string(SharedSection(family)));
            for (const std::string& counter : counters) {
                lines.push_back(Line(counter, "res", "1"));
            }
        } else {
            std::string names;
            for (const std::string& counter : counters) {
                names += (names.empty() ? "" : ", ") + counter;
            }
            lines.push_back("; Registros que este modulo usa y no declara: " + names);
            lines.push_back(Line("", "extern", names));
        }
    }
    lines.push_back(Field("", kLabelWidth) + "code");
    return lines;
}

}  // namespace tardimancer::listing
