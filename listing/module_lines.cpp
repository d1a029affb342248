#include "listing/module_lines.h"

#include <algorithm>
#include <iterator>

#include "listing/columns.h"

namespace tardimancer::listing {
namespace {

std::string Line(std::string_view label, std::string_view mnemonic, std::string_view operand) {
    return Field(label, kLabelWidth) + Field(mnemonic, kMnemonicWidth) + std::string(operand);
}

// The mid-range and enhanced parts of the table whose linker scripts (gputils 1.4) name no
// SHAREBANK free for the linker: none at all, or their common RAM PROTECTED (the USB parts).
// Every PIC18 script has an ACCESSBANK. The proof tests hold this list to the scripts.
constexpr std::string_view kWithoutSharedRam[] = {
    "PIC10F320", "PIC10F322",  "PIC10LF320", "PIC10LF322", "PIC16C62",  "PIC16C62A",
    "PIC16C63",  "PIC16C64",   "PIC16C65",   "PIC16C65A",  "PIC16C712", "PIC16C716",
    "PIC16C72",  "PIC16C73",   "PIC16C74",   "PIC16C84",   "PIC16CR62", "PIC16CR83",
    "PIC16CR84", "PIC16F1454", "PIC16F1455", "PIC16F1459",
};

}  // namespace

bool LinkerSharesRam(const PartFacts& part) {
    return part.family != Family::Baseline &&
           std::find(std::begin(kWithoutSharedRam), std::end(kWithoutSharedRam), part.name) ==
               std::end(kWithoutSharedRam);
}

std::string_view SharedSection(Family family) {
    return family == Family::Pic18 ? "udata_acs" : "udata_shr";
}

std::vector<std::string> ModuleCounterNotes(Family family, bool declared) {
    const bool pic18 = family == Family::Pic18;
    if (declared) {
        return {pic18 ? "- Registros en udata_acs (access RAM, operando a = 0): BSR con cualquier "
                        "valor"
                      : "- Registros en udata_shr (RAM que todo banco alcanza): sin seleccion de "
                        "banco"};
    }
    return {pic18 ? "- Registros del programa (extern): en access RAM (operando a = 0)"
                  : "- Registros del programa (extern): en RAM que todo banco alcanza, o con su "
                    "banco seleccionado al llamar"};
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
