#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "request/request_options.h"
#include "cli/cli_run.h"
#include "tests/support/string_memo.h"
#include "request/memo_request.h"
#include "solver/busy_host.h"
#include "solver/search_context.h"
#include "request/verification.h"

namespace tardimancer::cli {
namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome RunWith(std::vector<std::string_view> args, std::map<std::string, std::string> env = {}) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = Run(
        args,
        [&env](const char* name) -> const char* {
            const auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        },
        out, err);
    return {status, out.str(), err.str()};
}

const std::map<std::string, std::string> kMarch1999{{"SOURCE_DATE_EPOCH", "920815509"}};

TEST(CommandLine, WritesWhatTheMemoWouldHold) {
    for (const std::int32_t count : {1, 2000, 452956, 123456789}) {
        SCOPED_TRACE(count);
        tardimancer::testing::StringMemo memo;
        solver::NoWindowHost host;
        const listing::HeaderClock clock{[] { return listing::CivilTime{1999, 3, 7, 14, 5, 9}; },
                                         {}};
        request::AnswerInMemo(count, {memo, host}, clock);
        const std::string n = std::to_string(count);
        const Outcome o = RunWith({"--cycles", n}, kMarch1999);
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.out, memo.Text());
        EXPECT_EQ(o.err, "");
        EXPECT_EQ(RunWith({"--cycles=" + n}, kMarch1999).out, memo.Text());
    }
}

TEST(CommandLine, RefusalIsItsOwnExitStatus) {
    const Outcome o = RunWith({"--cycles", "587465769"});
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.out, "Sorry! Can't help!");
}

TEST(CommandLine, BadInputGetsOneLineAndNoOutput) {
    const std::vector<std::vector<std::string_view>> cases = {
        {"--cycles", "abc"},
        {"--cycles", "12.5"},
        {"--cycles", "1e3"},
        {"--cycles", "12x"},
        {"--cycles", ""},
        {"--cycles", " 12"},
        {"--cycles", "0"},
        {"--cycles", "-5"},
        {"--cycles", "2147483648"},
        {"--cycles", "99999999999999999999999"},
        {"--cycles"},
        {"--cycles", "5", "--cycles", "6"},
        {"--frobnicate"},
        {"2000"},
        {},
    };
    for (const auto& args : cases) {
        const Outcome o = RunWith(args);
        SCOPED_TRACE(o.err);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, "");
        EXPECT_TRUE(o.err.starts_with("tardimancer-cli: "));
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1);
    }
    EXPECT_NE(RunWith({"--cycles", "12.5"}).err.find("not a whole number"), std::string::npos);
    EXPECT_NE(RunWith({"--cycles", "0"}).err.find("below 1"), std::string::npos);
    EXPECT_NE(RunWith({"--cycles", "2147483648"}).err.find("outside"), std::string::npos);
}

TEST(CommandLine, SourceDateEpochFixesTheHeaderOrIsRejected) {
    const Outcome o = RunWith({"--cycles", "2000"}, kMarch1999);
    EXPECT_NE(o.out.find("el 3/7/99 Hs 2:05:09 pm\r\n"), std::string::npos);
    EXPECT_EQ(RunWith({"--cycles", "2000"}, {{"SOURCE_DATE_EPOCH", "0"}}).status, 0);
    for (const char* bad : {"", "abc", "-1", "1.5", " 1", "99999999999999999999"}) {
        const Outcome b = RunWith({"--cycles", "2000"}, {{"SOURCE_DATE_EPOCH", bad}});
        EXPECT_EQ(b.status, 2) << bad;
        EXPECT_EQ(b.out, "") << bad;
    }
}

