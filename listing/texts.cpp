#include "listing/texts.h"

#include <array>

#include "listing/texts_tables.h"

namespace tardimancer::listing {
namespace {

constexpr std::array<const ListingTexts*, kLanguageCount> kTables{&kSpanishTexts, &kEnglishTexts};

}  // namespace

const ListingTexts& TextsOf(Language language) {
    return *kTables.at(static_cast<std::size_t>(language));
}

std::optional<Language> LanguageNamed(std::string_view code) {
    for (std::size_t i = 0; i < kTables.size(); ++i) {
        if (kTables[i]->code.view() == code) {
            return static_cast<Language>(i);
        }
    }
    return std::nullopt;
}

std::string LanguageCodes(std::string_view separator) {
    std::string codes;
    for (const ListingTexts* texts : kTables) {
        codes += (codes.empty() ? "" : std::string(separator)) + std::string(texts->code.view());
    }
    return codes;
}

std::vector<std::string> FamilyNotes(Family family, const ListingTexts& texts, bool ram_note) {
    std::vector<std::string> notes;
    switch (family) {
        case Family::Enhanced:
            if (ram_note) {
                notes.emplace_back(texts.enhanced_ram);
            }
            break;
        case Family::Pic18:
            if (ram_note) {
                notes.emplace_back(texts.pic18_ram);
            }
            notes.insert(notes.end(), texts.pic18_notes.begin(), texts.pic18_notes.end());
            break;
        case Family::Baseline:
            notes.insert(notes.end(), texts.baseline_notes.begin(), texts.baseline_notes.end());
            break;
        case Family::Midrange:
        case Family::Count:
            break;
    }
    return notes;
}

std::string Filled(Text pattern, std::initializer_list<std::string_view> values) {
    const std::string_view text = pattern.view();
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool place = text[i] == '{' && i + 2 < text.size() && text[i + 1] >= '0' &&
                           text[i + 1] <= '9' && text[i + 2] == '}';
        const auto number = place ? static_cast<std::size_t>(text[i + 1] - '0') : values.size();
        if (number < values.size()) {
            out += *(values.begin() + number);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace tardimancer::listing
