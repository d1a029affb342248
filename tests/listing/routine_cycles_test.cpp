// The routines the writer gives, run instruction by instruction in the tests' interpreter:
// every family, no loop to five, in the memo's text and as include files, take the counts
// worked by hand from the cycle equation. And the interpreter itself on code written here.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "listing/listing_file.h"
#include "listing_text.h"
#include "tests/support/pic_interpreter.h"

namespace tardimancer::listing {
namespace {

using tardimancer::testing::AllCode;
using tardimancer::testing::ListedRoutines;
using tardimancer::testing::PicProgram;

constexpr Family kFamilies[] = {Family::Midrange, Family::Enhanced, Family::Baseline,
                                Family::Pic18};

struct Worked {
    std::int32_t cycles;
    RoutineShape shape;
};

// Each count worked from ((inner*A + 4)*B + 4)... + extra + 5.
const Worked kWorked[] = {
    {12, {{1}, 7, 0}},                      // 7*1 + 0 + 5
    {1005, {{200}, 5, 0}},                  // one clrwdt of inner filler
    {2000, {{249}, 8, 3}},                  // 8*249 + 3 + 5
    {2061, {{256}, 8, 8}},                  // 256 passes: the counter loaded with 0
    {2089, {{4, 129}, 4, 4}},               // (4*129 + 4)*4 + 4 + 5
    {4445, {{10, 10, 10}, 4, 0}},           // ((4*10 + 4)*10 + 4)*10 + 5
    {123456789, {{242, 178, 159}, 18, 0}},  // ((18*159 + 4)*178 + 4)*242 + 5
    {45070, {{2, 256, 3, 4}, 6, 1}},        // ((6*4 + 4)*3 + 4)*256 + 4 = 22532; *2 + 1 + 5
    {524, {{3, 2, 2, 3, 2}, 4, 3}},         // ((((4*2 + 4)*3 + 4)*2 + 4)*2 + 4)*3 + 3 + 5
    // (((15*177 + 4)*194 + 4)*181 + 4)*23 + 5: 2659, 515850, 93368854, 2147483642. Too long
    // to run pass by pass; the interpreter's shortcut runs it.
    {2147483647, {{23, 181, 194, 177}, 15, 0}},
};

// `guarded`: the file also carries its notes, its page guards and nop in place of clrwdt.
std::string Text(const std::vector<DelayRequest>& delays, Family family, bool include,
                 bool guarded = false) {
    FileOptions options;
    options.family = family;
    options.include_form = include;
    options.safety_notes = guarded;
    options.clear_watchdog = !guarded;
    return ListingText(delays, options, testing::MarchSeventh1999());
}

// Tells apart a routine that ran to its return from code that ran past its end.
std::string Ran(const PicProgram::Run& run) {
    return std::to_string(run.cycles) + (run.returned ? " to the return" : " in place");
}

TEST(RoutineCycles, EveryShapeTakesItsCountOnEveryFamily) {
    for (const Family family : kFamilies) {
        for (const Worked& worked : kWorked) {
            for (const bool include : {false, true}) {
                SCOPED_TRACE(std::string(FactsOf(family).name) + " " +
                             std::to_string(worked.cycles) + (include ? " include" : " memo"));
                const auto routines = ListedRoutines(
                    Text({{"DEMORA", worked.cycles, worked.shape, {}}}, family, include));
                ASSERT_EQ(routines.size(), 1U);
                EXPECT_EQ(routines[0].described_cycles, worked.cycles);
                const PicProgram program(routines[0].code, family);
                EXPECT_EQ(Ran(program.Call("DEMORA")),
                          std::to_string(worked.cycles) + " to the return");
            }
        }
    }
}

// Below 12 cycles the memo has code in place and an include file a called filler.
TEST(RoutineCycles, ShortCountsInPlaceOrCalled) {
    for (const Family family : kFamilies) {
        SCOPED_TRACE(FactsOf(family).name);
        for (const std::int32_t cycles : {1, 2, 3, 5, 11}) {
            const auto memo =
                ListedRoutines(Text({{"DEMORA", cycles, {{}, 0, cycles}, {}}}, family, false));
            ASSERT_EQ(memo.size(), 1U);
            EXPECT_EQ(Ran(PicProgram(memo[0].code, family).InPlace()),
                      std::to_string(cycles) + " in place");
        }
        for (const std::int32_t cycles : {4, 5, 7, 11}) {
            const auto file =
                ListedRoutines(Text({{"Short", cycles, {{}, 0, cycles}, {}}}, family, true));
            ASSERT_EQ(file.size(), 1U);
            EXPECT_EQ(Ran(PicProgram(file[0].code, family).Call("Short")),
                      std::to_string(cycles) + " to the return");
        }
    }
}

// One include file is one program: each routine runs from its own label to its own return,
// whatever stands around it, page guards and nop for clrwdt included.
TEST(RoutineCycles, EveryRoutineOfAFileTakesItsOwnCount) {
    for (const Family family : kFamilies) {
        for (const bool guarded : {false, true}) {
            SCOPED_TRACE(std::string(FactsOf(family).name) + (guarded ? " guarded" : ""));
            const auto routines =
                ListedRoutines(Text({{"Wait1", 2089, {{4, 129}, 4, 4}, {}},
                                     {"Wait2", 7, {{}, 0, 7}, {}},
                                     {"Wait3", 45070, {{2, 256, 3, 4}, 6, 1}, {}}},
                                    family, true, guarded));
            ASSERT_EQ(routines.size(), 3U);
            const PicProgram file(AllCode(routines), family);
            EXPECT_EQ(file.Call("Wait1").cycles, 2089);
            EXPECT_EQ(file.Call("Wait2").cycles, 7);
            EXPECT_EQ(file.Call("Wait3").cycles, 45070);
        }
    }
}

// A loop of three passes: call 2, movlw 1, movwf 1, two passes of decfsz and jump (1 + 2),
// the last decfsz skipping (2), return 2: 14 cycles.
const std::vector<std::string> kThreePasses{
    "Wait    movlw     .3",   "        movwf     N", "Loop    decfsz    N, 1",
    "        goto      Loop", "        return",
};

TEST(Interpreter, CountsALoopWorkedByHand) {
    EXPECT_EQ(Ran(PicProgram(kThreePasses, Family::Midrange).Call("Wait")), "14 to the return");
    // .256 loads 0: 256 passes, 255 of them 3 cycles and the last 2.
    std::vector<std::string> full = kThreePasses;
    full[0] = "Wait    movlw     .256";
    EXPECT_EQ(PicProgram(full, Family::Midrange).Call("Wait").cycles, 2 + 2 + 255 * 3 + 2 + 2);
    // On pic18 goto is two words: the skip over it takes 3. bra keeps it at 2.
    EXPECT_EQ(PicProgram(kThreePasses, Family::Pic18).Call("Wait").cycles, 15);
    std::vector<std::string> bra = kThreePasses;
    bra[3] = "        bra       Loop";
    EXPECT_EQ(PicProgram(bra, Family::Pic18).Call("Wait").cycles, 14);
    // Code that runs past its end without a return.
    EXPECT_EQ(
        Ran(PicProgram({"        clrwdt", "L1      goto L2", "L2"}, Family::Baseline).InPlace()),
        "3 in place");
}

TEST(Interpreter, RunsEveryPassStepwiseAsAtOnce) {
    for (const Worked& worked : {kWorked[4], kWorked[5], kWorked[7], kWorked[8]}) {
        const auto routines = ListedRoutines(
            Text({{"DEMORA", worked.cycles, worked.shape, {}}}, Family::Pic18, true));
        ASSERT_EQ(routines.size(), 1U);
        PicProgram program(routines[0].code, Family::Pic18);
        program.SetStepwise(true);
        EXPECT_EQ(program.Call("DEMORA").cycles, worked.cycles);
    }
}

TEST(Interpreter, RefusesCodeThatWouldNotRunAsWritten) {
    const auto with = [](std::size_t line, std::string text) {
        std::vector<std::string> lines = kThreePasses;
        lines[line] = std::move(text);
        return lines;
    };
    const struct {
        const char* what;
        std::vector<std::string> lines;
        Family family;
    } unreadable[] = {
        {"baseline has no return", kThreePasses, Family::Baseline},
        {"bra is pic18's", with(3, "        bra       Loop"), Family::Midrange},
        {"a jump to no label", with(3, "        goto      Elsewhere"), Family::Midrange},
        {"a label twice", with(4, "Loop    return"), Family::Midrange},
        {"a literal beyond 8 bits", with(0, "Wait    movlw     .257"), Family::Midrange},
        {"no destination", with(2, "Loop    decfsz    N"), Family::Midrange},
    };
    for (const auto& c : unreadable) {
        EXPECT_THROW(PicProgram(c.lines, c.family), std::invalid_argument) << c.what;
    }
    const struct {
        const char* what;
        std::vector<std::string> lines;
    } faulty[] = {
        {"a counter never loaded", with(1, "        nop")},
        {"the count kept in W, so the loop never ends", with(2, "Loop    decfsz    N, 0")},
        {"the register reloaded inside the loop", with(2, "Loop    movwf     N")},
    };
    for (const auto& c : faulty) {
        EXPECT_THROW(PicProgram(c.lines, Family::Midrange).Call("Wait"), std::runtime_error)
            << c.what;
    }
}

}  // namespace
}  // namespace tardimancer::listing