TEST(CommandLine, HelpAndVersion) {
    const Outcome help = RunWith({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: tardimancer-cli"));
    const Outcome version = RunWith({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("tardimancer-cli "));
}

TEST(CommandLine, FrequencyAndDelayFollowTheWindowsRoad) {
    const struct {
        std::vector<std::string_view> args;
        const char* out;
    } cases[] = {
        {{"--mhz", "4", "--print", "period"}, "1.00000000\n"},
        {{"--mhz", "3.58", "--print", "period"}, "1.11731844\n"},
        {{"--mhz", "", "--print", "period"}, "0.00000000\n"},
        {{"--mhz=0.032768", "--print=period"}, "122.07031250\n"},
        {{"--mhz", "6", "--ms", "100000", "--print", "cycles"}, "149999999\n"},
        {{"--mhz", "3.58", "--ms", "1000", "--print", "cycles"}, "895000\n"},
        {{"--mhz", "3.58", "--ms", "200000", "--print", "cycles"}, "178999999\n"},
        {{"--mhz", "4", "--ms", "", "--print", "cycles"}, "0\n"},
        {{"--mhz", "4", "--ms", "-1", "--print", "cycles"}, "-1000\n"},
    };
    for (const auto& c : cases) {
        const Outcome o = RunWith(c.args);
        EXPECT_EQ(o.status, 0) << c.out;
        EXPECT_EQ(o.out, c.out);
        EXPECT_EQ(o.err, "");
    }
    EXPECT_EQ(RunWith({"--mhz", "4", "--ms", "0.5"}, kMarch1999).out,
              RunWith({"--cycles", "500"}, kMarch1999).out);
}

TEST(CommandLine, FaultsReadAsTheErrorBoxShowsThem) {
    const struct {
        std::vector<std::string_view> args;
        const char* err;
    } cases[] = {
        {{"--mhz", "1e39", "--print", "period"}, "Floating point overflow.\n"},
        {{"--mhz", "1e-38", "--ms", "1"}, "Floating point overflow.\n"},
        {{"--mhz", "abc", "--ms", "10"}, "Floating point division by zero.\n"},
        {{"--mhz", "0", "--ms", "0", "--print", "cycles"}, "Invalid floating point operation.\n"},
        {{"--mhz", "4", "--ms", "2147484"}, "Invalid floating point operation.\n"},
    };
    for (const auto& c : cases) {
        const Outcome o = RunWith(c.args);
        EXPECT_EQ(o.status, 1) << c.err;
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, c.err);
    }
}

TEST(CommandLine, FrequencyOptionsThatDoNotFitAreBadInput) {
    const std::vector<std::vector<std::string_view>> cases = {
        {"--cycles", "2000", "--mhz", "4"},
        {"--cycles", "2000", "--ms", "1"},
        {"--mhz", "4"},
        {"--ms", "1"},
        {"--print", "period"},
        {"--ms", "1", "--print", "cycles"},
        {"--mhz", "4", "--print", "assembly"},
        {"--mhz", "4", "--ms", "0"},
        {"--mhz", "4", "--ms", "-3"},
    };
    for (const auto& args : cases) {
        const Outcome o = RunWith(args);
        EXPECT_EQ(o.status, 2) << o.err;
        EXPECT_EQ(o.out, "");
        EXPECT_TRUE(o.err.starts_with("tardimancer-cli: ")) << o.err;
    }
}

// The installed program, as a build script runs it: the bytes the shell command `shell` around
// it gives on its pipe, and the exit status. `%` in `shell` stands for the program.
Outcome RunShell(const std::string& shell) {
    std::string command = shell;
    command.replace(command.find('%'), 1, TARDIMANCER_CLI);
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        out.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, ""};
}

Outcome RunProgram(const std::string& args) {
    return RunShell("SOURCE_DATE_EPOCH=920815509 % " + args + " 2>/dev/null");
}

TEST(CommandLine, ProgramKeepsCrLfAndExitStatuses) {
    const Outcome ok = RunProgram("--cycles 2000");
    EXPECT_EQ(ok.status, 0);
    EXPECT_TRUE(ok.out.starts_with(
        ";-------------------------------------------------------------\r\n; Generado con VAKO "
        "ver SP  r 1.0  el 3/7/99 Hs 2:05:09 pm\r\n"));
    EXPECT_TRUE(
        ok.out.ends_with("call DEMORA      ; Delay 2000 ciclos (incluyen  call+return)\r\n"));
    EXPECT_EQ(RunProgram("--cycles 0").status, 2);
    EXPECT_EQ(RunProgram("--cycles 0").out, "");
    EXPECT_EQ(RunProgram("--cycles 60937860").status, 3);
}

void ExpectOneLineComplaint(const Outcome& o, int status, std::string_view part) {
    EXPECT_EQ(o.status, status) << o.err;
    EXPECT_EQ(o.out, "");
    EXPECT_TRUE(o.err.starts_with("tardimancer-cli: ")) << o.err;
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
    EXPECT_NE(o.err.find(part), std::string::npos) << o.err;
}

TEST(CommandLine, AValueOptionNeverTakesTheNextOption) {
    const struct {
        std::vector<std::string_view> args;
        const char* err;
    } cases[] = {
        {{"--mhz", "--help", "--print", "period"}, "tardimancer-cli: --mhz needs a value\n"},
        {{"--help", "--cycles"}, "tardimancer-cli: --cycles needs a value\n"},
        {{"--cycles", "-h"}, "tardimancer-cli: --cycles needs a value\n"},
        {{"--include", "--name", "--cycles", "5"}, "tardimancer-cli: --name needs a value\n"},
        {{"--clock", "--delay", "1ms"}, "tardimancer-cli: --clock needs a value\n"},
        {{"--include=yes", "--cycles", "5"}, "tardimancer-cli: --include takes no value\n"},
    };
    for (const auto& c : cases) {
        const Outcome o = RunWith(c.args);
        EXPECT_EQ(o.status, 2) << c.err;
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, c.err);
    }
    // A value that merely starts with '-' is still a value.
    EXPECT_EQ(RunWith({"--mhz", "4", "--ms", "-.5", "--print", "cycles"}).out, "-500\n");
}

