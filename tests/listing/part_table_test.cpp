#include "listing/part_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <string>

namespace tardimancer::listing {
namespace {

TEST(PartTable, TakesTheNamesUsersWrite) {
    for (const char* name :
         {"16f877a", "pic16f877a", "PIC16F877A", "p16f877a", "P16F877A", "Pic16F877a"}) {
        const PartFacts* part = FindPart(name);
        ASSERT_NE(part, nullptr) << name;
        EXPECT_EQ(part->name, "PIC16F877A") << name;
    }
    // A name is the whole part number: no prefix, no suffix, no near miss.
    for (const char* name :
         {"", "pic", "p", "16f877ax", "16f877a ", "pic 16f877a", "picpic16f877a", "18f"}) {
        EXPECT_EQ(FindPart(name), nullptr) << name;
    }
    EXPECT_EQ(FindPart("16f877")->name, "PIC16F877");
    EXPECT_EQ(FindPart("16f84")->name, "PIC16F84");
    EXPECT_EQ(FindPart("16f84a")->name, "PIC16F84A");
}

TEST(PartTable, SuggestsTheNearestNames) {
    EXPECT_EQ(NearestParts("16f8777a", 1), std::vector<std::string_view>{"PIC16F877A"});
    EXPECT_EQ(NearestParts("PIC18F4550X", 1), std::vector<std::string_view>{"PIC18F4550"});
    EXPECT_EQ(NearestParts("p12f1480", 1), std::vector<std::string_view>{"PIC12F1840"});
    EXPECT_EQ(NearestParts("16f877a", 3).size(), 3U);
    EXPECT_EQ(NearestParts("16f877a", 3).front(), "PIC16F877A");
    EXPECT_EQ(NearestParts("x", 0).size(), 0U);
}

std::uint32_t Bytes(std::span<const RamRange> ranges) {
    std::uint32_t bytes = 0;
    for (const RamRange& range : ranges) {
        bytes += range.last - range.first + 1;
    }
    return bytes;
}

// Figures from the parts' data sheets (data memory bytes, program memory words, the RAM the
// data sheet's register file map shows in every bank), not from the linker scripts the table
// is written from.
TEST(PartTable, RowsHoldTheDataSheetFigures) {
    const struct {
        const char* name;
        Family family;
        std::uint32_t ram_bytes;
        std::uint32_t program_words;
        std::uint32_t banks;
        std::optional<RamRange> shared;
        std::optional<RamRange> access;
    } parts[] = {
        {"PIC10F200", Family::Baseline, 16, 256, 1, RamRange{0x10, 0x1F}, {}},
        {"PIC12F509", Family::Baseline, 41, 1024, 2, RamRange{0x07, 0x0F}, {}},
        {"PIC16F505", Family::Baseline, 72, 1024, 4, RamRange{0x08, 0x0F}, {}},
        {"PIC16F84A", Family::Midrange, 68, 1024, 2, RamRange{0x0C, 0x4F}, {}},
        {"PIC16F628A", Family::Midrange, 224, 2048, 4, RamRange{0x70, 0x7F}, {}},
        {"PIC16F88", Family::Midrange, 368, 4096, 4, RamRange{0x70, 0x7F}, {}},
        {"PIC16F877A", Family::Midrange, 368, 8192, 4, RamRange{0x70, 0x7F}, {}},
        {"PIC16F873A", Family::Midrange, 192, 4096, 4, std::nullopt, {}},
        {"PIC16C62", Family::Midrange, 128, 2048, 2, std::nullopt, {}},
        {"PIC12F629", Family::Midrange, 64, 1024, 2, RamRange{0x20, 0x5F}, {}},
        {"PIC12F1840", Family::Enhanced, 256, 4096, 32, RamRange{0x70, 0x7F}, {}},
        {"PIC16F1829", Family::Enhanced, 1024, 8192, 32, RamRange{0x70, 0x7F}, {}},
        {"PIC16F1847", Family::Enhanced, 1024, 8192, 32, RamRange{0x70, 0x7F}, {}},
        {"PIC16F1619", Family::Enhanced, 1024, 8192, 32, RamRange{0x70, 0x7F}, {}},
        {"PIC18F452", Family::Pic18, 1536, 16384, 16, std::nullopt, RamRange{0x00, 0x7F}},
        {"PIC18F4550", Family::Pic18, 2048, 16384, 16, std::nullopt, RamRange{0x00, 0x5F}},
        {"PIC18F45K22", Family::Pic18, 1536, 16384, 16, std::nullopt, RamRange{0x00, 0x5F}},
        {"PIC18F26K22", Family::Pic18, 3896, 32768, 16, std::nullopt, RamRange{0x00, 0x5F}},
    };
    for (const auto& expected : parts) {
        SCOPED_TRACE(expected.name);
        const PartFacts* part = FindPart(expected.name);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->family, expected.family);
        EXPECT_EQ(Bytes(part->gpr), expected.ram_bytes);
        EXPECT_EQ(part->program_words, expected.program_words);
        EXPECT_EQ(part->banks, expected.banks);
        EXPECT_EQ(part->shared, expected.shared);
        EXPECT_EQ(part->access, expected.access);
    }
}

// What every row must be for the placement to read it: ranges in order and apart, inside the
// banks the part selects, shared RAM by its bank 0 addresses and access RAM inside the GPR.
TEST(PartTable, EveryRowIsWellFormed) {
    std::set<std::string_view> names;
    for (const PartFacts& part : AllParts()) {
        SCOPED_TRACE(std::string(part.name));
        EXPECT_TRUE(names.insert(part.name).second);
        ASSERT_TRUE(part.name.starts_with("PIC"));
        std::string gpasm = "p";
        for (const char c : part.name.substr(3)) {
            gpasm += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        EXPECT_EQ(part.gpasm_name, gpasm);
        EXPECT_EQ(FindPart(part.name), &part);

        const std::uint32_t page = part.family == Family::Baseline ? 512
                                   : part.family == Family::Pic18  ? 0
                                                                   : 2048;
        EXPECT_EQ(part.page_words, page);
        const std::uint32_t bank_size = part.family == Family::Baseline ? 0x20
                                        : part.family == Family::Pic18  ? 0x100
                                                                        : 0x80;
        EXPECT_EQ(part.bank_size, bank_size);
        ASSERT_FALSE(part.gpr.empty());
        for (std::size_t i = 0; i < part.gpr.size(); ++i) {
            EXPECT_LE(part.gpr[i].first, part.gpr[i].last);
            EXPECT_TRUE(i == 0 || part.gpr[i - 1].last + 1 < part.gpr[i].first);
        }
        EXPECT_LT(part.gpr.back().last, part.banks * part.bank_size);
        const auto in_gpr = [&part](RamRange r) {
            return std::any_of(part.gpr.begin(), part.gpr.end(),
                               [r](RamRange g) { return g.first <= r.first && r.last <= g.last; });
        };
        EXPECT_EQ(part.access.has_value(), part.family == Family::Pic18);
        if (part.access) {
            EXPECT_TRUE(in_gpr(*part.access));
            EXPECT_EQ(part.access->first, 0U);
            EXPECT_FALSE(part.shared);
        }
        if (part.shared) {
            EXPECT_TRUE(in_gpr(*part.shared));
            EXPECT_LT(part.shared->last, part.bank_size);
        }
        // With one bank every GPR byte is reached whatever is selected.
        EXPECT_TRUE(part.banks > 1 || part.family == Family::Pic18 || part.shared);
    }
}

}  // namespace
}  // namespace tardimancer::listing
