// --compact and --delay-w through the request: each delay of a file run by the tests' own
// interpreter (which knows the instructions, not the writer) takes its count, at the edges of
// every tier of the shared loop and inside them, on every family; a W-count routine takes
// exactly W units for the edges of W; the sizes the forms promise; and the input they refuse.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "listing/family.h"
#include "request/request.h"
#include "tests/support/fixed_host.h"
#include "tests/support/pic_interpreter.h"

namespace tardimancer::request {
namespace {

using listing::Family;

Result RunArgs(std::vector<std::string> words) {
    const Host host = tardimancer::testing::FixedEpochHost();
    const std::vector<std::string_view> args(words.begin(), words.end());
    return Run(args, host);
}

std::string Written(std::vector<std::string> words) {
    const Result r = RunArgs(std::move(words));
    EXPECT_EQ(r.status, kExitListing) << r.error;
    return r.output;
}

// Worked by hand from the loop: short 15 + r + 5 L (r 0..4, L 1..256), long 10 + r + 5 L +
// 1281 (H - 1) (r 0..5, H 1..256); below 15 and above 327950 the delay is a routine of its own.
constexpr std::int32_t kTierEdges[] = {
    4,      14,                // below the loop: routines of their own
    15,     19,                // long, H = 1, below the short tier
    20,     21,  24,   25,     // short: L = 1 at every step, then L = 2
    777,    1298, 1299,        // short inside and at its end (L = 256, r = 4)
    1300,   2575, 2576, 2577,  // long: 2576 is L = 256 with the sixth step, H = 2
    100001, 327949, 327950,    // long inside and at its end
    327951, 1000000,           // above: routines of their own
};

class CompactFile : public ::testing::TestWithParam<Family> {};

TEST_P(CompactFile, EveryDelayTakesItsCountInTheInterpreter) {
    const Family family = GetParam();
    std::vector<std::string> words{"--include", "--compact", "--family",
                                   std::string(listing::FactsOf(family).name)};
    for (const std::int32_t cycles : kTierEdges) {
        words.push_back("--delay");
        words.push_back("T" + std::to_string(cycles) + "=" + std::to_string(cycles) + "cycles");
    }
    const auto routines = testing::ListedRoutines(Written(words));
    const testing::PicProgram program(testing::AllCode(routines), family);
    for (const std::int32_t cycles : kTierEdges) {
        const auto run = program.Call("T" + std::to_string(cycles));
        EXPECT_TRUE(run.returned) << cycles;
        EXPECT_EQ(run.cycles, cycles);
    }
}

TEST_P(CompactFile, AWCountRoutineTakesExactlyWUnits) {
    const Family family = GetParam();
    // The shortest unit (no body), one loop, two loops, and the same with nop for clrwdt.
    const std::vector<std::string> words{"--module",       "--delay-w",
                                         "W10=10cycles",   "--delay-w",
                                         "Wms=1ms",        "--delay-w",
                                         "Wlong=3ms",      "--clock",
                                         "20MHz",          "--family",
                                         std::string(listing::FactsOf(family).name)};
    for (const bool nop : {false, true}) {
        std::vector<std::string> args = words;
        if (nop) {
            args.push_back("--no-clrwdt");
        }
        if (family == Family::Baseline) {
            args[0] = "--include";
        }
        const auto routines = testing::ListedRoutines(Written(args));
        const testing::PicProgram program(testing::AllCode(routines), family);
        for (const auto& [name, unit] :
             {std::pair{"W10", 10}, std::pair{"Wms", 5000}, std::pair{"Wlong", 15000}}) {
            for (const int w : {1, 2, 3, 100, 255, 0}) {
                SCOPED_TRACE(std::string(name) + " W=" + std::to_string(w));
                const auto run = program.CallWithW(name, w);
                EXPECT_TRUE(run.returned);
                EXPECT_EQ(run.cycles, std::int64_t{unit} * (w == 0 ? 256 : w));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Families, CompactFile,
                         ::testing::Values(Family::Midrange, Family::Enhanced, Family::Baseline,
                                           Family::Pic18),
                         [](const auto& tested) {
                             return std::string(listing::FactsOf(tested.param).name);
                         });

// The instructions of the file's code, the assembler's guards left out: its program words.
std::size_t CodeWords(const std::string& text) {
    std::size_t words = 0;
    for (const auto& routine : testing::ListedRoutines(text)) {
        for (const std::string& line : routine.code) {
            std::istringstream fields(line.substr(0, line.find(';')));
            std::string word;
            if (!line.empty() && line.front() != ' ') {
                fields >> word;  // the label
            }
            if (fields >> word && word != "if" && word != "error" && word != "endif") {
                ++words;
            }
        }
    }
    return words;
}

// The notes of a delay run by the loop state its own words; the loop states 18.
TEST(CompactFileSize, StatesTheWordsItTakes) {
    const std::string text = Written({"--include", "--compact", "--delay", "Tshort=100cycles",
                                      "--delay", "Tlong=100000cycles"});
    EXPECT_NE(text.find("; - 2 palabras propias\r\n"), std::string::npos);
    EXPECT_NE(text.find("; - 4 palabras propias\r\n"), std::string::npos);
    EXPECT_NE(text.find("; - El lazo: 18 palabras, 2 registros\r\n"), std::string::npos);
    EXPECT_EQ(CodeWords(text), 2U + 4U + 18U);
}

TEST(CompactFileSize, StatesTheContractAndSizeOfAWCountRoutine) {
    const std::string text = Written({"--include", "--delay-w", "Wms=1ms", "--clock", "4MHz"});
    EXPECT_NE(text.find("exactamente n x 1000 ciclos, para todo n de 1 a 256 (W = 0: 256)"),
              std::string::npos);
    EXPECT_NE(text.find("; - " + std::to_string(CodeWords(text)) + " palabras, 2 registros\r\n"),
              std::string::npos)
        << text;
}

// 1 ms at 3.579545 MHz is 894.88625 cycles: 895 a unit, 0.11375 too many, 29.12 over 256.
TEST(CompactFileSize, StatesTheErrorOfAUnitThatIsNoWholeCount) {
    const std::vector<std::string> words{"--include", "--delay-w", "Wms=1ms", "--clock",
                                         "3.579545MHz"};
    const std::string text = Written(words);
    EXPECT_NE(text.find("; Cuenta: 895 ciclos (redondeada al mas cercano desde 894.88625)\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("; Error en 256 unidades: 29.12 ciclos\r\n"), std::string::npos);
    std::vector<std::string> english = words;
    english.insert(english.end(), {"--lang", "en"});
    EXPECT_NE(Written(english).find("; Error over 256 units: 29.12 cycles\r\n"),
              std::string::npos);
}

// Without the new options nothing changes: the same delays, with and without --compact, agree
// on every routine the loop does not serve.
TEST(CompactFileSize, LeavesTheRoutinesTheLoopDoesNotServeAsTheyAre) {
    const std::vector<std::string> delays{"--include", "--part", "16f877a", "--delay",
                                          "Tiny=7cycles", "--delay", "Huge=5000000cycles"};
    std::vector<std::string> compact = delays;
    compact.push_back("--compact");
    EXPECT_EQ(Written(compact), Written(delays));
}

TEST(CompactOptions, RefuseWhatTheyCannotServe) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--compact", "--delay", "7cycles"}, "--compact goes with --include or --module"},
        {{"--compact", "--cycles", "700"}, "--compact goes with --include or --module"},
        {{"--delay-w", "W=1ms", "--clock", "4MHz"}, "--delay-w goes with --include or --module"},
        {{"--include", "--delay-w", "W=1ms"},
         "--delay-w 'W=1ms' needs --clock (only a unit in cycles goes without)"},
        {{"--include", "--delay-w", "1ms", "--clock", "4MHz"},
         "--delay-w '1ms' needs a name: NAME=UNIT, like Wms=1ms"},
        {{"--include", "--delay-w", "W=0ms", "--clock", "4MHz"},
         "--delay-w 'W=0ms' is a unit of 0; the shortest unit is 10cycles"},
        {{"--include", "--delay-w", "W=0cycles"},
         "--delay-w 'W=0cycles' is a unit of 0; the shortest unit is 10cycles"},
        {{"--include", "--delay-w", "W=2us", "--clock", "4MHz"},
         "--delay-w 'W=2us' comes to 2 cycles a unit, shorter than the loop: the shortest unit "
         "is 10cycles"},
        {{"--include", "--delay-w", "W=9cycles"},
         "--delay-w 'W=9cycles' comes to 9 cycles a unit, shorter than the loop: the shortest "
         "unit is 10cycles"},
        {{"--include", "--delay-w", "W=8388608cycles"},
         "--delay-w 'W=8388608cycles' comes to 8388608 cycles a unit; 256 units must stay "
         "within 2147483647 cycles, so a unit is at most 8388607cycles"},
        {{"--include", "--delay-w", "W=1ms", "--clock", "4MHz", "--cycles", "5"},
         "--delay-w goes without --cycles, --mhz and --ms"},
        {{"--include", "--compact", "--delay", "VakoM_Lazo=100cycles"},
         "--delay 'VakoM_Lazo=100cycles': two delays of one file, or a delay and a register, use "
         "the label VakoM_Lazo: give each delay its own name"},
    };
    for (const auto& c : cases) {
        const Result r = RunArgs(c.args);
        EXPECT_EQ(r.status, kExitBadInput) << r.error;
        EXPECT_EQ(r.output, "");
        EXPECT_EQ(r.error, "tardimancer-cli: " + c.message + "\n");
    }
}

// --verify proves a W-count routine with W = 1, 2, 3, 255 and 0, each its own call.
TEST(CompactOptions, PlanTheProofOfEveryW) {
    const Result r =
        RunArgs({"--include", "--delay-w", "Wms=1ms", "--clock", "4MHz", "--verify"});
    ASSERT_TRUE(r.verify.has_value()) << r.error;
    std::vector<std::pair<int, std::int32_t>> calls;
    for (const VerifyRoutine& routine : r.verify->routines) {
        EXPECT_EQ(routine.name, "Wms");
        calls.emplace_back(routine.w_load.value_or(-1), routine.cycles);
    }
    const std::vector<std::pair<int, std::int32_t>> expected{
        {1, 1000}, {2, 2000}, {3, 3000}, {255, 255000}, {0, 256000}};
    EXPECT_EQ(calls, expected);
}

// Where the banks of a long proof run on a twin of cut loops, the twin's counts stand one for
// one beside the plan's routines, a W-count routine's once for each W: its own loop keeps its
// counts (1 ms a unit, 4 MHz), a delay's loops are cut.
TEST(CompactOptions, TwinCountsStandBesideEveryW) {
    const Result r = RunArgs({"--include", "--family", "enhanced", "--delay-w", "Wms=1ms",
                              "--delay", "Long=2s", "--clock", "4MHz", "--verify"});
    ASSERT_TRUE(r.verify.has_value()) << r.error;
    ASSERT_TRUE(r.verify->short_twin.has_value());
    const std::vector<std::int32_t>& twin = r.verify->short_twin->cycles;
    ASSERT_EQ(twin.size(), r.verify->routines.size());
    // The file holds the delays first, then the W-count routines.
    EXPECT_LT(twin.front(), 2000000);
    EXPECT_EQ(std::vector<std::int32_t>(twin.begin() + 1, twin.end()),
              (std::vector<std::int32_t>{1000, 2000, 3000, 255000, 256000}));
}

}  // namespace
}  // namespace tardimancer::request
