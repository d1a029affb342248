#include "listing/family.h"

#include <array>

namespace tardimancer::listing {
namespace {

// The costs are those of listing/cycle_model.h. Only on pic18 is goto two words, and a decfsz
// that skips it takes 3; bra is one word and keeps the skip at 2, so the same counts stay
// exact there. The families' requirement lines are texts, in listing/texts_*.cpp.

// From the data sheets' register maps: the bank and page select bits, INDF at 0 (and INDF1
// at 1 on the enhanced core), the pic18 file select registers' five views each, PCL, and the
// interrupt vectors of each core.
constexpr std::array<std::uint32_t, 1> kMidrangeIndirect{0x00};
constexpr std::array<std::uint32_t, 2> kEnhancedIndirect{0x00, 0x01};
constexpr std::array<std::uint32_t, 15> kPic18Indirect{0xFDB, 0xFDC, 0xFDD, 0xFDE, 0xFDF,
                                                       0xFE3, 0xFE4, 0xFE5, 0xFE6, 0xFE7,
                                                       0xFEB, 0xFEC, 0xFED, 0xFEE, 0xFEF};
constexpr std::array<std::uint32_t, 1> kMidrangeVectors{0x0004};
constexpr std::array<std::uint32_t, 0> kNoVectors{};
constexpr std::array<std::uint32_t, 2> kPic18Vectors{0x0008, 0x0018};
constexpr CoreRegisters kMidrangeRegisters{{0x03, 5, 2},     {0x0A, 3, 2},      "",   "",  2048,
                                           kMidrangeVectors, kMidrangeIndirect, 0x02, 0x0B};
constexpr CoreRegisters kEnhancedRegisters{{0x08, 0, 5},      {0x0A, 3, 4}, "movlb",
                                           "movlp",           2048,         kMidrangeVectors,
                                           kEnhancedIndirect, 0x02,         0x0B};
constexpr CoreRegisters kBaselineRegisters{{0x04, 5, 3}, {0x03, 5, 2},      "",   "", 256,
                                           kNoVectors,   kMidrangeIndirect, 0x02, 0};
constexpr CoreRegisters kPic18Registers{{0xFE0, 0, 4}, {0, 0, 0},      "movlb", "",   0,
                                        kPic18Vectors, kPic18Indirect, 0xFF9,   0xFF2};

constexpr auto kFamilies = FamilyTable<FamilyFacts>({
    {Family::Midrange,
     {"midrange", "goto", "return", "", "call", "", 0x20, CyclesOf(Family::Midrange), 2048,
      kMidrangeRegisters}},
    {Family::Enhanced,
     {"enhanced", "goto", "return", "", "call", "", 0x70, CyclesOf(Family::Enhanced), 2048,
      kEnhancedRegisters}},
    {Family::Baseline,
     {"baseline", "goto", "retlw", "0", "call", "", 0x10, CyclesOf(Family::Baseline), 512,
      kBaselineRegisters}},
    {Family::Pic18,
     {"pic18", "bra", "return", "", "rcall", ", 0", 0x00, CyclesOf(Family::Pic18), 0,
      kPic18Registers}},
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