TEST(CommandLine, HelpAndVersionWinWhereverTheyStand) {
    const std::vector<std::vector<std::string_view>> help = {
        {"-h"},
        {"--cycles", "5", "--help"},
        {"--frobnicate", "--help"},
        {"stray", "-h"},
        {"--cycles", "abc", "-h"},
        {"--cycles", "5", "--cycles", "6", "--help"},
        {"--include=yes", "--help"},
        {"--family", "z80", "--help", "--version"},
    };
    for (const auto& args : help) {
        const Outcome o = RunWith(args);
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.out, request::UsageText());
        EXPECT_EQ(o.err, "");
    }
    const Outcome version = RunWith({"--delay", "1 parsec", "--version", "--help"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("tardimancer-cli ")) << version.out;
}

TEST(CommandLine, HelpNamesEveryOptionAndStatus) {
    const std::string help = request::UsageText();
    for (const char* word :
         {"--cycles N", "--mhz F", "--ms T", "--clock FREQ", "--delay [NAME=]TIME", "--round MODE",
          "--print WHAT", "--include", "--name NAME", "--registers R0,R1,R2", "--declare HOW",
          "--family CORE", "--any-count", "--output FILE", "--verify", "--help", "--version",
          "SOURCE_DATE_EPOCH", "4 standard\noutput or the --output file", "3 no routine exists",
          "5 out of memory", "6 --verify found", "7 --verify could not"}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
    // The part each family is proved on without --part, as the verifier takes it, however
    // the lines wrap.
    std::string flowing;
    for (const char c : help) {
        if (c != ' ' && c != '\n') {
            flowing += c;
        } else if (!flowing.ends_with(' ')) {
            flowing += ' ';
        }
    }
    for (const auto family : {listing::Family::Midrange, listing::Family::Enhanced,
                              listing::Family::Baseline, listing::Family::Pic18}) {
        const std::string named = std::string(listing::FactsOf(family).name) + " " +
                                  std::string(request::DefaultVerifyPartName(family));
        EXPECT_NE(flowing.find(named), std::string::npos) << named;
    }
    std::size_t start = 0;
    for (std::size_t end = 0; (end = help.find('\n', start)) != std::string::npos;
         start = end + 1) {
        EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
    }
}

TEST(CommandLine, EdgesOfTheCountAndTheEpoch) {
    EXPECT_EQ(RunWith({"--cycles", "2147483647"}).status, 3);
    EXPECT_EQ(RunWith({"--cycles", "2147483647", "--any-count"}).status, 0);
    ExpectOneLineComplaint(RunWith({"--mhz", "4", "--print", "cycles"}), 2,
                           "--print cycles needs --mhz and --ms");
    const Outcome last = RunWith({"--cycles", "20"}, {{"SOURCE_DATE_EPOCH", "253402300799"}});
    EXPECT_EQ(last.status, 0);
    EXPECT_NE(last.out.find("el 12/31/99 Hs 11:59:59 pm\r\n"), std::string::npos);
    ExpectOneLineComplaint(RunWith({"--cycles", "20"}, {{"SOURCE_DATE_EPOCH", "253402300800"}}), 2,
                           "beyond the year 9999");
}

TEST(CommandLine, EchoedWordsAreCutAndEscaped) {
    const std::string word = "\x1b[2J\n" + std::string(80, '9') + "\xff";
    const Outcome o = RunWith({"--cycles", word});
    ExpectOneLineComplaint(o, 2, "cycle count '\\x1b[2J\\n999");
    EXPECT_NE(o.err.find("9\xe2\x80\xa6' is not a decimal number"), std::string::npos) << o.err;
    ExpectOneLineComplaint(RunWith({"--\x07" + std::string(70, 'x')}), 2,
                           "unknown option '--\\x07xxx");
}

// The five counts the exact road must give, and more, worked with Python's fractions.
TEST(CommandLine, ExactRoadCounts) {
    const struct {
        std::vector<std::string_view> args;
        const char* out;
    } cases[] = {
        {{"--clock", "6MHz", "--delay", "100s"}, "150000000\n"},
        {{"--clock", "20MHz", "--delay", "1.5ms"}, "7500\n"},
        {{"--clock", "32.768kHz", "--delay", "1s"}, "8192\n"},
        {{"--clock", "3.579545MHz", "--delay", "1s"}, "894886\n"},
        {{"--clock", "48MHz", "--delay", "10s"}, "120000000\n"},
        {{"--clock", "3.579545MHz", "--delay", "1s", "--round", "up"}, "894887\n"},
        {{"--clock", "32.768 kHz", "--delay", "0.1s", "--round=down"}, "819\n"},
        {{"--clock=1Hz", "--delay=6s"}, "2\n"},
        {{"--delay", "7cycles", "--delay", "A=1.5cycles", "--round", "down"}, "7\n1\n"},
        {{"--clock", "4MHz", "--delay", "a=1ms", "--delay", "b=1s", "--delay", "c=7cycles"},
         "1000\n1000000\n7\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string_view> args = c.args;
        args.insert(args.end(), {"--print", "cycles"});
        const Outcome o = RunWith(args);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.out, c.out);
    }
}

TEST(CommandLine, ExactRoadRefusesWhatItCannotRead) {
    const struct {
        std::vector<std::string_view> args;
        const char* part;
    } cases[] = {
        {{"--clock", "4", "--delay", "1ms"}, "--clock '4' has no unit"},
        {{"--clock", "4mhz", "--delay", "1ms"}, "--clock '4mhz' has an unknown unit"},
        {{"--clock", "4,5MHz", "--delay", "1ms"}, "--clock '4,5MHz' has an unknown unit"},
        {{"--clock", "4MHz", "--delay", "1..5ms"}, "--delay '1..5ms' has a malformed number"},
        {{"--clock", "4MHz", "--delay", "-1ms"}, "--delay '-1ms' is not a decimal number"},
        {{"--clock", "4MHz", "--delay", "=1ms"}, "has an empty name before '='"},
        {{"--clock", "12MHz", "--delay", "100ns"},
         "--delay '100ns' comes to 0 cycles (rounded to nearest); a routine takes 1 to"},
        {{"--clock", "4MHz", "--delay", "2147.483648s"}, "comes to 2147483648 cycles"},
        {{"--delay", "1ms"}, "--delay '1ms' needs --clock"},
        {{"--clock", "4MHz"}, "--clock goes with --delay"},
        {{"--clock", "4MHz", "--cycles", "5"}, "--clock goes with --delay"},
        {{"--cycles", "5", "--round", "up"}, "--round goes with --delay"},
        {{"--clock", "4MHz", "--delay", "1ms", "--round", "sideways"},
         "--round takes nearest, up or down, not 'sideways'"},
        {{"--mhz", "4", "--delay", "5cycles"}, "--delay goes without --cycles, --mhz and --ms"},
        {{"--clock", "4MHz", "--delay", "1ms", "--clock", "8MHz"}, "--clock given twice"},
        {{"--clock", "4MHz", "--delay", "1ms", "--print", "period"}, "--print period needs --mhz"},
    };
    for (const auto& c : cases) {
        ExpectOneLineComplaint(RunWith(c.args), 2, c.part);
    }
}

TEST(CommandLine, FileOptionsThatDoNotFitAreBadInput) {
    const struct {
        std::vector<std::string_view> args;
        const char* part;
    } cases[] = {
        {{"--cycles", "5", "--family", "z80"},
         "--family takes midrange, enhanced, baseline, pic18, not 'z80'"},
        {{"--cycles", "5", "--declare", "none"}, "--declare goes with --include"},
        {{"--include", "--cycles", "5", "--declare", "cblock=0x1000"}, "--declare takes cblock"},
        {{"--include", "--cycles", "5", "--declare", "cblock=zz"}, "--declare takes cblock"},
        {{"--include", "--cycles", "5", "--declare", "cblock 0x20"}, "--declare takes cblock"},
        {{"--cycles", "5", "--any-count", "--any-count"}, "--any-count given twice"},
        {{"--module", "--include", "--cycles", "5"},
         "--module goes without --include: a module is linked, not included"},
        {{"--module", "--cycles", "5", "--declare", "cblock=0x70"},
         "--module takes only --declare none: its counters go in the linker's shared section"},
        {{"--module", "--cycles", "2000", "--family", "baseline"},
         "a baseline routine cannot be a module"},
        {{"--module", "--cycles", "3"}, "--cycles 3: a delay below 4 cycles cannot be a routine"},
        {{"--cycles", "2000", "--name", "Skpz"},
         "--cycles 2000: the name 'Skpz' is one of gpasm's"},
        {{"--include", "--cycles", "2000", "--registers", "A,B,C"},
         "the register name 'A' is a symbol that the parts' header files define"},
        {{"--no-clrwdt", "--no-clrwdt", "--cycles", "5"}, "--no-clrwdt given twice"},
    };
    for (const auto& c : cases) {
        ExpectOneLineComplaint(RunWith(c.args), 2, c.part);
    }
}

TEST(CommandLine, EveryRoadTakesTheFileOptions) {
    for (const char* family : {"midrange", "enhanced", "baseline", "pic18"}) {
        for (const std::vector<std::string_view>& road :
             {std::vector<std::string_view>{"--cycles", "2000"},
              std::vector<std::string_view>{"--mhz", "4", "--ms", "2"},
              std::vector<std::string_view>{"--clock", "4MHz", "--delay", "2ms"}}) {
            for (const bool include : {false, true}) {
                std::vector<std::string_view> args = road;
                args.insert(args.end(), {"--family", family});
                if (include) {
                    args.push_back("--include");
                }
                const Outcome o = RunWith(args, kMarch1999);
                EXPECT_EQ(o.status, 0) << family << " " << road[0] << " " << o.err;
                EXPECT_NE(o.out.find("2000"), std::string::npos) << family << " " << road[0];
                EXPECT_EQ(o.err, "");
            }
        }
    }
}

// The module and nop in place of clrwdt bring the notes on pages, the watchdog and interrupts
// (and an include file its guards); without them every file is what it always was.
TEST(CommandLine, NewFileOptionsBringTheirNotes) {
    const Outcome module = RunWith({"--module", "--cycles", "2000"}, kMarch1999);
    EXPECT_EQ(module.status, 0) << module.err;
    EXPECT_TRUE(module.out.starts_with("; Modulo reubicable")) << module.out;
    EXPECT_TRUE(module.out.ends_with("\r\n        end\r\n"));
    EXPECT_NE(module.out.find("\r\n; - Borra el watchdog (clrwdt) en cada pasada"),
              std::string::npos);

    const Outcome nops = RunWith({"--include", "--no-clrwdt", "--cycles", "2000"}, kMarch1999);
    EXPECT_EQ(nops.status, 0) << nops.err;
    std::istringstream lines(nops.out);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(line.starts_with(";") || line.find("clrwdt") == std::string::npos) << line;
    }
    EXPECT_NE(nops.out.find("\r\n; - No borra el watchdog: nop en lugar de clrwdt"),
              std::string::npos);
    EXPECT_NE(nops.out.find("\r\n        if        (DEMORA >> .11)"), std::string::npos);

    const Outcome plain = RunWith({"--include", "--cycles", "2000"}, kMarch1999);
    EXPECT_EQ(plain.out.find("watchdog ("), std::string::npos);
    EXPECT_EQ(plain.out.find("        if"), std::string::npos);
}

