#include "listing/module_lines.h"

#include <algorithm>
#include <iterator>

#include "listing/columns.h"
#include "listing/texts.h"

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

std::vector<std::string> ModuleCounterNotes(Family family, bool declared,
                                            const ListingTexts& texts) {
    const bool pic18 = family == Family::Pic18;
    if (declared) {
        return {pic18 ? texts.module_shared_access : texts.module_shared};
    }
    return {pic18 ? texts.module_extern_access : texts.module_extern};
}

std::vector<std::string> ModuleHeadLines(Family family, std::span<const std::string> routines,
                                         std::span<const std::string> counters, bool declared,
                                         const ListingTexts& texts) {
    std::vector<std::string> lines{texts.module_head};
    for (const std::string& routine : routines) {
        lines.push_back(Line("", "global", routine));
    }
    if (!counters.empty()) {
        if (declared) {
            lines.emplace_back(texts.module_counters);
            lines.push_back(Field("", kLabelWidth) + std::string(SharedSection(family)));
            for (const std::string& counter : counters) {
                lines.push_back(Line(counter, "res", "1"));
            }
        } else {
            std::string names;
            for (const std::string& counter : counters) {
                names += (names.empty() ? "" : ", ") + counter;
            }
            lines.push_back(Filled(texts.module_counters_undeclared, {names}));
            lines.push_back(Line("", "extern", names));
        }
    }
    lines.push_back(Field("", kLabelWidth) + "code");
    return lines;
}

}  // namespace tardimancer::listing
