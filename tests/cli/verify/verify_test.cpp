// --verify through its library: the product's own files proved in the installed gputils and
// gpsim on every family and form, and texts made wrong on purpose (a cycle too many, a byte
// written beside the counters, a count that hangs on the bank, a routine that never returns)
// failed with the line that says what differed.

#include "cli/verify/verify.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "listing/part_table.h"
#include "request/request.h"
#include "request/verification.h"
#include "tests/support/fixed_host.h"

namespace tardimancer::verify {
namespace {

using Lines = std::vector<std::string>;

// The file a command line writes and the plan it hands to the verifier.
struct Written {
    request::VerifyPlan plan;
    std::string text;
};

Written Request(const std::vector<std::string>& words) {
    std::vector<std::string_view> args(words.begin(), words.end());
    args.push_back("--verify");
    const request::Host host = tardimancer::testing::FixedEpochHost();
    const request::Result result = request::Run(args, host);
    EXPECT_EQ(result.status, 0) << result.error;
    EXPECT_TRUE(result.verify.has_value());
    return {result.verify.value_or(request::VerifyPlan{}), result.output};
}

struct Proof {
    int status = -1;
    Lines lines;
};

// "gpsim 0.31" as "gpsim V", whatever the version.
std::string WithoutVersion(std::string line) {
    constexpr std::string_view kGpsim = "gpsim ";
    for (std::size_t at = line.find(kGpsim); at != std::string::npos;
         at = line.find(kGpsim, at + 1)) {
        const std::size_t start = at + kGpsim.size();
        const std::size_t end = line.find_first_not_of("0123456789.", start);
        if (end > start && std::isdigit(static_cast<unsigned char>(line[start])) != 0) {
            line.replace(start, end - start, "V");
        }
    }
    return line;
}

std::set<std::string> Entries(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Runs the verifier as the command line does, without progress, in a temporary folder of the
// test's own, which must be empty again afterwards; the current folder must not change. The
// version of gpsim in the lines reads V.
Proof Prove(const Written& written, const std::map<std::string, std::string>& environment = {}) {
    // One folder for each test, whose name may hold a '/' (a parameterised test's).
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '-');
    const std::filesystem::path tmpdir = std::filesystem::temp_directory_path() /
                                         ("verify_test-" + std::to_string(getpid()) + "-" + test);
    std::filesystem::create_directories(tmpdir);
    const std::set<std::string> here_before = Entries(".");
    std::ostringstream err;
    const int status = Verify(
        written.plan, written.text,
        [&](const char* name) -> const char* {
            if (const auto it = environment.find(name); it != environment.end()) {
                return it->second.c_str();
            }
            return std::string_view(name) == "TMPDIR" ? tmpdir.c_str() : std::getenv(name);
        },
        err, false);
    EXPECT_EQ(Entries(tmpdir), std::set<std::string>{}) << "scratch files left behind";
    EXPECT_EQ(Entries("."), here_before) << "files written beside the user's";
    std::filesystem::remove_all(tmpdir);

    Proof proof{status, {}};
    std::istringstream in(err.str());
    for (std::string line; std::getline(in, line);) {
        EXPECT_EQ(line.find('\r'), std::string::npos) << "a progress line without a terminal";
        proof.lines.push_back(WithoutVersion(line));
    }
    return proof;
}

// The file of a command line, proved: its status and its lines.
void ExpectProof(const std::vector<std::string>& words, int status, const Lines& lines) {
    SCOPED_TRACE(::testing::PrintToString(words));
    const Proof proof = Prove(Request(words));
    EXPECT_EQ(proof.status, status);
    EXPECT_EQ(proof.lines, lines);
}

// The first `from` in the text becomes `to`: the routine made wrong on purpose.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

struct GoodCase {
    const char* name;
    std::vector<std::string> words;
    Lines lines;
    friend void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }
};

const std::vector<std::string> kTwo{"--delay", "Short=7cycles", "--delay", "Loop=1000cycles"};

std::vector<std::string> Two(std::vector<std::string> more) {
    more.insert(more.begin(), kTwo.begin(), kTwo.end());
    return more;
}

// Each family's default part and counters (docs/command-line.md: PIC16F84 at 0x20, PIC16F1823
// at 0x70 in common RAM, PIC10F200 at 0x10, PIC18F452 at 0x00 in access RAM); 7 cycles are
// straight-line code in the listing and a routine of filler in an include file, 1000 cycles one
// loop, 521256 three.
const GoodCase kGoodCases[] = {
    {"MidrangeListing",
     Two({}),
     {"verify: Short (in place) took 7 cycles on PIC16F84 (gpsim V): exact; RAM written: none",
      "verify: Loop took 1000 cycles on PIC16F84 (gpsim V): exact; RAM written: 0x20, the "
      "same from both banks"}},
    {"MidrangeInclude",
     Two({"--include"}),
     {"verify: Short took 7 cycles on PIC16F84 (gpsim V): exact; RAM written: none",
      "verify: Loop took 1000 cycles on PIC16F84 (gpsim V): exact; RAM written: 0x20, the "
      "same from both banks"}},
    {"EnhancedListing",
     Two({"--family", "enhanced"}),
     {"verify: Short (in place) took 7 cycles on PIC16F1823 (gpsim V): exact; RAM written: "
      "none",
      "verify: Loop took 1000 cycles on PIC16F1823 (gpsim V): exact; RAM written: 0x70, the "
      "same from all 32 banks"}},
    {"EnhancedInclude",
     Two({"--family", "enhanced", "--include"}),
     {"verify: Short took 7 cycles on PIC16F1823 (gpsim V): exact; RAM written: none",
      "verify: Loop took 1000 cycles on PIC16F1823 (gpsim V): exact; RAM written: 0x70, the "
      "same from all 32 banks"}},
    {"BaselineListing",
     Two({"--family", "baseline"}),
     {"verify: Short (in place) took 7 cycles on PIC10F200 (gpsim V): exact; RAM written: "
      "none",
      "verify: Loop took 1000 cycles on PIC10F200 (gpsim V): exact; RAM written: 0x10"}},
    {"BaselineInclude",
     Two({"--family", "baseline", "--include"}),
     {"verify: Short took 7 cycles on PIC10F200 (gpsim V): exact; RAM written: none",
      "verify: Loop took 1000 cycles on PIC10F200 (gpsim V): exact; RAM written: 0x10"}},
    {"Pic18Listing",
     Two({"--family", "pic18"}),
     {"verify: Short (in place) took 7 cycles on PIC18F452 (gpsim V): exact; RAM written: "
      "none",
      "verify: Loop took 1000 cycles on PIC18F452 (gpsim V): exact; RAM written: 0x00, the "
      "same from all 16 banks"}},
    {"Pic18Include",
     Two({"--family", "pic18", "--include"}),
     {"verify: Short took 7 cycles on PIC18F452 (gpsim V): exact; RAM written: none",
      "verify: Loop took 1000 cycles on PIC18F452 (gpsim V): exact; RAM written: 0x00, the "
      "same from all 16 banks"}},
    // A module, linked beside the test program: gplink places its counters in the shared
    // RAM (on the PIC16F84 all of its RAM, from 0x0C). Baseline parts have no modules.
    {"MidrangeModule",
     Two({"--module"}),
     {"verify: Short took 7 cycles on PIC16F84 (gpsim V): exact; RAM written: none",
      "verify: Loop took 1000 cycles on PIC16F84 (gpsim V): exact; RAM written: 0x0C, the "
      "same from both banks"}},
    {"EnhancedModule",
     Two({"--module", "--family", "enhanced"}),
     {"verify: Short took 7 cycles on PIC16F1823 (gpsim V): exact; RAM written: none",
      "verify: Loop took 1000 cycles on PIC16F1823 (gpsim V): exact; RAM written: 0x70, the "
      "same from all 32 banks"}},
    {"Pic18Module",
     Two({"--module", "--family", "pic18"}),
     {"verify: Short took 7 cycles on PIC18F452 (gpsim V): exact; RAM written: none",
      "verify: Loop took 1000 cycles on PIC18F452 (gpsim V): exact; RAM written: 0x00, the "
      "same from all 16 banks"}},
    // The counters the user declares: the test program puts them at the family's place
    // (in a module's program, in the shared section there).
    {"ModuleCountersDeclaredByTheUser",
     {"--cycles", "600000", "--name", "Long", "--module", "--part", "16f877a", "--declare", "none"},
     {"verify: Long took 600000 cycles on PIC16F877A (gpsim V): exact; RAM written: "
      "0x7A-0x7C, the same from all 4 banks"}},
    {"IncludeCountersDeclaredByTheUser",
     {"--cycles", "521256", "--name", "Long", "--registers", "Outer,Mid,Inner", "--include",
      "--declare", "none"},
     {"verify: Long took 521256 cycles on PIC16F84 (gpsim V): exact; RAM written: "
      "0x20-0x22, the same from both banks"}},
    // gpsim 0.31 has no PIC16F84A: the PIC16F84, of the same core and RAM, stands in.
    {"StandIn",
     {"--cycles", "1000", "--part", "16f84a", "--include"},
     {"verify: DEMORA took 1000 cycles on PIC16F84 standing in for PIC16F84A (gpsim V): exact; "
      "RAM written: 0x4F, the same from both banks"}},
    // A time is named as it was given; 1 ms at 4 MHz is 1000 cycles of 1 us.
    {"TimeGiven",
     {"--clock", "4MHz", "--delay", "Wait1ms=1ms", "--include"},
     {"verify: Wait1ms (1 ms at 4 MHz) took 1000 cycles on PIC16F84 (gpsim V): exact; RAM "
      "written: 0x20, the same from both banks"}},
    {"TimeGivenAsTheWindowTakesIt",
     {"--mhz", "4", "--ms", "1"},
     {"verify: DEMORA (1 ms at 4 MHz) took 1000 cycles on PIC16F84 (gpsim V): exact; RAM "
      "written: 0x20, the same from both banks"}},
    {"OneCycle",
     {"--cycles", "1"},
     {"verify: DEMORA (in place) took 1 cycle on PIC16F84 (gpsim V): exact; RAM written: none"}},
    {"PlainCycles",
     {"--cycles", "521256"},
     {"verify: DEMORA took 521256 cycles on PIC16F84 (gpsim V): exact; RAM written: "
      "0x20-0x22, the same from both banks"}},
};

class GoodFiles : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodFiles, AreProved) {
    ExpectProof(GetParam().words, request::kExitListing, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Verify, GoodFiles, ::testing::ValuesIn(kGoodCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

struct WrongCase {
    const char* name;
    std::function<std::string(std::string)> spoil;
    Lines lines;
};

// The 1000-cycle routine of an include file on the PIC16F84, spoilt; a routine after it must
// still be proved whatever happened to the first.
TEST(Verify, FailsARoutineThatIsWrong) {
    const Written good =
        Request({"--delay", "Loop=1000cycles", "--delay", "Next=20cycles", "--include"});
    const std::string next_line =
        "verify: Next took 20 cycles on PIC16F84 (gpsim V): exact; RAM written: 0x20, the same "
        "from both banks";
    const WrongCase cases[] = {
        {"OneCycleMore",
         [](std::string t) {
             return Replaced(t, "        return", "        nop\r\n        return");
         },
         {"verify: Loop took 1001 cycles on PIC16F84 (gpsim V): 1 more than the 1000 asked; RAM "
          "written: 0x20, the same from both banks",
          next_line}},
        {"OneCycleFewer",
         [](std::string t) { return Replaced(t, "Loop_L2 clrwdt", "Loop_L2"); },
         {"verify: Loop took 999 cycles on PIC16F84 (gpsim V): 1 fewer than the 1000 asked; RAM "
          "written: 0x20, the same from both banks",
          next_line}},
        {"WritesBesideItsCounters",
         [](std::string t) { return Replaced(t, "Loop_L2 clrwdt", "Loop_L2 movwf 0x30"); },
         {"verify: Loop took 1000 cycles on PIC16F84 (gpsim V): exact; RAM written: 0x20, 0x30, "
          "the same from both banks; beside its counters: 0x30",
          next_line}},
        // btfsc skips the 2-cycle goto in bank 0 (2 cycles) and not in bank 1 (1 + 2).
        {"TakesLongerInBank1",
         [](std::string t) {
             return Replaced(
                 t, "        return",
                 "        btfsc   STATUS, RP0\r\n        goto    $+1\r\n        return");
         },
         {"verify: Loop took 1002 cycles from bank 0, 1003 from bank 1 on PIC16F84 (gpsim V): not "
          "the 1000 asked from every bank; RAM written: 0x20, the same from both banks",
          next_line}},
        // The caller's state, changed in place of a one-cycle filler: each call starts from the
        // state of reset (STATUS 0x18), its bank selected.
        {"LeavesBank1Selected",
         [](std::string t) { return Replaced(t, "Loop_L2 clrwdt", "Loop_L2 bsf STATUS, RP0"); },
         {"verify: Loop took 1000 cycles on PIC16F84 (gpsim V): exact; RAM written: 0x20, the "
          "same from both banks; changed from bank 0: STATUS 0x18 to 0x38",
          next_line}},
        {"SetsTheZeroFlag",
         [](std::string t) { return Replaced(t, "Loop_L2 clrwdt", "Loop_L2 clrf 0x20"); },
         {"verify: Loop took 1000 cycles on PIC16F84 (gpsim V): exact; RAM written: 0x20, the "
          "same from both banks; changed from bank 0: STATUS 0x18 to 0x1C; changed from bank 1: "
          "STATUS 0x38 to 0x3C",
          next_line}},
        {"EnablesInterrupts",
         [](std::string t) { return Replaced(t, "Loop_L2 clrwdt", "Loop_L2 bsf INTCON, GIE"); },
         {"verify: Loop took 1000 cycles on PIC16F84 (gpsim V): exact; RAM written: 0x20, the "
          "same from both banks; changed from banks 0-1: INTCON 0x00 to 0x80",
          next_line}},
        {"SelectsAnotherPage",
         [](std::string t) { return Replaced(t, "Loop_L2 clrwdt", "Loop_L2 bsf PCLATH, 3"); },
         {"verify: Loop took 1000 cycles on PIC16F84 (gpsim V): exact; RAM written: 0x20, the "
          "same from both banks; changed from banks 0-1: PCLATH 0x00 to 0x08",
          next_line}},
        {"MovesThePointer",
         [](std::string t) { return Replaced(t, "Loop_L2 clrwdt", "Loop_L2 incf FSR, f"); },
         {"verify: Loop took 1000 cycles on PIC16F84 (gpsim V): exact; RAM written: 0x20, the "
          "same from both banks; changed from banks 0-1: FSR 0x00 to 0x01",
          next_line}},
        // Stopped at its count plus 1000 and 1%.
        {"NeverReturns",
         [](std::string t) { return Replaced(t, "        return", "        goto    $"); },
         {"verify: Loop did not return within 2010 cycles (1000 asked) on PIC16F84 (gpsim V) "
          "from bank 0: stopped",
          next_line}},
    };
    for (const WrongCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Proof proof = Prove({good.plan, c.spoil(good.text)});
        EXPECT_EQ(proof.status, request::kExitVerifyFailed);
        EXPECT_EQ(proof.lines, c.lines);
    }
}

// The kept registers of the other families, by the names of their headers: the one-cycle
// filler of 7 cycles of straight-line code (run once, where it stands) made into an
// instruction that changes one.
TEST(Verify, FailsAChangedStateOnEveryFamily) {
    const struct {
        const char* family;
        const char* instead;
        std::string line;
    } cases[] = {
        {"pic18", "incf FSR2L, f, 0",
         "verify: DEMORA (in place) took 7 cycles on PIC18F452 (gpsim V): exact; RAM written: "
         "none; changed: FSR2L 0x01 to 0x02"},
        {"enhanced", "bsf PCLATH, 4",
         "verify: DEMORA (in place) took 7 cycles on PIC16F1823 (gpsim V): exact; RAM written: "
         "none; changed: PCLATH 0x00 to 0x10"},
        {"enhanced", "movlb 3",
         "verify: DEMORA (in place) took 7 cycles on PIC16F1823 (gpsim V): exact; RAM written: "
         "none; changed: BSR 0x00 to 0x03"},
        {"baseline", "incf FSR, f",
         "verify: DEMORA (in place) took 7 cycles on PIC10F200 (gpsim V): exact; RAM written: "
         "none; changed: FSR 0xE0 to 0xE1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instead);
        const Written good = Request({"--cycles", "7", "--family", c.family});
        const Proof proof = Prove({good.plan, Replaced(good.text, "VakoL4  clrwdt",
                                                       std::string("VakoL4  ") + c.instead)});
        EXPECT_EQ(proof.status, request::kExitVerifyFailed);
        EXPECT_EQ(proof.lines, Lines{c.line});
    }
}

// Calls from 32 banks of 1,700,000 cycles each are long: the text runs from bank 0 and its
// short twin (the loops cut to 2 passes) from every bank. A routine that hangs on the bank
// still fails there, whose writer put its fault in the twin as well; a text that differs from
// its twin beyond the counts loaded is not proved by it.
TEST(Verify, ProvesTheBanksOnAShortTwin) {
    const Written good =
        Request({"--delay", "Loop=1700000cycles", "--include", "--family", "enhanced"});
    ASSERT_TRUE(good.plan.short_twin.has_value());
    const Proof proved = Prove(good);
    EXPECT_EQ(proved.status, request::kExitListing);
    EXPECT_EQ(proved.lines,
              Lines{"verify: Loop took 1700000 cycles on PIC16F1823 (gpsim V): exact; RAM "
                    "written: 0x70-0x72, the same from all 32 banks"});

    // btfsc skips the 2-cycle jump from even banks (2 cycles) and not from odd ones (1 + 2).
    const auto spoil = [](std::string t) {
        return Replaced(t, "        return",
                        "        btfsc   BSR, 0\r\n        goto    $+1\r\n        return");
    };
    Written banked = good;
    banked.text = spoil(banked.text);
    banked.plan.short_twin->text = spoil(banked.plan.short_twin->text);
    const Proof proof = Prove(banked);
    EXPECT_EQ(proof.status, request::kExitVerifyFailed);
    ASSERT_EQ(proof.lines.size(), 1U);
    EXPECT_TRUE(proof.lines[0].starts_with(
        "verify: Loop took 1700002 cycles on PIC16F1823 (gpsim V): 2 more than the 1700000 "
        "asked; with its loops cut to at most 2 passes it took "))
        << proof.lines[0];
    EXPECT_NE(proof.lines[0].find(" from bank 0, "), std::string::npos) << proof.lines[0];
    EXPECT_TRUE(proof.lines[0].ends_with(
        " from bank 31, not the same from every bank; RAM written: 0x70-0x72, the same from "
        "all 32 banks"))
        << proof.lines[0];

    // The line of the return, where the edit begins.
    const std::string before_return = good.text.substr(0, good.text.find("        return"));
    const auto line = std::count(before_return.begin(), before_return.end(), '\n') + 1;
    Written edited = good;
    edited.text = spoil(edited.text);
    EXPECT_EQ(Prove(edited).lines, Lines{"verify: the text and its short twin differ in line " +
                                         std::to_string(line) + " beyond a count loaded"});
}

// A file that clears the watchdog runs with it at its shortest period: 18 ms, 18,000 cycles
// of a 4 MHz PIC16F84 with the prescaler given to the timer. A routine of 100,000 cycles
// whose inner loop no longer clears it is reset some 18,000 cycles into its call; the next
// routine is still proved.
TEST(Verify, FailsARoutineThatLetsTheWatchdogRunOut) {
    const Written good =
        Request({"--delay", "Loop=100000cycles", "--delay", "Next=20cycles", "--include"});
    // The inner loop's clrwdt and its one-cycle filler, both clrwdt.
    const std::string spoilt =
        Replaced(Replaced(good.text, "Loop_P2 clrwdt", "Loop_P2 nop"),
                 "        clrwdt              ; 1 ciclo delay", "        nop");
    const Proof proof = Prove({good.plan, spoilt});
    EXPECT_EQ(proof.status, request::kExitVerifyFailed);
    ASSERT_EQ(proof.lines.size(), 2U);
    constexpr std::string_view kHead =
        "verify: Loop did not return: the watchdog, at its shortest period, reset the part ";
    ASSERT_TRUE(proof.lines[0].starts_with(kHead)) << proof.lines[0];
    const long into = std::stol(proof.lines[0].substr(kHead.size()));
    EXPECT_GT(into, 17900);
    EXPECT_LT(into, 18100);
    EXPECT_TRUE(proof.lines[0].ends_with(
        " cycles into the call (100000 asked) on PIC16F84 (gpsim V) from bank 0: stopped"))
        << proof.lines[0];
    EXPECT_EQ(proof.lines[1],
              "verify: Next took 20 cycles on PIC16F84 (gpsim V): exact; RAM written: 0x20, the "
              "same from both banks");
}

// A file that is to clear no watchdog (--no-clrwdt) holds no clrwdt: one put back fails the
// routine whose code holds it, at the address gpasm gave it (org 0 holds the jump to the
// calls, then Loop's 8 words from 0x01, then Next's from 0x09). Each line says how long the
// part's watchdog, as reset leaves it, lets the program run: 18 ms times the prescaler's
// 1:128, 2,304,000 cycles of 1 us, which gpsim ends on the cycle after.
TEST(Verify, FailsAClrwdtInAFileToClearNone) {
    const Written good = Request(
        {"--delay", "Loop=1000cycles", "--delay", "Next=20cycles", "--include", "--no-clrwdt"});
    const std::string loop =
        "verify: Loop took 1000 cycles on PIC16F84 (gpsim V): exact; RAM written: 0x20, the same "
        "from both banks; clrwdt";
    const std::string next =
        "verify: Next took 20 cycles on PIC16F84 (gpsim V): exact; RAM written: 0x20, the same "
        "from both banks; clrwdt";
    const std::string watchdog =
        "; the watchdog as reset leaves it runs out after 2304001 cycles at 4 MHz";
    const std::string at = ", in a file to clear no watchdog" + watchdog;
    const struct {
        const char* from;
        const char* to;
        Lines lines;
    } cases[] = {
        {"Loop_L2 nop", "Loop_L2 clrwdt", {loop + " at 0x07" + at, next + ": none" + watchdog}},
        {"Next_P0 nop", "Next_P0 clrwdt", {loop + ": none" + watchdog, next + " at 0x0B" + at}},
    };
    EXPECT_EQ(Prove(good).lines, (Lines{loop + ": none" + watchdog, next + ": none" + watchdog}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        const Proof proof = Prove({good.plan, Replaced(good.text, c.from, c.to)});
        EXPECT_EQ(proof.status, request::kExitVerifyFailed);
        EXPECT_EQ(proof.lines, c.lines);
    }

    // At the clock asked for: 32.768 kHz runs 8192 cycles a second, 2.304 s of them some
    // 18,874, fewer than a delay of 3 s. gpsim 0.31 runs the watchdog out after 18875 of them,
    // 0.32 after 18817: the line gives what the simulator measured.
    const Proof slow = Prove(
        Request({"--clock", "32.768kHz", "--delay", "Wait3s=3s", "--include", "--no-clrwdt"}));
    EXPECT_EQ(slow.status, request::kExitListing);
    const auto at_slow_clock = [](const char* cycles) {
        return Lines{std::string("verify: Wait3s (3 s at 32.768 kHz) took 24576 cycles on PIC16F84 "
                                 "(gpsim V): exact; RAM written: 0x20-0x21, the same from both "
                                 "banks; clrwdt: none; the watchdog as reset leaves it runs out "
                                 "after ") +
                     cycles + " cycles at 32.768 kHz, before this delay ends"};
    };
    EXPECT_TRUE(slow.lines == at_slow_clock("18875") || slow.lines == at_slow_clock("18817"))
        << ::testing::PrintToString(slow.lines);
}

// A plan that does not fit the text is a line, never a run past the text's code blocks.
TEST(Verify, FailsAPlanThatDisagreesWithTheText) {
    const Written two = Request(Two({}));
    Written one_block = Request({"--cycles", "1000"});
    one_block.plan.routines = two.plan.routines;
    Written include = Request({"--cycles", "7", "--include"});
    include.plan.routines.front().in_place = true;
    const struct {
        Written written;
        std::string line;
    } cases[] = {
        {one_block, "verify: the text holds 1 listing, not 2"},
        {include, "verify: DEMORA is code in place, which only a plain listing holds"},
    };
    for (const auto& c : cases) {
        const Proof proof = Prove(c.written);
        EXPECT_EQ(proof.status, request::kExitVerifyFailed);
        EXPECT_EQ(proof.lines, Lines{c.line});
    }
}

TEST(Verify, FailsATextThatDoesNotAssemble) {
    const Written good = Request({"--cycles", "1000", "--include"});
    const Proof proof = Prove({good.plan, Replaced(good.text, "movwf", "movwq")});
    EXPECT_EQ(proof.status, request::kExitVerifyFailed);
    ASSERT_EQ(proof.lines.size(), 1U);
    EXPECT_TRUE(proof.lines[0].starts_with("verify: gpasm refused the test program: delay.inc:"))
        << proof.lines[0];
}

// The family's default cblock 0x20 lies in bank 0 of the PIC16F877A only: called with
// another bank selected the routine counts in that bank's RAM. --part puts the counters in the
// RAM every bank reaches; where a part has none, in bank 0, and the file asks the caller to
// select it.
TEST(Verify, CallsFromEveryBankOfThePart) {
    Written at_0x20 = Request({"--delay", "Loop=1000cycles", "--include"});
    at_0x20.plan.part = request::VerifiedPart(*listing::FindPart("16f877a"));
    const Proof banked = Prove(at_0x20);
    EXPECT_EQ(banked.status, request::kExitVerifyFailed);
    EXPECT_EQ(banked.lines,
              Lines{"verify: Loop took 1000 cycles on PIC16F877A (gpsim V): exact; RAM written "
                    "from bank 0: 0x20, from bank 1: 0xA0, from bank 2: 0x120, from bank 3: "
                    "0x1A0, not the same from every bank; beside its counters: 0xA0, 0x120, "
                    "0x1A0"});

    const struct {
        std::vector<std::string> words;
        std::string line;
    } cases[] = {
        {{"--delay", "Loop=1000cycles", "--include", "--part", "16f877a"},
         "verify: Loop took 1000 cycles on PIC16F877A (gpsim V): exact; RAM written: 0x7C, the "
         "same from all 4 banks"},
        {{"--delay", "Loop=1000cycles", "--part", "16f873a"},
         "verify: Loop took 1000 cycles on PIC16F873A (gpsim V): exact; RAM written: 0x7C, "
         "called from bank 0 as the file asks"},
    };
    for (const auto& c : cases) {
        ExpectProof(c.words, request::kExitListing, {c.line});
    }
}

// Calls too many for the program memory their calls and jumps reach (the PIC10F200's 255
// words, the PIC16F84's page of 1024 for a module beside its routines) are shared among
// test programs that fit: every routine proved, and one spoilt in the last of them failed.
TEST(Verify, SharesCallsTooManyForOneProgram) {
    const auto many = [](int count, std::vector<std::string> words) {
        for (int n = 0; n < count; ++n) {
            words.insert(words.end(), {"--delay-w", "W" + std::to_string(n) + "=10cycles"});
        }
        return words;
    };
    const struct {
        std::vector<std::string> words;
        std::string last;
    } cases[] = {
        {many(8, {"--family", "baseline", "--include"}),
         "verify: W7 (W = 0) took 2560 cycles on PIC10F200 (gpsim V): exact; RAM written: 0x10"},
        {many(12, {"--module"}),
         "verify: W11 (W = 0) took 2560 cycles on PIC16F84 (gpsim V): exact; RAM written: 0x0C, "
         "the same from both banks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words));
        const Written written = Request(c.words);
        const Proof proof = Prove(written);
        EXPECT_EQ(proof.status, request::kExitListing);
        ASSERT_EQ(proof.lines.size(), written.plan.routines.size());
        EXPECT_EQ(proof.lines.back(), c.last);
        EXPECT_EQ(std::count_if(proof.lines.begin(), proof.lines.end(),
                                [](const std::string& line) {
                                    return line.find(": exact; ") != std::string::npos;
                                }),
                  static_cast<std::ptrdiff_t>(proof.lines.size()));
    }
    // The last routine's exit a cycle longer: each of its W is a cycle off.
    const Written written = Request(many(8, {"--family", "baseline", "--include"}));
    const std::string text = written.text;
    const std::size_t last = text.rfind("W7_E");
    ASSERT_NE(last, std::string::npos);
    const Proof proof =
        Prove({written.plan,
               text.substr(0, last) + Replaced(text.substr(last), "retlw", "nop\n        retlw")});
    EXPECT_EQ(proof.status, request::kExitVerifyFailed);
    ASSERT_EQ(proof.lines.size(), written.plan.routines.size());
    EXPECT_TRUE(proof.lines.back().starts_with("verify: W7 (W = 0) took 2561 cycles"))
        << proof.lines.back();
}

std::filesystem::path FolderWith(const std::string& name, const std::vector<std::string>& tools) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("verify_test-tools-" + std::to_string(getpid()) + name);
    std::filesystem::create_directories(dir);
    for (const std::string& tool : tools) {
        std::filesystem::create_symlink("/usr/bin/" + tool, dir / tool);
    }
    return dir;
}

// The proof with `tools` (a path of FolderWith) as the only PATH entry, the folder gone after.
Proof ProveWithTools(const Written& written, const std::string& tools) {
    const Proof proof = Prove(written, {{"PATH", tools}});
    std::filesystem::remove_all(tools);
    return proof;
}

// A folder of tools: gpasm as installed, and a gpsim that is the shell script `gpsim`.
std::filesystem::path FolderWithGpsim(const std::string& name, const std::string& gpsim) {
    const std::filesystem::path dir = FolderWith(name, {"gpasm"});
    std::ofstream(dir / "gpsim") << "#!/bin/sh\n" << gpsim << "\n";
    std::filesystem::permissions(dir / "gpsim", std::filesystem::perms::owner_all);
    return dir;
}

// A gpsim that hangs, talks without end or is no gpsim: one line and status 7 within seconds,
// the scratch folder gone (Prove checks it).
TEST(Verify, GivesUpOnAGpsimThatDoesNotAnswer) {
    const Written written = Request({"--cycles", "1000"});
    const struct {
        std::string gpsim;
        std::string line;
    } cases[] = {
        {"exec sleep 60", "tardimancer-cli: --verify: gpsim gave no answer within 2 s"},
        {"exec yes",
         "tardimancer-cli: --verify: gpsim printed more than 16 MiB without the end "
         "of its answer"},
        {"read -r line; printf 'Usage: gpsim\\n\\nno such thing\\n'",
         "tardimancer-cli: --verify: gpsim ended before it answered: Usage: gpsim; no such thing"},
        // Answers every echo, but is no gpsim.
        {"while read -r word rest; do [ \"$word\" = echo ] && echo \"$rest\"; done",
         "tardimancer-cli: --verify: DIR/gpsim does not start as gpsim does: "},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].gpsim);
        const std::filesystem::path dir =
            FolderWithGpsim("hang" + std::to_string(i), cases[i].gpsim);
        const auto started = std::chrono::steady_clock::now();
        Proof proof = ProveWithTools(written, dir.string());
        const auto took = std::chrono::steady_clock::now() - started;
        for (std::string& line : proof.lines) {
            if (const std::size_t at = line.find(dir.string()); at != std::string::npos) {
                line.replace(at, dir.string().size(), "DIR");
            }
        }
        EXPECT_EQ(proof.status, request::kExitVerifyUnavailable);
        EXPECT_EQ(proof.lines, Lines{cases[i].line});
        EXPECT_LT(took, std::chrono::seconds(10));
    }
}

// Only absolute PATH entries are searched: the tools in a folder named relative to the
// current one, or in the current one by an empty entry, are not run.
TEST(Verify, RunsNoToolOfARelativePathEntry) {
    const Written written = Request({"--cycles", "1000"});
    const std::filesystem::path dir = FolderWith("relative", {"gpasm", "gpsim"});
    const Proof proof = Prove(written, {{"PATH", std::filesystem::relative(dir).string() + "::."}});
    std::filesystem::remove_all(dir);
    EXPECT_EQ(proof.status, request::kExitVerifyUnavailable);
    EXPECT_EQ(proof.lines,
              Lines{"tardimancer-cli: --verify needs gpasm and gpsim, which are not on PATH: "
                    "install the Debian packages gputils and gpsim"});
}

// A byte that gpsim's dump no longer shows after a call counts as written (here 0x21, beside
// the counter at 0x20): what cannot be seen is not taken to be kept. The first three dumps, on
// loading the program, show it: a byte gpsim never shows is not watched.
TEST(Verify, TakesAByteMissingFromTheDumpAsWritten) {
    const Written written = Request({"--cycles", "1000"});
    const std::filesystem::path dir =
        FolderWithGpsim("dump",
                        "/usr/bin/gpsim \"$@\" | mawk -W interactive '/^0020:/ { if (seen++ > 2) "
                        "sub(/^0020:  .. ../, "
                        "\"0020:  \" substr($0, 8, 2) \" --\") } { print; fflush() }'");
    const Proof proof = ProveWithTools(written, dir.string());
    EXPECT_EQ(proof.status, request::kExitVerifyFailed);
    EXPECT_EQ(proof.lines,
              Lines{"verify: DEMORA took 1000 cycles on PIC16F84 (gpsim V): exact; RAM written: "
                    "0x20-0x21, the same from both banks; beside its counters: 0x21"});
}

// Nothing is proved, and the line says what to install.
TEST(Verify, NamesWhatIsMissing) {
    const Written written = Request({"--cycles", "1000"});
    const Written module = Request({"--cycles", "1000", "--module"});
    const struct {
        std::vector<std::string> tools;
        bool module;
        std::string line;
    } cases[] = {
        {{},
         false,
         "tardimancer-cli: --verify needs gpasm and gpsim, which are not on PATH: install the "
         "Debian packages gputils and gpsim"},
        {{"gpasm"},
         false,
         "tardimancer-cli: --verify needs gpsim, which is not on PATH: install the Debian "
         "package gpsim"},
        {{"gpsim"},
         false,
         "tardimancer-cli: --verify needs gpasm, which is not on PATH: install the Debian "
         "package gputils"},
        {{"gpasm", "gpsim"},
         true,
         "tardimancer-cli: --verify needs gplink, which is not on PATH: install the Debian "
         "package gputils"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::filesystem::path dir = FolderWith(std::to_string(c.tools.size()), c.tools);
        const Proof proof = ProveWithTools(c.module ? module : written, dir.string());
        EXPECT_EQ(proof.status, request::kExitVerifyUnavailable);
        EXPECT_EQ(proof.lines, Lines{c.line});
    }

    // gputils 1.4 knows the PIC16F57; gpsim 0.31 simulates no part of its RAM. Its PIC16F716
    // lacks the mirror of 0x70-0x7F in bank 1, where the routine would count in no RAM at all
    // and never return.
    const struct {
        std::vector<std::string> words;
        std::string line;
    } parts[] = {
        {{"--cycles", "1000", "--part", "16f57"},
         "tardimancer-cli: --verify: gpsim V does not simulate the PIC16F57"},
        {{"--cycles", "1000", "--part", "16f716", "--include"},
         "tardimancer-cli: --verify: gpsim V does not show the PIC16F716's shared RAM 0x70-0x7F "
         "in bank 1, where the part has it: calls from there cannot be proved"},
    };
    for (const auto& c : parts) {
        ExpectProof(c.words, request::kExitVerifyUnavailable, {c.line});
    }
}

}  // namespace
}  // namespace tardimancer::verify