TEST(CommandLine, SeveralDelaysMakeOneFileOrNone) {
    const Outcome o = RunWith({"--include", "--clock", "4MHz", "--delay", "Wait1ms=1ms", "--delay",
                               "Wait1s=1s", "--delay", "Wait7=7cycles"},
                              kMarch1999);
    EXPECT_EQ(o.status, 0) << o.err;
    for (const char* label : {"\r\nWait1ms", "\r\nWait1s", "\r\nWait7"}) {
        EXPECT_NE(o.out.find(label), std::string::npos) << label;
    }
    EXPECT_NE(o.out.find("Tiempo pedido: 1 s"), std::string::npos);
    EXPECT_NE(o.out.find("Error: 0 ciclos, 0 ppm"), std::string::npos);

    const Outcome refused = RunWith(
        {"--include", "--clock", "4MHz", "--delay", "Wait1ms=1ms", "--delay", "Big=60937860cycles"},
        kMarch1999);
    ExpectOneLineComplaint(refused, 3,
                           "--delay 'Big=60937860cycles': no routine of up to three loops takes "
                           "60937860 cycles");
    // The plain listing of a lone count keeps the window's answer; an exact delay names itself.
    EXPECT_EQ(RunWith({"--cycles", "60937860", "--family", "pic18"}).out, "Sorry! Can't help!");
    ExpectOneLineComplaint(RunWith({"--delay", "60937860cycles"}), 3,
                           "--delay '60937860cycles': no routine");
    EXPECT_EQ(RunWith({"--delay", "60937860cycles", "--any-count"}).status, 0);
}

