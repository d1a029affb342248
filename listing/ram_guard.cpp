#include "listing/ram_guard.h"

#include <algorithm>
#include <iterator>

#include "listing/columns.h"
#include "listing/counter_placement.h"

namespace tardimancer::listing {
namespace {

// Microchip's templates (w_temp, status_temp, pclath_temp; WREG_TEMP, STATUS_TEMP, BSR_TEMP on
// PIC18), in lower case, upper case and the register-name-first form tutorials also use.
constexpr std::string_view kSaveNames[] = {
    "w_temp",      "W_TEMP",      "W_temp",      "status_temp", "STATUS_TEMP", "STATUS_temp",
    "pclath_temp", "PCLATH_TEMP", "PCLATH_temp", "fsr_temp",    "FSR_TEMP",    "FSR_temp",
    "wreg_temp",   "WREG_TEMP",   "WREG_temp",   "bsr_temp",    "BSR_TEMP",    "BSR_temp",
};

// The PIC18 parts of the table whose configuration gpasm defaults to XINST = ON (gpasm -s -p
// <part>): the J parts, whose configuration sits in erased flash, and the K80 parts. The proof
// tests hold this list to gpasm.
constexpr std::string_view kExtendedByDefault[] = {
    "PIC18F25K80", "PIC18F26J50", "PIC18F26K80", "PIC18F27J53",
    "PIC18F45K80", "PIC18F46J50", "PIC18F46K80", "PIC18F47J53",
};

std::string Last(const CounterBytes& bytes) {
    return AddressText(bytes.first + static_cast<std::uint32_t>(bytes.count) - 1);
}

std::string BytesText(const CounterBytes& bytes, const ListingTexts& texts) {
    return bytes.count == 1 ? AddressText(bytes.first)
                            : Filled(texts.byte_range, {AddressText(bytes.first), Last(bytes)});
}

std::string Joined(std::span<const std::string> names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

}  // namespace

std::span<const std::string_view> InterruptSaveNames() {
    return kSaveNames;
}

std::vector<std::string> GuardConstants(const std::string& routine) {
    return {routine + "_RAM_FIRST", routine + "_RAM_LAST"};
}

std::vector<std::string> CollisionGuardLines(const CounterBytes& bytes,
                                             std::span<const std::string> routines,
                                             const ListingTexts& texts) {
    if (bytes.count == 0 || routines.empty()) {
        return {};
    }
    std::vector<std::string> lines{texts.guard_heading};
    for (const std::string& routine : routines) {
        const std::vector<std::string> names = GuardConstants(routine);
        lines.push_back(Field(names[0], kLabelWidth) + Field("equ", kMnemonicWidth) +
                        AddressText(bytes.first));
        lines.push_back(Field(names[1], kLabelWidth) + Field("equ", kMnemonicWidth) +
                        Last(bytes));
    }
    const std::string mask = AddressText(bytes.mask);
    for (const std::string_view save : kSaveNames) {
        const std::string name(save);
        const std::string value = "(" + name + " & " + mask + ")";
        lines.push_back(Directive("ifdef", name));
        lines.push_back(Directive("if", value + " >= " + AddressText(bytes.first) + " && " +
                                            value + " <= " + Last(bytes)));
        lines.push_back(Directive(
            "error", "\"" +
                         Filled(texts.guard_save_name,
                                {name, BytesText(bytes, texts), Joined(routines)}) +
                         "\""));
        lines.push_back(Directive("endif", ""));
        lines.push_back(Directive("endif", ""));
    }
    return lines;
}

std::vector<std::string> InterruptByteNotes(const CounterBytes& bytes, const std::string& routine,
                                            const ListingTexts& texts) {
    const std::vector<std::string> names = GuardConstants(routine);
    return {Filled(texts.interrupt_bytes, {BytesText(bytes, texts)}),
            Filled(texts.guard_any_symbol, {names[0], names[1]})};
}

bool ExtendedSetByDefault(const PartFacts& part) {
    return std::find(std::begin(kExtendedByDefault), std::end(kExtendedByDefault), part.name) !=
           std::end(kExtendedByDefault);
}

std::vector<std::string> ExtendedSetNotes(const PartFacts* part, const ListingTexts& texts) {
    std::vector<std::string> notes{texts.extended_set};
    if (part != nullptr && ExtendedSetByDefault(*part)) {
        notes.push_back(Filled(texts.extended_default, {part->name}));
    }
    return notes;
}

}  // namespace tardimancer::listing
