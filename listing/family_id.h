#pragma once

#include <array>
#include <cstddef>
#include <utility>

namespace tardimancer::listing {

// The 8-bit PIC cores a routine can be written for. The counts of a routine are the same on
// every family; only the jump, the return, the operands and the notes differ.
enum class Family {
    Midrange,
    Enhanced,
    Baseline,
    Pic18,
    Count  // not a family: how many there are, for the tables below
};

inline constexpr std::size_t kFamilyCount = static_cast<std::size_t>(Family::Count);

// A table with a row for each family, indexed by the family. Each row names its family, so a
// family added to the enumeration without its row, or a row out of the enumeration's order,
// does not compile.
template <typename Row, std::size_t N>
consteval std::array<Row, kFamilyCount> FamilyTable(const std::pair<Family, Row> (&rows)[N]) {
    static_assert(N == kFamilyCount, "every family needs its row");
    std::array<Row, kFamilyCount> table{};
    for (std::size_t i = 0; i < N; ++i) {
        if (rows[i].first != static_cast<Family>(i)) {
            throw "the rows stand in the order of the enumeration";
        }
        table[i] = rows[i].second;
    }
    return table;
}

}  // namespace tardimancer::listing