// A stream whose device refuses every byte, as a full disk does.
class RefusingBuffer : public std::streambuf {
  protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(CommandLine, AWriteThatFailsIsItsOwnStatus) {
    RefusingBuffer buffer;
    std::ostream out(&buffer);
    std::ostringstream err;
    const std::vector<std::string_view> words = {"--cycles", "2000"};
    const request::Environment no_environment = [](const char*) -> const char* { return nullptr; };
    EXPECT_EQ(tardimancer::cli::Run(words, no_environment, out, err), 4);
    EXPECT_EQ(err.str(), "tardimancer-cli: cannot write to standard output\n");

    for (const char* redirect : {">/dev/full", ">&-"}) {
        for (const char* args : {"--cycles 2000", "--help", "--mhz 4 --print period"}) {
            const Outcome o = RunShell(std::string("% ") + args + " 2>&1 " + redirect);
            EXPECT_EQ(o.status, 4) << args << redirect;
            EXPECT_TRUE(o.out.starts_with("tardimancer-cli: cannot write to standard output: "))
                << o.out;
            EXPECT_EQ(o.out.find('\n'), o.out.size() - 1) << o.out;
        }
    }
    EXPECT_NE(RunShell("% --cycles 2000 2>&1 >/dev/full").out.find("No space left on device"),
              std::string::npos);
}

// Standard output a pipe whose reader has gone: the program ends as a Unix filter does, by
// SIGPIPE, with nothing on standard error (a shell's `set -o pipefail` sees 141). Where the
// signal is ignored, the write fails and that is status 4 and one line.
TEST(CommandLine, AClosedPipeEndsTheProgramByItsSignal) {
    for (const bool ignored : {false, true}) {
        SCOPED_TRACE(ignored);
        int out[2];
        int err[2];
        ASSERT_EQ(pipe(out), 0);
        ASSERT_EQ(pipe(err), 0);
        close(out[0]);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            signal(SIGPIPE, ignored ? SIG_IGN : SIG_DFL);
            dup2(out[1], STDOUT_FILENO);
            dup2(err[1], STDERR_FILENO);
            close(err[0]);
            execl(TARDIMANCER_CLI, TARDIMANCER_CLI, "--cycles", "2000", nullptr);
            _exit(127);
        }
        close(out[1]);
        close(err[1]);
        std::string messages;
        std::array<char, 512> buffer{};
        for (ssize_t n = 0; (n = read(err[0], buffer.data(), buffer.size())) > 0;) {
            messages.append(buffer.data(), static_cast<std::size_t>(n));
        }
        close(err[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (ignored) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 4) << status;
            EXPECT_EQ(messages, "tardimancer-cli: cannot write to standard output: Broken pipe\n");
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
            EXPECT_EQ(messages, "");
        }
    }
}

