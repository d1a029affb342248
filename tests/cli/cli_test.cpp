#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_run.h"
#include "listing/string_memo.h"
#include "solver/compute_code.h"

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
        listing::StringMemo memo;
        solver::NoWindowHost host;
        const listing::HeaderClock clock{[] { return listing::CivilTime{1999, 3, 7, 14, 5, 9}; },
                                         {}};
        solver::ComputeCode(count, {memo, host}, clock);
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

// The installed program, as a build script runs it: bytes on stdout and the exit status.
Outcome RunProgram(const std::string& args) {
    const std::string command =
        "SOURCE_DATE_EPOCH=920815509 " TARDIMANCER_CLI " " + args + " 2>/dev/null";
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

}  // namespace
}  // namespace tardimancer::cli
