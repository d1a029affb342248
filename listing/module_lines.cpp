#include "listing/module_lines.h"

#include <algorithm>
#include <iterator>

#include "listing/columns.h"
#include "listing/counter_placement.h"
#include "listing/listing_file.h"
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

std::string Bytes(std::uint32_t first, std::size_t counters, const ListingTexts& texts) {
    const auto last = first + static_cast<std::uint32_t>(counters) - 1;
    return counters == 1 ? Filled(texts.counter_at, {AddressText(first)})
                         : Filled(texts.counters_at,
                                  {Filled(texts.byte_range, {AddressText(first), AddressText(last)})});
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
            std::nullopt, RequestPart::Part);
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
                                            std::size_t counters, const ListingTexts& texts) {
    const bool pic18 = family == Family::Pic18;
    if (declared && pinned) {
        return {Bytes(*pinned, counters, texts) + std::string(texts.module_pinned) +
                Filled(texts.at_any_bank_ram, {texts.no_bank_selection.view()})};
    }
    if (declared) {
        return {pic18 ? texts.module_shared_access : texts.module_shared};
    }
    return {pic18 ? texts.module_extern_access : texts.module_extern};
}

std::vector<std::string> ModuleHeadLines(Family family, std::span<const std::string> routines,
                                         std::span<const std::string> counters, bool declared,
                                         std::optional<std::uint32_t> pinned,
                                         const ListingTexts& texts) {
    std::vector<std::string> lines{texts.module_head};
    for (const std::string& routine : routines) {
        lines.push_back(Line("", "global", routine));
    }
    if (!counters.empty()) {
        if (declared) {
            lines.emplace_back(texts.module_counters);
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
            lines.push_back(Filled(texts.module_counters_undeclared, {names}));
            lines.push_back(Line("", "extern", names));
        }
    }
    lines.push_back(Field("", kLabelWidth) + "code");
    return lines;
}

}  // namespace tardimancer::listing