// The header under a user's own locale: German forms, built for the test with localedef.
TEST(CommandLine, HeaderFollowsTheUsersLocale) {
    const std::string dir = ::testing::TempDir() + "cli_locale";
    ASSERT_EQ(std::system(("mkdir -p " + dir + " && localedef -i de_DE -f ISO-8859-1 " + dir +
                           "/de_DE 2>/dev/null; test -d " + dir + "/de_DE")
                              .c_str()),
              0);
    const Outcome o =
        RunShell("env -u SOURCE_DATE_EPOCH LOCPATH=" + dir + " LC_ALL=de_DE % --cycles 2000");
    EXPECT_EQ(o.status, 0);
    // The second line ends in the date and time, '9' standing for any digit here.
    const std::string line = o.out.substr(0, o.out.find("\r\n", 70));
    const std::string_view form = "el 99.99.9999 Hs 99:99:99";
    ASSERT_GE(line.size(), form.size()) << line;
    const std::string_view end = std::string_view(line).substr(line.size() - form.size());
    for (std::size_t i = 0; i < form.size(); ++i) {
        EXPECT_TRUE(form[i] == '9' ? std::isdigit(static_cast<unsigned char>(end[i])) != 0
                                   : end[i] == form[i])
            << line;
    }
}

// The proof comes after the text is written, so a failed one still leaves the file to look
// at, and its status is the command's; a request that writes nothing proves nothing.
TEST(CommandLine, VerifiesWhatItWrote) {
    const auto run = [](std::vector<std::string_view> args, int verdict, std::string* proved) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = cli::Run(
            args, [](const char*) -> const char* { return nullptr; }, out, err,
            [&](const request::VerifyPlan& plan, std::string_view text) {
                *proved = std::string(text);
                EXPECT_EQ(plan.routines.size(), 1U);
                err << "verdict\n";
                return verdict;
            });
        return Outcome{status, out.str(), err.str()};
    };
    for (const int verdict : {request::kExitListing, request::kExitVerifyFailed,
                              request::kExitVerifyUnavailable}) {
        std::string proved;
        const Outcome o = run({"--cycles", "1000", "--include", "--verify"}, verdict, &proved);
        EXPECT_EQ(o.status, verdict);
        EXPECT_EQ(o.out, proved);
        EXPECT_NE(o.out.find("call DEMORA"), std::string::npos);
        EXPECT_EQ(o.err, "verdict\n");
    }
    std::string proved = "untouched";
    EXPECT_EQ(run({"--cycles", "1000"}, request::kExitVerifyFailed, &proved).status, 0);
    EXPECT_EQ(run({"--cycles", "587465769", "--verify"}, request::kExitVerifyFailed, &proved).status,
              3);
    EXPECT_EQ(proved, "untouched");
    ExpectOneLineComplaint(RunWith({"--mhz", "4", "--print", "period", "--verify"}), 2,
                           "--verify proves a listing or a file, not --print period");
}

// --check-program hands the program's name to the checker and writes nothing itself; it goes
// alone, and without a checker (the Windows program) it says so.
TEST(CommandLine, HandsCheckProgramToTheChecker) {
    std::string checked;
    std::ostringstream out;
    std::ostringstream err;
    const std::vector<std::string_view> args{"--check-program", "main.asm"};
    const int status = cli::Run(
        args, [](const char*) -> const char* { return nullptr; }, out, err, {},
        [&](std::string_view program) {
            checked = std::string(program);
            return request::kExitCheckHazard;
        });
    EXPECT_EQ(status, request::kExitCheckHazard);
    EXPECT_EQ(checked, "main.asm");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "");
    const Outcome without = RunWith({"--check-program", "main.asm"});
    EXPECT_EQ(without.status, request::kExitCheckUnavailable);
    EXPECT_EQ(without.out, "");
    EXPECT_EQ(without.err, request::kCheckWithoutToolsLine);
    ExpectOneLineComplaint(RunWith({"--check-program", "main.asm", "--cycles", "100"}), 2,
                           "--check-program goes alone: it checks a program and writes no delay");
    ExpectOneLineComplaint(RunWith({"--check-program="}), 2, "--check-program needs a file name");
    ExpectOneLineComplaint(RunWith({"--check-program"}), 2, "--check-program needs a value");
}

