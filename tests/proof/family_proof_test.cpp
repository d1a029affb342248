// Each family's routines on a part of that family: every boundary between shapes and counts
// inside each shape, as include files; the memo's straight-line code in place; four and five
// loops; and counts that only --any-count reaches.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/proof/delay_files.h"
#include "tests/proof/with_toolchain.h"

namespace tardimancer::proof {
namespace {

using listing::DelayRequest;
using listing::Family;
using listing::FileOptions;

constexpr Family kFamilies[] = {Family::Baseline, Family::Midrange, Family::Enhanced,
                                Family::Pic18};

struct FamilyRun {
    Family family;
    DelayRequest delay;
    friend void PrintTo(const FamilyRun& r, std::ostream* os) {
        *os << listing::FactsOf(r.family).name << " " << r.delay.cycles;
    }
};

std::string RunName(const FamilyRun& r) {
    return std::string(listing::FactsOf(r.family).name) + "_" + std::to_string(r.delay.cycles);
}

FileOptions IncludeFor(Family family) {
    FileOptions options;
    options.family = family;
    options.include_form = true;
    return options;
}

// The routine shapes start at 4 (a called filler), 12 (one loop), 2046 (two) and 521,256
// (three); 1029 has one cycle of inner filler, 2061 a loop of 256 passes.
std::vector<FamilyRun> ShapeRuns() {
    std::vector<FamilyRun> runs;
    for (const Family family : kFamilies) {
        for (const std::int32_t cycles :
             {4, 7, 11, 12, 1029, 2045, 2046, 2061, 100000, 521255, 521256, 3000000}) {
            runs.push_back({family, Solved("DEMORA", cycles)});
        }
        // Four and five loops as the writer extends the pattern, worked by hand from the
        // equation: ((6*4 + 4)*3 + 4)*256 + 4 = 22532, *2 + 1 + 5 = 45070; and
        // ((((4*2 + 4)*3 + 4)*2 + 4)*2 + 4)*3 + 3 + 5 = 524.
        runs.push_back({family, {"DEMORA", 45070, {{2, 256, 3, 4}, 6, 1}, {}}});
        runs.push_back({family, {"DEMORA", 524, {{3, 2, 2, 3, 2}, 4, 3}, {}}});
    }
    return runs;
}

class FamilyRoutines : public WithToolchain<FamilyRun> {};

TEST_P(FamilyRoutines, TakeTheirCountsOnAPartOfTheFamily) {
    const FamilyRun& run = GetParam();
    ASSERT_TRUE(run.delay.cycles < 12 || !run.delay.shape.counts.empty()) << "no shape";
    const std::string text = FileText({&run.delay, 1}, IncludeFor(run.family));
    ExpectCycles(CallFromInclude(text, "DEMORA", PartOf(run.family), run.family), run.delay.cycles);
}

INSTANTIATE_TEST_SUITE_P(Proof, FamilyRoutines, ::testing::ValuesIn(ShapeRuns()),
                         [](const auto& tested) { return RunName(tested.param); });

// The memo's code below 12 cycles is straight-line code timed in place, in each family's
// jump; the code part ends at the rule line before the requirements.
std::vector<FamilyRun> InPlaceRuns() {
    std::vector<FamilyRun> runs;
    for (const Family family : kFamilies) {
        for (const std::int32_t cycles : {1, 2, 11}) {
            runs.push_back({family, Solved("DEMORA", cycles)});
        }
    }
    return runs;
}

class FamilyStraightLine : public WithToolchain<FamilyRun> {};

TEST_P(FamilyStraightLine, TakesItsCountInPlace) {
    const FamilyRun& run = GetParam();
    FileOptions options;
    options.family = run.family;
    const std::string memo = FileText({&run.delay, 1}, options);
    const std::string rule = "\r\n;-------------------------------------------------------------";
    const auto code_end = memo.find(rule, memo.find("Descripcion") + rule.size());
    ASSERT_NE(code_end, std::string::npos) << memo;
    Program program(memo.substr(0, code_end + 2), "");
    program.part = PartOf(run.family);
    ExpectCycles(program, run.delay.cycles);
}

INSTANTIATE_TEST_SUITE_P(Proof, FamilyStraightLine, ::testing::ValuesIn(InPlaceRuns()),
                         [](const auto& tested) { return RunName(tested.param); });

// 60,937,860 is the first count the three-loop search refuses; --any-count makes it four
// loops. About 1.2 s of simulation each.
std::vector<FamilyRun> AnyCountRuns() {
    std::vector<FamilyRun> runs;
    for (const Family family : kFamilies) {
        runs.push_back({family, Solved("DEMORA", 60937860, true)});
    }
    return runs;
}

class AnyCountRoutines : public WithToolchain<FamilyRun> {};

TEST_P(AnyCountRoutines, TakeCountsTheThreeLoopSearchRefuses) {
    const FamilyRun& run = GetParam();
    ASSERT_EQ(run.delay.shape.counts.size(), 4U) << "not a four-loop routine";
    const std::string text = FileText({&run.delay, 1}, IncludeFor(run.family));
    ExpectCycles(CallFromInclude(text, "DEMORA", PartOf(run.family), run.family), run.delay.cycles);
}

INSTANTIATE_TEST_SUITE_P(Proof, AnyCountRoutines, ::testing::ValuesIn(AnyCountRuns()),
                         [](const auto& tested) { return RunName(tested.param); });

}  // namespace
}  // namespace tardimancer::proof
