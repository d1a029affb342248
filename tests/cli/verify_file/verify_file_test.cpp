// --verify-file on files the product wrote, as written and edited by hand: the edits that
// keep the routines (names, counters, an org) prove exact, those that break one (a constant,
// a stray instruction, a bank left selected, a clrwdt back in a file that clears none) fail
// naming it, and what cannot be read or planned is one line and status 7.

#include "cli/verify_file/verify_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "request/request.h"
#include "tests/support/fixed_host.h"

namespace tardimancer::verify_file {
namespace {

const request::Host kHost = tardimancer::testing::FixedEpochHost();

request::Result RunWords(const std::vector<std::string>& words) {
    const std::vector<std::string_view> args(words.begin(), words.end());
    return request::Run(args, kHost);
}

// Every occurrence of `from` in `text` made `to`.
std::string Everywhere(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The first line of `text` that holds `holding` made `to`.
std::string LineMade(std::string text, std::string_view holding, std::string_view to) {
    const std::size_t at = text.find(holding);
    EXPECT_NE(at, std::string::npos) << holding;
    if (at == std::string::npos) {
        return text;
    }
    const std::size_t start = text.rfind('\n', at) + 1;
    return text.replace(start, text.find('\n', at) - start, to);
}

struct Proof {
    int status = -1;
    std::vector<std::string> lines;
};

// The file written to a folder of the test's own and proved with `more` options.
Proof ProveFile(const std::string& text, const std::vector<std::string>& more) {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '-');
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("verify_file_test-" + std::to_string(getpid()) + "-" + test);
    std::filesystem::create_directories(dir / "tmp");
    const std::filesystem::path file = dir / "delays.inc";
    std::ofstream(file, std::ios::binary) << text;
    std::vector<std::string> words{"--verify-file", file.string()};
    words.insert(words.end(), more.begin(), more.end());
    const request::Result result = RunWords(words);
    EXPECT_EQ(result.status, 0) << result.error;
    Proof proof;
    if (!result.verify_file) {
        ADD_FAILURE() << "no --verify-file request";
        return proof;
    }
    std::ostringstream err;
    const std::string tmp = (dir / "tmp").string();
    proof.status = VerifyFile(
        *result.verify_file,
        [&tmp](const char* name) -> const char* {
            return std::string_view(name) == "TMPDIR" ? tmp.c_str() : std::getenv(name);
        },
        err, false);
    std::filesystem::remove_all(dir);
    std::istringstream in(err.str());
    for (std::string line; std::getline(in, line);) {
        proof.lines.push_back(line);
    }
    return proof;
}

struct EditCase {
    const char* name;
    std::vector<std::string> writes;  // the command line that wrote the file
    std::function<std::string(std::string)> edit;
    std::vector<std::string> more;  // beside --verify-file
    int status;
    // What each line starts with, in order, and whether it passes: ": exact" and nothing
    // changed, no clrwdt where none may be.
    std::vector<std::string> starts;
    std::vector<bool> exact;
    friend void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }
};

const std::vector<std::string> kInclude{"--delay", "Short=7cycles", "--delay", "Loop=1000cycles",
                                        "--include"};

const auto kAsWritten = [](std::string text) { return text; };

const EditCase kCases[] = {
    {"AsWrittenInSpanish",
     kInclude,
     kAsWritten,
     {},
     0,
     {"verify: Short took 7 cycles", "verify: Loop took 1000 cycles"},
     {true, true}},
    {"ModuleInEnglish",
     {"--delay", "Loop=1000cycles", "--module", "--lang", "en"},
     kAsWritten,
     {},
     0,
     {"verify: Loop took 1000 cycles"},
     {true}},
    {"W-countAndNoClrwdtOnPic18",
     {"--family", "pic18", "--include", "--no-clrwdt", "--delay-w", "Wx=10cycles"},
     kAsWritten,
     {},
     0,
     {"verify: Wx (W = 1) took 10", "verify: Wx (W = 2) took 20", "verify: Wx (W = 3) took 30",
      "verify: Wx (W = 255) took 2550", "verify: Wx (W = 0) took 2560"},
     {true, true, true, true, true}},
    {"CompactOnTheGivenPart",
     {"--part", "16f84a", "--include", "--compact", "--delay", "Aa=1000cycles", "--delay",
      "Bb=5000cycles"},
     kAsWritten,
     {"--part", "16f84a"},
     0,
     {"verify: Aa took 1000 cycles on PIC16F84 standing in for PIC16F84A",
      "verify: Bb took 5000 cycles on PIC16F84 standing in for PIC16F84A"},
     {true, true}},
    // The plain listing (the window's text): its code blocks, straight-line code in place.
    {"Listing",
     {"--delay", "Short=7cycles", "--delay", "Loop=1000cycles", "--lang", "en"},
     kAsWritten,
     {},
     0,
     {"verify: Short (in place) took 7 cycles on PIC16F84", "verify: Loop took 1000 cycles"},
     {true, true}},
    {"ListingOfTheWindow",
     {"--mhz", "4", "--ms", "1"},
     [](std::string text) { return Everywhere(text, "Vako0", "Count"); },
     {},
     0,
     {"verify: DEMORA took 1000 cycles on PIC16F84"},
     {true}},
    {"ListingStrayInstruction",
     {"--delay", "Short=7cycles", "--delay", "Loop=1000cycles"},
     [](std::string text) {
         return LineMade(text, "Short_L2 goto", "Short_L2 nop\r\n        goto Short_L3");
     },
     {},
     6,
     {"verify: Short (in place) took 8 cycles", "verify: Loop took 1000 cycles"},
     {false, true}},
    // Edits that keep the routines.
    {"RenamedLabel",
     kInclude,
     [](std::string text) { return LineMade(text, "Loop    movlw", "Pause   movlw     .248"); },
     {},
     0,
     {"verify: Short took 7", "verify: Pause took 1000"},
     {true, true}},
    {"RenamedCounter",
     kInclude,
     [](std::string text) { return Everywhere(text, "Vako0", "Count"); },
     {},
     0,
     {"verify: Short took 7", "verify: Loop took 1000"},
     {true, true}},
    {"MovedOrg",
     kInclude,
     [](std::string text) { return "        org       0x200\n" + text; },
     {},
     0,
     {"verify: Short took 7", "verify: Loop took 1000"},
     {true, true}},
    {"CountGivenByExpect",
     kInclude,
     [](std::string text) {
         return LineMade(LineMade(text, "; call Loop", ";"), "; call Short", ";");
     },
     {"--expect", "Loop=1000", "--expect", "Short=7"},
     0,
     {"verify: Short took 7", "verify: Loop took 1000"},
     {true, true}},
    // Edits that break one.
    {"ChangedConstant",
     kInclude,
     [](std::string text) { return Everywhere(text, "movlw     .248", "movlw     .247"); },
     {},
     6,
     {"verify: Short took 7", "verify: Loop took 996"},
     {true, false}},
    {"StrayInstruction",
     kInclude,
     [](std::string text) {
         return Everywhere(text, "        movwf     Vako0", "        movwf     Vako0\n        nop");
     },
     {},
     6,
     {"verify: Short took 7", "verify: Loop took 1001"},
     {true, false}},
    {"BankLeftChanged",
     kInclude,
     [](std::string text) { return LineMade(text, "Loop_L2 clrwdt", "Loop_L2 bsf STATUS, 5"); },
     {},
     6,
     {"verify: Short took 7", "verify: Loop took 1000"},
     {true, false}},
    {"ClrwdtPutBack",
     {"--delay", "Loop=1000cycles", "--include", "--no-clrwdt"},
     [](std::string text) { return LineMade(text, "Loop_P0 ", "Loop_P0 clrwdt"); },
     {},
     6,
     {"verify: Loop took 1000"},
     {false}},
    {"ExpectOverTheFile",
     kInclude,
     kAsWritten,
     {"--expect", "Loop=999"},
     6,
     {"verify: Short took 7", "verify: Loop took 1000"},
     {true, false}},
};

class EditedFiles : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditedFiles, AreProvedOrFailed) {
    const EditCase& c = GetParam();
    const request::Result written = RunWords(c.writes);
    ASSERT_EQ(written.status, 0) << written.error;
    const Proof proof = ProveFile(c.edit(written.output), c.more);
    EXPECT_EQ(proof.status, c.status);
    ASSERT_EQ(proof.lines.size(), c.starts.size()) << ::testing::PrintToString(proof.lines);
    for (std::size_t i = 0; i < proof.lines.size(); ++i) {
        const std::string& line = proof.lines[i];
        EXPECT_TRUE(line.starts_with(c.starts[i])) << line;
        const bool exact = line.find(": exact") != std::string::npos &&
                           line.find("changed") == std::string::npos &&
                           line.find("to clear no watchdog") == std::string::npos;
        EXPECT_EQ(exact, c.exact[i]) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(VerifyFile, EditedFiles, ::testing::ValuesIn(kCases),
                         [](const auto& tested) {
                             std::string name = tested.param.name;
                             std::erase(name, '-');
                             return name;
                         });

// One line and status 7, naming the file: nothing of ours in it, a count it no longer says
// or one no routine can take, an --expect of no routine of it.
TEST(VerifyFile, NamesWhatItCannotProve) {
    const request::Result written = RunWords(kInclude);
    const struct {
        std::string text;
        std::vector<std::string> more;
        std::string ends;
    } cases[] = {
        {"        nop\n",
         {},
         "it holds no routine of a listing, include file or module this program wrote"},
        {LineMade(written.output, "; call Loop", ";"),
         {},
         "Loop says no count: give --expect Loop=CYCLES"},
        {written.output, {"--expect", "Wait=10"}, "--expect Wait: it has no routine Wait"},
        {Everywhere(written.output, "Delay 1000 ciclos", "Delay 0 ciclos"),
         {},
         "Loop says 0 cycles, not a count from 1 to 2147483647"},
    };
    for (const auto& c : cases) {
        const Proof proof = ProveFile(c.text, c.more);
        EXPECT_EQ(proof.status, request::kExitVerifyUnavailable);
        ASSERT_EQ(proof.lines.size(), 1U);
        EXPECT_TRUE(proof.lines[0].starts_with("tardimancer-cli: --verify-file: '"));
        EXPECT_TRUE(proof.lines[0].ends_with(c.ends)) << proof.lines[0];
    }
}

}  // namespace
}  // namespace tardimancer::verify_file