// --verify-file hands the file, the part and the expectations to the file verifier and writes
// nothing itself; it takes --part, --family and --expect alone, and without a verifier (the
// Windows program) it says so.
TEST(CommandLine, HandsVerifyFileToTheFileVerifier) {
    std::optional<request::VerifyFileAsk> asked;
    std::ostringstream out;
    std::ostringstream err;
    const std::vector<std::string_view> args{"--verify-file", "delays.inc", "--part", "16f84a",
                                             "--expect", "Wait=1000", "--expect", "Pause=7"};
    const int status = cli::Run(
        args, [](const char*) -> const char* { return nullptr; }, out, err, {}, {},
        [&](const request::VerifyFileAsk& ask) {
            asked = ask;
            return request::kExitVerifyFailed;
        });
    EXPECT_EQ(status, request::kExitVerifyFailed);
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(asked->path, "delays.inc");
    ASSERT_TRUE(asked->part && asked->stand_in);
    EXPECT_EQ(asked->part->display_name, "PIC16F84A");
    EXPECT_EQ(asked->stand_in->display_name, "PIC16F84");
    EXPECT_EQ(asked->expect,
              (std::vector<std::pair<std::string, std::int32_t>>{{"Wait", 1000}, {"Pause", 7}}));
    EXPECT_EQ(out.str() + err.str(), "");

    const Outcome without = RunWith({"--verify-file", "delays.inc"});
    EXPECT_EQ(without.status, request::kExitVerifyUnavailable);
    EXPECT_EQ(without.out, "");
    EXPECT_EQ(without.err, request::kVerifyFileWithoutToolsLine);
    ExpectOneLineComplaint(RunWith({"--verify-file", "delays.inc", "--cycles", "100"}), 2,
                           "--verify-file goes with --part, --family and --expect alone, not "
                           "--cycles: it proves a file and writes none");
    ExpectOneLineComplaint(RunWith({"--verify-file="}), 2, "--verify-file needs a file name");
    ExpectOneLineComplaint(RunWith({"--verify-file", "d.inc", "--expect", "Wait"}), 2,
                           "--expect takes NAME=CYCLES, not 'Wait'");
    ExpectOneLineComplaint(RunWith({"--verify-file", "d.inc", "--expect", "Wait=0"}), 2,
                           "--expect 'Wait=0': cycle count '0' is below 1");
}

// --name, --registers and --declare cblock=ADDR together, the text worked from the
// listing's rules: 2089 cycles are (4*129 + 4)*4 + 4 + 5, the first match with an inner pass
// of 4 (no inner filler) and 4 cycles of filler after the loops; the two-loop heads are P1 and
// P2; the inner counter's operand has one blank less; every line outside the routine a comment.
TEST(CommandLine, FileOptionsWriteTheTextWorkedByHand) {
    const Outcome o = RunWith({"--include", "--cycles", "2089", "--name", "Wait", "--registers",
                               "Outer,Inner", "--declare", "cblock=0x40"},
                              kMarch1999);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    const char* const expected[] = {
        "; Registros de las rutinas de este archivo (nunca corren a la vez)",
        "        cblock    0x40",
        "        Outer, Inner",
        "        endc",
        ";-------------------------------------------------------------",
        "; Generado con VAKO ver SP  r 1.0  el 3/7/99 Hs 2:05:09 pm",
        "; Descripcion: Delay 2089 ciclos",
        ";-------------------------------------------------------------",
        "Wait    movlw     .4        ; 1 set numero de repeticion  (B)",
        "        movwf     Outer     ; 1 |",
        "Wait_P1 movlw     .129      ; 1 set numero de repeticion  (A)",
        "        movwf     Inner     ; 1 |",
        "Wait_P2 clrwdt              ; 1 clear watchdog",
        "        decfsz    Inner, 1  ; 1 + (1) es el tiempo 0  ? (A)",
        "        goto      Wait_P2   ; 2 no, loop",
        "        decfsz    Outer,  1 ; 1 + (1) es el tiempo 0  ? (B)",
        "        goto      Wait_P1   ; 2 no, loop",
        "Wait_L1 goto Wait_L2        ; 2 ciclos delay",
        "Wait_L2 goto Wait_L3        ; 2 ciclos delay",
        "Wait_L3 ",
        "        return              ; 2+2 Fin.",
        ";-------------------------------------------------------------",
        ";",
        ";",
        ";",
        "; Requerimientos   ",
        "; -----------------",
        "; - Declaracion de Outer (registro)",
        "; - Declaracion oe Inner (registro)",
        "; - 1 nivel Stack",
        ";",
        "; Ejemplo de uso",
        "; --------------",
        "; call Wait        ; Delay 2089 ciclos (incluyen  call+return)",
    };
    std::string text;
    for (const char* line : expected) {
        text += std::string(line) + "\r\n";
    }
    EXPECT_EQ(o.out, text);
}

