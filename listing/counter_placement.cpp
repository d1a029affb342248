#include "listing/counter_placement.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "listing/texts.h"

namespace tardimancer::listing {
namespace {

// The access RAM below 0x60 is general-purpose RAM on every PIC18; above it some parts have
// special function registers.
constexpr RamRange kEveryPic18Access{0x00, 0x5F};
// Enhanced mid-range: the last 16 bytes of every bank are the same common RAM.
constexpr std::uint32_t kEnhancedCommonOffset = 0x70;
constexpr std::uint32_t kEnhancedBankSize = 0x80;
// The last byte of a mid-range bank, and how many bytes below it the templates save W, STATUS
// and PCLATH in.
constexpr std::uint32_t kTemplateSaveEnd = 0x7F;
constexpr std::uint32_t kTemplateSaveBytes = 3;

// "0x70 to 0x72", "0x70": the counters' bytes, in the words of a message or of a note.
std::string Span(RamRange bytes, Text range) {
    return bytes.first == bytes.last
               ? AddressText(bytes.first)
               : Filled(range, {AddressText(bytes.first), AddressText(bytes.last)});
}

// Messages on standard error are English, whatever the language of the file.
constexpr Text kTo = "{0} to {1}";

bool Within(RamRange outer, RamRange inner) {
    return outer.first <= inner.first && inner.last <= outer.last;
}

std::uint32_t Size(RamRange range) {
    return range.last - range.first + 1;
}

bool IsGpr(const PartFacts& part, RamRange bytes) {
    for (const RamRange& range : part.gpr) {
        if (Within(range, bytes)) {
            return true;
        }
    }
    return false;
}

std::uint32_t BankOf(const PartFacts& part, std::uint32_t address) {
    return address / part.bank_size;
}

// The RAM the routine reaches whatever bank the caller has selected, if it holds `counters`.
std::optional<RamRange> AnyBankRam(const PartFacts& part, std::size_t counters) {
    const std::optional<RamRange> ram = part.family == Family::Pic18 ? part.access : part.shared;
    return ram && Size(*ram) >= counters ? ram : std::nullopt;
}

// The general-purpose RAM of each bank, bank 0 first: where counters may sit on a part whose
// RAM every bank reaches is too small for them.
std::vector<RamRange> BankRams(const PartFacts& part) {
    std::vector<RamRange> rams;
    for (const RamRange& range : part.gpr) {
        for (std::uint32_t first = range.first; first <= range.last;) {
            const std::uint32_t bank_end = (BankOf(part, first) + 1) * part.bank_size - 1;
            const std::uint32_t last = std::min(range.last, bank_end);
            rams.push_back({first, last});
            first = last + 1;
        }
    }
    return rams;
}

std::string BankRamsText(const PartFacts& part) {
    std::string text;
    for (const RamRange& ram : BankRams(part)) {
        text += (text.empty() ? "" : ", ") + Span(ram, kTo) + " (bank " +
                std::to_string(BankOf(part, ram.first)) + ")";
    }
    return text;
}

std::string Opening(std::uint32_t first, RamRange bytes) {
    return "--declare cblock=" + AddressText(first) + " puts the " +
           (bytes.first == bytes.last ? "counter on " : "counters on ") + Span(bytes, kTo);
}

void CheckOnPart(const PartFacts& part, RamRange bytes, std::size_t counters) {
    const std::string opening = Opening(bytes.first, bytes);
    const std::string name(part.name);
    if (part.family == Family::Pic18) {
        if (!Within(*part.access, bytes)) {
            throw InvalidRequest(opening +
                                     ", outside the access RAM the routine addresses (a = 0): "
                                     "on the " +
                                     name + " use " + Span(*part.access, kTo),
                                 std::nullopt, RequestPart::Declaration);
        }
        return;
    }
    if (const auto ram = AnyBankRam(part, counters)) {
        if (Within(*ram, bytes)) {
            return;
        }
        const std::string fix = "use " + Span(*ram, kTo) + ", the RAM every bank reaches";
        throw InvalidRequest(
            opening +
                (IsGpr(part, bytes)
                     ? ", RAM of one bank, but the routine selects none: on the " + name + " " + fix
                     : ", which is not general-purpose RAM of the " + name + ": " + fix),
            std::nullopt, RequestPart::Declaration);
    }
    for (const RamRange& ram : BankRams(part)) {
        if (Within(ram, bytes)) {
            return;
        }
    }
    throw InvalidRequest(opening + ", which is not general-purpose RAM of one bank of the " + name +
                             ": use " + BankRamsText(part),
                         std::nullopt, RequestPart::Declaration);
}

// Hand-written programs put their first variables at the start of the RAM (cblock 0x20, 0x0C,
// 0x00) and Microchip's templates their interrupt save bytes either there (PIC16F84A, PIC12F675,
// PIC18) or at the two ends of the mid-range common RAM (0x70-0x71 on the PIC16F628A, 0x7D-0x7F
// on the PIC16F877A, 0x7E-0x7F on the PIC16F690): the counters take the highest bytes of `ram`,
// below those last three where it ends a mid-range or enhanced bank and has room besides them.
std::uint32_t HighFirst(const PartFacts& part, RamRange ram, std::size_t counters) {
    const auto count = static_cast<std::uint32_t>(counters);
    const bool ends_bank = (part.family == Family::Midrange || part.family == Family::Enhanced) &&
                           ram.last % part.bank_size == kTemplateSaveEnd;
    const std::uint32_t last =
        ends_bank && Size(ram) >= count + kTemplateSaveBytes ? ram.last - kTemplateSaveBytes
                                                             : ram.last;
    return last + 1 - count;
}

CounterPlace PlaceOnPart(const PartFacts& part, std::size_t counters) {
    if (const auto ram = AnyBankRam(part, counters)) {
        return {HighFirst(part, *ram, counters), std::nullopt};
    }
    for (const RamRange& ram : BankRams(part)) {
        if (Size(ram) >= counters) {
            const std::uint32_t first = HighFirst(part, ram, counters);
            return {first, BankOf(part, first)};
        }
    }
    throw InvalidRequest("the " + std::string(part.name) + " has no bank with RAM for " +
                             std::to_string(counters) + " counters",
                         std::nullopt, RequestPart::Part);
}

std::optional<std::uint32_t> Declared(const FileOptions& options) {
    return options.declaration.kind == Declaration::Kind::Cblock ? options.declaration.address
                                                                 : std::nullopt;
}

RamRange Bytes(std::uint32_t first, std::size_t counters) {
    return {first, first + static_cast<std::uint32_t>(counters) - 1};
}

// What the caller does to reach one bank's counters, in the register that selects the bank.
std::string BankSelection(Family family, std::uint32_t bank, std::uint32_t banks) {
    const auto bits = [bank](int count) {
        std::string text;
        for (int bit = count - 1; bit >= 0; --bit) {
            text += (bank >> bit) & 1U ? '1' : '0';
        }
        return text;
    };
    switch (family) {
        case Family::Midrange:
            return banks <= 2 ? "RP0 = " + bits(1) : "RP1:RP0 = " + bits(2);
        case Family::Baseline:
            return banks <= 2   ? "FSR<5> = " + bits(1)
                   : banks <= 4 ? "FSR<6:5> = " + bits(2)
                                : "FSR<7:5> = " + bits(3);
        case Family::Enhanced:
        case Family::Pic18:
        case Family::Count:
            break;
    }
    return "BSR = " + std::to_string(bank);
}

std::string AnyBankClause(Family family, const ListingTexts& texts) {
    switch (family) {
        case Family::Baseline:
            return texts.any_fsr;
        case Family::Pic18:
            return texts.any_bsr;
        case Family::Midrange:
        case Family::Enhanced:
        case Family::Count:
            break;
    }
    return texts.no_bank_selection;
}

std::string Where(RamRange bytes, std::size_t counters, const ListingTexts& texts) {
    return Filled(counters == 1 ? texts.counter_at : texts.counters_at,
                  {Span(bytes, texts.byte_range)});
}

std::string InBank(Family family, std::uint32_t bank, std::uint32_t banks,
                   const ListingTexts& texts) {
    return Filled(texts.at_bank_ram,
                  {std::to_string(bank), BankSelection(family, bank, banks)});
}

std::string PlacedNote(const PartFacts& part, RamRange bytes, std::optional<std::uint32_t> bank,
                       std::size_t counters, const ListingTexts& texts) {
    const std::string where = Where(bytes, counters, texts);
    if (!bank) {
        return where + Filled(part.family == Family::Pic18 ? texts.at_access_ram
                                                           : texts.at_any_bank_ram,
                              {AnyBankClause(part.family, texts)});
    }
    return where + InBank(part.family, *bank, part.banks, texts);
}

// No address to state (the plain listing, or counters the user declares): where they work.
std::string AdviceNote(const PartFacts& part, std::size_t counters, const ListingTexts& texts) {
    if (const auto ram = AnyBankRam(part, counters)) {
        return Filled(part.family == Family::Pic18 ? texts.advice_access_ram
                                                   : texts.advice_any_bank_ram,
                      {Span(*ram, texts.byte_range), AnyBankClause(part.family, texts)});
    }
    const CounterPlace place = PlaceOnPart(part, counters);
    const RamRange bank_ram = BankRams(part).front();
    return Filled(texts.advice_bank_ram,
                  {std::to_string(*place.bank), Span(bank_ram, texts.byte_range)});
}

// Enhanced mid-range without a part: a declaration outside common RAM makes the family's line
// false; the line then names the one bank the caller must select, or says there is none.
std::optional<std::string> EnhancedDeclaredNote(RamRange bytes, std::size_t counters,
                                                const ListingTexts& texts) {
    std::set<std::uint32_t> banks;
    for (std::uint32_t address = bytes.first; address <= bytes.last; ++address) {
        if (address % kEnhancedBankSize < kEnhancedCommonOffset) {
            banks.insert(address / kEnhancedBankSize);
        }
    }
    if (banks.empty()) {
        return std::nullopt;
    }
    const std::string where = Where(bytes, counters, texts);
    if (banks.size() > 1) {
        return where + std::string(texts.in_several_banks);
    }
    return where + InBank(Family::Enhanced, *banks.begin(), 0, texts);
}

}  // namespace

std::string AddressText(std::uint32_t address) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", address);
    return text;
}

