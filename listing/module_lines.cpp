#include "listing/module_lines.h"

#include <algorithm>
#include <iterator>

#include "listing/columns.h"
#include "listing/counter_placement.h"
#include "listing/listing_file.h"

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

// The parts of the table whose linker script (gputils 1.4) has a SHAREBANK free for the linker
// outside the RAM that every bank reaches by their data sheets: 0x20-0x3F on the PIC16F818,
// 0x20-0x6F on the PIC16F819 and PIC16F871, 0xA0-0xBF on the PIC16F871, 0x20-0x7F and 0xA0-0xFF
// on the PIC16F73 and PIC16F74, and 0x70-0x7F, which bank 1 does not reach (0xF0 is RAM of
// its own), on the PIC16F873(A) and PIC16F874(A). The proof tests hold this list to the
// scripts and the table.
constexpr std::string_view kLinkerSharesMore[] = {
    "PIC16F73",   "PIC16F74",  "PIC16F818",  "PIC16F819", "PIC16F871",
    "PIC16F873",  "PIC16F873A", "PIC16F874", "PIC16F874A",
};

std::string Span(std::uint32_t first, std::size_t counters) {
    const auto last = first + static_cast<std::uint32_t>(counters) - 1;
    return counters == 1 ? AddressText(first) : AddressText(first) + " a " + AddressText(last);
}

}  // namespace

bool LinkerSharesMoreThanEveryBank(const PartFacts& part) {
    return std::find(std::begin(kLinkerSharesMore), std::end(kLinkerSharesMore), part.name) !=
           std::end(kLinkerSharesMore);
}

std::optional<std::uint32_t> PinnedModuleRam(const PartFacts* part, std::size_t counters) {
    if (part == nullptr || counters == 0 || !LinkerSharesMoreThanEveryBank(*part)) {
        return std::nullopt;
    }
    if (!part->shared || part->shared->last - part->shared->first + 1 < counters) {
        throw InvalidRequest(
            "the " + std::string(part->name) +
                " has no RAM that every bank reaches, though gputils' linker script names "
                "shared RAM: gplink would put the module's counters in RAM of one bank, missed "
                "by a call from another (write an include file)",
            std::nullopt);
    }
    return part->shared->last + 1 - static_cast<std::uint32_t>(counters);
}

bool LinkerSharesRam(const PartFacts& part) {
    return part.family != Family::Baseline &&
           std::find(std::begin(kWithoutSharedRam), std::end(kWithoutSharedRam), part.name) ==
               std::end(kWithoutSharedRam);
}

std::string_view SharedSection(Family family) {
    return family == Family::Pic18 ? "udata_acs" : "udata_shr";
}

std::vector<std::string> ModuleCounterNotes(Family family, bool declared,
                                            std::optional<std::uint32_t> pinned,
                                            std::size_t counters) {
    const bool pic18 = family == Family::Pic18;
    if (declared && pinned) {
        return {(counters == 1 ? "- Registro en " : "- Registros en ") + Span(*pinned, counters) +
                " (udata_shr fijo), RAM que todo banco alcanza: sin seleccion de banco"};
    }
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
                                         std::span<const std::string> counters, bool declared,
                                         std::optional<std::uint32_t> pinned) {
    std::vector<std::string> lines{
        "; Modulo reubicable: gpasm -c (procesador con -p) y gplink; rutinas global"};
    for (const std::string& routine : routines) {
        lines.push_back(Line("", "global", routine));
    }
    if (!counters.empty()) {
        if (declared) {
            lines.emplace_back("; Registros de las rutinas de este modulo (nunca corren a la vez)");
            // A pinned section needs a name of its own: gplink refuses an absolute section named
            // as the program's own unnamed udata_shr.
            lines.push_back(pinned ? Field(routines.front() + "_RAM", kLabelWidth) +
                                         Field(SharedSection(family), kMnemonicWidth) +
                                         AddressText(*pinned)
                                   : Field("", kLabelWidth) + std::string(SharedSection(family)));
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
