#include "listing/family.h"

#include <array>

namespace tardimancer::listing {
namespace {

// The costs are those of listing/cycle_model.h. Only on pic18 is goto two words, and a decfsz
// that skips it takes 3; bra is one word and keeps the skip at 2, so the same counts stay
// exact there. The families' requirement lines are texts, in listing/texts_*.cpp.
constexpr auto kFamilies = FamilyTable<FamilyFacts>({
    {Family::Midrange,
     {"midrange", "goto", "return", "", "call", "", 0x20, CyclesOf(Family::Midrange), 2048}},
    {Family::Enhanced,
     {"enhanced", "goto", "return", "", "call", "", 0x70, CyclesOf(Family::Enhanced), 2048}},
    {Family::Baseline,
     {"baseline", "goto", "retlw", "0", "call", "", 0x10, CyclesOf(Family::Baseline), 512}},
    {Family::Pic18,
     {"pic18", "bra", "return", "", "rcall", ", 0", 0x00, CyclesOf(Family::Pic18), 0}},
});

}  // namespace

const FamilyFacts& FactsOf(Family family) {
    return kFamilies.at(static_cast<std::size_t>(family));
}

Family FamilyOf(const FamilyFacts& facts) {
    return static_cast<Family>(&facts - kFamilies.data());
}

std::optional<Family> FamilyNamed(std::string_view name) {
    for (std::size_t i = 0; i < kFamilies.size(); ++i) {
        if (kFamilies[i].name == name) {
            return static_cast<Family>(i);
        }
    }
    return std::nullopt;
}

std::string FamilyNames(std::string_view separator) {
    std::string names;
    for (const FamilyFacts& facts : kFamilies) {
        names += (names.empty() ? "" : std::string(separator)) + std::string(facts.name);
    }
    return names;
}

}  // namespace tardimancer::listing