// A build that writes standard output into its include file must never get the window's
// refusal there.
TEST(CommandLine, AnIncludeRefusalWritesNothingToStandardOutput) {
    ExpectOneLineComplaint(RunWith({"--include", "--cycles", "60937860"}), 3,
                           "tardimancer-cli: --cycles 60937860: no routine of up to three loops "
                           "takes 60937860 cycles (--any-count adds a fourth loop)");
    ExpectOneLineComplaint(RunWith({"--include", "--mhz", "4", "--ms", "60937.86"}), 3,
                           ": no routine of up to three loops takes 60937860 cycles");
}

TEST(CommandLine, AWriterErrorNamesItsDelay) {
    const struct {
        std::vector<std::string_view> args;
        const char* err;
    } cases[] = {
        {{"--include", "--clock", "4MHz", "--delay", "First=1ms", "--delay", "Wait-1=1s"},
         "tardimancer-cli: --delay 'Wait-1=1s': a name is letters, digits and _, not starting "
         "with a digit\n"},
        {{"--include", "--delay", "First=1ms", "--clock", "4MHz", "--delay", "Short=3cycles"},
         "tardimancer-cli: --delay 'Short=3cycles': a delay below 4 cycles cannot be a routine "
         "to call (the call and the return take 4): write it in place\n"},
        {{"--include", "--cycles", "3"},
         "tardimancer-cli: --cycles 3: a delay below 4 cycles cannot be a routine to call (the "
         "call and the return take 4): write it in place\n"},
        {{"--cycles", "2089", "--registers", "Vako0"},
         "tardimancer-cli: 1 registers given, but a routine of this file has 2 loops and needs "
         "one for each\n"},
    };
    for (const auto& c : cases) {
        const Outcome o = RunWith(c.args);
        EXPECT_EQ(o.status, 2) << c.err;
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, c.err);
    }
}

// Two delays of one name are refused as such, before the solver is asked for either: here the
// first has no routine of three loops, which would otherwise be the answer.
TEST(CommandLine, DelaysThatShareANameAreRefusedBeforeSolving) {
    const Outcome o = RunWith({"--delay", "Twice=60937860cycles", "--delay", "Twice=7cycles"});
    ExpectOneLineComplaint(o, 2,
                           "--delay 'Twice=7cycles': two delays of one file, or a delay and a "
                           "register, use the label Twice: give each delay its own name");
    ExpectOneLineComplaint(RunWith({"--include", "--cycles", "2000", "--name", "Wait", "--delay",
                                    "7cycles"}),
                           2, "--delay goes without --cycles");
}

// The header's achieved time is in the largest unit it reaches: at 4 MHz a cycle is 1 us.
TEST(CommandLine, NotesChangeTheUnitWhereTheTimeReachesIt) {
    const struct {
        const char* clock;
        const char* delay;
        const char* note;
    } cases[] = {
        {"4MHz", "1000000cycles", "; Tiempo logrado: 1 s\r\n"},
        {"4MHz", "999999cycles", "; Tiempo logrado: 999.999 ms\r\n"},
        {"4MHz", "1000cycles", "; Tiempo logrado: 1 ms\r\n"},
        {"4MHz", "999cycles", "; Tiempo logrado: 999 us\r\n"},
        {"4MHz", "1cycles", "; Tiempo logrado: 1 us\r\n"},
        {"8MHz", "1cycles", "; Tiempo logrado: 500 ns\r\n"},
    };
    for (const auto& c : cases) {
        const Outcome o = RunWith({"--clock", c.clock, "--delay", c.delay}, kMarch1999);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_NE(o.out.find(c.note), std::string::npos) << c.delay << "\n" << o.out;
    }
}

// A clock of 0 Hz takes nothing from a count in cycles, and gives no time to achieve.
TEST(CommandLine, AClockOfZeroHertzGivesACountInCyclesNoTime) {
    const Outcome o = RunWith({"--clock", "0Hz", "--delay", "7cycles"}, kMarch1999);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("; Descripcion: Delay 7 ciclos\r\n; Pedido: 7 cycles\r\n; Reloj: 0 "
                         "Hz\r\n; Cuenta: 7 ciclos\r\n; Error: 0 ciclos, 0 ppm\r\n;-----"),
              std::string::npos)
        << o.out;
    EXPECT_EQ(RunWith({"--clock", "0Hz", "--delay", "7cycles", "--print", "cycles"}).out, "7\n");
    ExpectOneLineComplaint(RunWith({"--clock", "0Hz", "--delay", "1s"}), 2,
                           "--delay '1s' comes to 0 cycles");
}

}  // namespace
}  // namespace tardimancer::cli
