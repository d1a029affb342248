// Assembles generated listings with gpasm and runs them in gpsim: the cycles between the two
// marks must be exactly the count the listing was asked for.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "listing/header_clock.h"
#include "tests/support/string_memo.h"
#include "request/memo_request.h"
#include "solver/busy_host.h"
#include "solver/search_context.h"
#include "tests/proof/pic_sim.h"
#include "tests/proof/with_toolchain.h"

namespace tardimancer::proof {
namespace {

// ---- The harness itself, on code whose cost is known from the instruction set.

struct KnownCost {
    const char* name;
    Program program;
    std::int64_t cycles;
    friend void PrintTo(const KnownCost& c, std::ostream* os) { *os << c.name; }
};

class HarnessCounts : public WithToolchain<KnownCost> {};

// A call and its return take 2 cycles each; so the measurement of `call DEMORA` is the call,
// the routine and the return, as the listing counts them.
TEST_P(HarnessCounts, CodeOfKnownCost) {
    ExpectCycles(GetParam().program, GetParam().cycles);
}

INSTANTIATE_TEST_SUITE_P(
    Proof, HarnessCounts,
    ::testing::Values(KnownCost{"Nop", {"        nop\r\n", ""}, 1},
                      KnownCost{"GotoNext", {"        goto    $+1\r\n", ""}, 2},
                      KnownCost{"CallReturn", {"        call    Sub\r\n", "Sub     return\r\n"}, 4},
                      KnownCost{"Mixed",
                                {"        nop\r\n        goto    $+1\r\n        call    Sub\r\n",
                                 "Sub     nop\r\n        return\r\n"},
                                8}),
    [](const auto& tested) { return std::string(tested.param.name); });

struct BadProgram {
    const char* name;
    Program program;
    const char* failure;  // part of the reason the harness must give
    friend void PrintTo(const BadProgram& p, std::ostream* os) { *os << p.name; }
};

class HarnessRefuses : public WithToolchain<BadProgram> {};

TEST_P(HarnessRefuses, WithoutACount) {
    const Measurement m = Measure(GetParam().program, 200);
    EXPECT_FALSE(m.cycles) << Describe(m);
    EXPECT_NE(m.failure.find(GetParam().failure), std::string::npos) << Describe(m);
}

INSTANTIATE_TEST_SUITE_P(
    Proof, HarnessRefuses,
    ::testing::Values(
        BadProgram{"UndefinedLabel", {"        call    Nowhere\r\n", ""}, "Error[113]"},
        BadProgram{"LiteralCut", {"        movlw   .300\r\n", ""}, "Warning[202]"},
        BadProgram{
            "EndlessLoop", {"        nop\r\nForever goto    Forever\r\n", ""}, "cycle limit"}),
    [](const auto& tested) { return std::string(tested.param.name); });

// ---- The listings.

// The shapes begin at 12 (one loop), 2046 (two) and 521,256 (three).
const char* ShapeName(std::int32_t cycles) {
    if (cycles < 12) {
        return "NoLoop";
    }
    if (cycles <= 2045) {
        return "OneLoop";
    }
    return cycles <= 521255 ? "TwoLoops" : "ThreeLoops";
}

// The boundaries of every shape and the counts whose constants are worked out by hand, then
// three counts drawn at random from each shape. mt19937's sequence is fixed by the standard and
// the mapping onto a range is done here, so every platform draws the same counts. The three-loop
// draws stay below 30 million cycles to keep the simulation short.
std::vector<std::int32_t> Counts() {
    std::vector<std::int32_t> counts = {1,      2,      5,       11,       12,       13,   1028,
                                        1029,   2000,   2045,    2046,     2061,     2089, 452956,
                                        521255, 521256, 1000000, 10000000, 123456789};
    struct Range {
        std::uint32_t first, last;
    };
    std::mt19937 draw(20260321u);
    for (const Range r :
         {Range{1, 11}, Range{12, 2045}, Range{2046, 521255}, Range{521256, 30000000}}) {
        for (int n = 0; n < 3;) {
            const auto count = static_cast<std::int32_t>(r.first + draw() % (r.last - r.first + 1));
            if (std::find(counts.begin(), counts.end(), count) == counts.end()) {
                counts.push_back(count);
                ++n;
            }
        }
    }
    return counts;
}

std::string Listing(std::int32_t cycles) {
    tardimancer::testing::StringMemo memo;
    solver::NoWindowHost host;
    const listing::HeaderClock clock{[] { return listing::CivilTime{1999, 3, 7, 14, 5, 9}; }, {}};
    if (!request::AnswerInMemo(cycles, {memo, host}, clock)) {
        return "";
    }
    return memo.Text();
}

// What the user pastes into a source file: everything up to the rule line that closes the code,
// before the requirements block. The header lines are comments, so they go in too.
std::optional<std::string> CodePart(const std::string& listing) {
    const auto requirements = listing.find("\r\nRequerimientos");
    if (requirements == std::string::npos) {
        return std::nullopt;
    }
    const auto rule = listing.rfind("\r\n;---", requirements);
    const auto rule_end = rule == std::string::npos ? rule : listing.find("\r\n", rule + 2);
    if (rule_end == std::string::npos) {
        return std::nullopt;
    }
    return listing.substr(0, rule_end + 2);
}

class ListingTakesItsCount : public WithToolchain<std::int32_t> {};

// Below 12 cycles the listing is straight-line code timed in place; above, it is the routine
// DEMORA, timed through `call DEMORA` as its usage example shows.
TEST_P(ListingTakesItsCount, InTheSimulator) {
    const std::int32_t cycles = GetParam();
    const std::string listing = Listing(cycles);
    const auto code = CodePart(listing);
    ASSERT_TRUE(code) << "no code part in the listing for " << cycles << ":\n" << listing;

    const Program program =
        cycles < 12 ? Program{*code, ""} : Program{"        call    DEMORA\r\n", *code};
    ExpectCycles(program, cycles);
}

INSTANTIATE_TEST_SUITE_P(Proof, ListingTakesItsCount, ::testing::ValuesIn(Counts()),
                         [](const auto& tested) {
                             return std::string(ShapeName(tested.param)) + "_" +
                                    std::to_string(tested.param);
                         });

}  // namespace
}  // namespace tardimancer::proof