CounterPlace PlaceCounters(const FileOptions& options, std::size_t counters) {
    const std::optional<std::uint32_t> declared = Declared(options);
    if (counters == 0) {
        return {declared.value_or(FactsOf(options.family).default_cblock), std::nullopt};
    }
    if (options.part == nullptr) {
        if (!declared) {
            return {FactsOf(options.family).default_cblock, std::nullopt};
        }
        const RamRange bytes = Bytes(*declared, counters);
        if (options.family == Family::Pic18 && !Within(kEveryPic18Access, bytes)) {
            throw InvalidRequest(Opening(*declared, bytes) + ", outside " +
                                     Span(kEveryPic18Access, kTo) +
                                     ", the access RAM every PIC18 has and the routine "
                                     "addresses (a = 0); --part may allow more",
                                 std::nullopt, RequestPart::Declaration);
        }
        return {*declared, std::nullopt};
    }
    const PartFacts& part = *options.part;
    if (!declared) {
        return PlaceOnPart(part, counters);
    }
    const RamRange bytes = Bytes(*declared, counters);
    CheckOnPart(part, bytes, counters);
    const bool any_bank = part.family == Family::Pic18 || AnyBankRam(part, counters);
    return {*declared, any_bank ? std::nullopt : std::optional(BankOf(part, *declared))};
}

std::optional<std::vector<std::string>> CounterNotes(const FileOptions& options,
                                                     std::size_t counters) {
    if (counters == 0) {
        return std::nullopt;
    }
    const ListingTexts& texts = TextsOf(options.language);
    const bool placed =
        options.include_form && options.declaration.kind == Declaration::Kind::Cblock;
    if (options.part == nullptr) {
        const std::optional<std::uint32_t> declared = Declared(options);
        if (!placed || !declared || options.family != Family::Enhanced) {
            return std::nullopt;
        }
        const auto note = EnhancedDeclaredNote(Bytes(*declared, counters), counters, texts);
        return note ? std::optional(std::vector{*note}) : std::nullopt;
    }
    const PartFacts& part = *options.part;
    if (!placed) {
        return std::vector{AdviceNote(part, counters, texts)};
    }
    const CounterPlace place = PlaceCounters(options, counters);
    return std::vector{PlacedNote(part, Bytes(place.first, counters), place.bank, counters, texts)};
}

}  // namespace tardimancer::listing
