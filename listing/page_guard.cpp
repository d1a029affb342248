#include "listing/page_guard.h"

#include "listing/columns.h"
#include "listing/texts.h"

namespace tardimancer::listing {
namespace {

// The page number of an address is the address shifted right by this many bits.
std::uint32_t PageBits(std::uint32_t words) {
    std::uint32_t bits = 0;
    while ((1U << bits) < words) {
        ++bits;
    }
    return bits;
}

}  // namespace

std::vector<std::string> PageGuardLines(Family family, std::string_view name,
                                        const ListingTexts& texts) {
    const std::uint32_t words = FactsOf(family).page_words;
    if (words == 0) {
        return {};
    }
    const std::string label(name);
    // The radix marks keep the numbers right whatever radix the including source chose.
    const std::string shift = " >> ." + std::to_string(PageBits(words));
    std::vector<std::string> lines{
        Directive("if", "(" + label + shift + ") != (($ - 1)" + shift + ")"),
        Directive("error", "\"" +
                               Filled(texts.guard_crosses_page, {label, std::to_string(words)}) +
                               "\""),
        Directive("endif", ""),
    };
    if (family == Family::Baseline) {
        lines.push_back(Directive("if", "(" + label + " & 0x1FF) >= 0x100"));
        lines.push_back(
            Directive("error", "\"" + Filled(texts.guard_past_call_reach, {label}) + "\""));
        lines.push_back(Directive("endif", ""));
    }
    return lines;
}

}  // namespace tardimancer::listing
