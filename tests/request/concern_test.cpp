// Every kind of complaint names the word of the command line (or the variable) it is about,
// so that a front end with a control per option marks the right one: the option whose value
// is wrong, the one that is missing, the delay (and the part of it) at fault; a complaint
// about the command line as a whole names none.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "request/request.h"

namespace tardimancer::request {
namespace {

using Part = Concern::Part;

struct Case {
    std::vector<std::string_view> args;
    int status;
    std::string_view says;  // a part of the message, so the case is the rule it is meant to be
    std::optional<Concern> concern;
    const char* epoch = "0";
};

Concern Option(const char* name, std::size_t occurrence = 0, Part part = Part::Value) {
    return {name, occurrence, part};
}

const std::vector<Case>& Cases() {
    // Names that the labels' suffixes, or the assembler's limit, make too long.
    static const std::string kLongName(29, 'a');
    static const std::string kTooLongName(33, 'a');
    static const std::vector<Case> kCases = {
        // The words themselves.
        {{"--cycles", "5", "--bogus"}, 2, "unknown option", std::nullopt},
        {{"--cycles", "5", "stray"}, 2, "unexpected argument", std::nullopt},
        {{"--cycles"}, 2, "--cycles needs a value", Option("--cycles")},
        {{"--cycles", "5", "--include=1"}, 2, "--include takes no value", Option("--include")},
        {{"--cycles", "5", "--cycles", "6"}, 2, "given twice", Option("--cycles", 1)},
        {{"--cycles", "abc"}, 2, "not a decimal number", Option("--cycles")},
        {{"--cycles", "1.5"}, 2, "not a whole number", Option("--cycles")},
        {{"--cycles", "2147483648"}, 2, "outside the range", Option("--cycles")},
        {{"--cycles", "0"}, 2, "below 1", Option("--cycles")},
        {{"--cycles", "5"},
         2,
         "not a plain non-negative integer",
         Option("SOURCE_DATE_EPOCH"),
         "1e9"},
        {{"--cycles", "5"}, 2, "beyond the year 9999", Option("SOURCE_DATE_EPOCH"), "253402300800"},
        {{"--clock", "4mhz", "--delay", "1ms"}, 2, "--clock '4mhz'", Option("--clock")},
        {{"--clock", "4MHz", "--delay", "1ms", "--delay", "=2ms"},
         2,
         "empty name",
         Option("--delay", 1, Part::Name)},
        {{"--clock", "4MHz", "--delay", "1ms", "--delay", "x=2parsecs"},
         2,
         "unknown unit",
         Option("--delay", 1)},
        {{"--clock", "4MHz", "--delay", "1ms", "--round", "sideways"},
         2,
         "--round takes",
         Option("--round")},
        {{"--cycles", "5", "--round", "up"}, 2, "--round goes with --delay", Option("--round")},
        {{"--cycles", "5", "--print", "all"}, 2, "--print takes", Option("--print")},
        {{"--cycles", "5", "--include", "--module"},
         2,
         "--module goes without --include",
         Option("--module")},
        {{"--cycles", "5", "--declare", "none"}, 2, "--declare goes with", Option("--declare")},
        {{"--cycles", "5", "--include", "--declare", "heap"},
         2,
         "--declare takes",
         Option("--declare")},
        {{"--cycles", "5", "--module", "--declare", "cblock"},
         2,
         "takes only --declare none",
         Option("--declare")},
        {{"--cycles", "5", "--family", "avr"}, 2, "--family takes", Option("--family")},
        {{"--cycles", "5", "--lang", "fr"}, 2, "--lang takes", Option("--lang")},
        {{"--cycles", "5", "--part", "nosuch"}, 2, "no part this program knows", Option("--part")},
        {{"--cycles", "5", "--family", "pic18", "--part", "16f877a"},
         2,
         "as --family says",
         Option("--part")},
        {{"--cycles", "5", "--output="}, 2, "--output needs a file name", Option("--output")},
        {{"--cycles", "5", "--print", "cycles", "--verify"},
         2,
         "--verify proves",
         Option("--verify")},
        // The roads and what goes with them: the option to give is the one named.
        {{"--cycles", "5", "--mhz", "4", "--ms", "1"},
         2,
         "--cycles goes without",
         Option("--cycles")},
        {{"--delay", "7cycles", "--cycles", "5"}, 2, "--delay goes without", Option("--delay")},
        {{"--clock", "4MHz"}, 2, "--clock goes with --delay", Option("--clock")},
        {{"--delay", "7cycles", "--delay", "1ms"}, 2, "needs --clock", Option("--clock")},
        {{"--cycles", "5", "--print", "period"}, 2, "--print period needs", Option("--print")},
        {{"--cycles", "5", "--print", "cycles"}, 2, "--print cycles needs", Option("--print")},
        {{"--name", "Wait"}, 2, "nothing to do", std::nullopt},
        {{"--mhz", "4"}, 2, "--mhz needs --ms", Option("--ms")},
        {{"--ms", "1"}, 2, "--ms needs --mhz", Option("--mhz")},
        // The counts: the window's conversions by the field that caused them, the exact road's
        // by the delay.
        {{"--mhz", "4", "--ms", "0"}, 2, "comes to 0 cycles", Option("--ms")},
        {{"--clock", "4MHz", "--delay", "1ms", "--delay", "100000s"},
         2,
         "cycles (",
         Option("--delay", 1)},
        {{"--mhz", "abc", "--ms", "1"}, 1, "division by zero", Option("--mhz")},
        {{"--mhz", "1e400", "--print", "period"}, 1, "overflow", Option("--mhz")},
        {{"--mhz", "1e400", "--ms", "1"}, 1, "overflow", Option("--mhz")},
        {{"--mhz", "4", "--ms", "1e400"}, 1, "overflow", Option("--ms")},
        {{"--mhz", "0", "--ms", "1"}, 1, "division by zero", Option("--mhz")},
        {{"--mhz", "0", "--ms", "0"}, 1, "Invalid floating point", Option("--mhz")},
        {{"--mhz", "100000000000", "--ms", "1"}, 1, "division by zero", Option("--mhz")},
        {{"--mhz", "0", "--ms", "abc"}, 1, "Invalid floating point", Option("--mhz")},
        {{"--mhz", "1e400", "--ms", "1e400"}, 1, "overflow", Option("--mhz")},
        {{"--mhz", "0", "--ms", "1e400"}, 1, "overflow", Option("--ms")},
        {{"--mhz", "4", "--ms", "99999999999"}, 1, "Invalid floating point", Option("--ms")},
        // Refusals, by the word that gave the count.
        {{"--cycles", "60937860"}, 3, "", Option("--cycles")},
        {{"--cycles", "60937860", "--include"}, 3, "no routine", Option("--cycles")},
        {{"--mhz", "4", "--ms", "60937.86", "--include"}, 3, "no routine", Option("--ms")},
        {{"--clock", "4MHz", "--delay", "W1=1ms", "--delay", "W2=2ms", "--delay",
          "W3=60937860cycles"},
         3,
         "no routine",
         Option("--delay", 2)},
        // The writer's rules: the name of the delay or --name, the counters, their place, the
        // part, the form.
        {{"--cycles", "5", "--name", "9a"}, 2, "a name is letters", Option("--name")},
        {{"--cycles", "5", "--name", "nop"}, 2, "'nop' is", Option("--name")},
        {{"--cycles", "5", "--name", kTooLongName}, 2, "at most 32", Option("--name")},
        {{"--clock", "4MHz", "--delay", "Wait=1ms", "--delay", "9a=2ms"},
         2,
         "a name is letters",
         Option("--delay", 1, Part::Name)},
        {{"--clock", "4MHz", "--delay", "1ms", "--delay", "2ms", "--name", "9a"},
         2,
         "a name is letters",
         Option("--name")},
        {{"--clock", "4MHz", "--delay", "a=1ms", "--delay", "a=2ms"},
         2,
         "use the label a",
         Option("--delay", 1, Part::Name)},
        {{"--cycles", "2000", "--registers", "DEMORA"},
         2,
         "use the label DEMORA",
         Option("--name")},
        {{"--cycles", "60937860", "--any-count", "--name", kLongName},
         2,
         "adds up to",
         Option("--name")},
        {{"--cycles", "5", "--registers", "9r"}, 2, "a register is letters", Option("--registers")},
        {{"--cycles", "5", "--registers", "a,a"}, 2, "given twice", Option("--registers")},
        {{"--cycles", "5", "--registers", "STATUS"}, 2, "register name", Option("--registers")},
        {{"--cycles", "2000000", "--registers", "a"}, 2, "registers given", Option("--registers")},
        {{"--cycles", "3", "--include"}, 2, "cannot be a routine to call", Option("--cycles")},
        {{"--mhz", "4", "--ms", "0.001", "--module"},
         2,
         "cannot be a routine to call",
         Option("--ms")},
        {{"--delay", "7cycles", "--delay", "3cycles", "--include"},
         2,
         "cannot be a routine to call",
         Option("--delay", 1)},
        {{"--cycles", "2000", "--include", "--part", "16f877a", "--declare", "cblock=0x20"},
         2,
         "puts the counter",
         Option("--declare")},
        {{"--cycles", "2000", "--include", "--family", "pic18", "--declare", "cblock=0x100"},
         2,
         "outside",
         Option("--declare")},
        {{"--cycles", "2000", "--module", "--family", "baseline"},
         2,
         "cannot be a module",
         Option("--module")},
        {{"--cycles", "2000", "--module", "--part", "16f1459"},
         2,
         "no shared RAM",
         Option("--part")},
    };
    return kCases;
}

Result RunAt(std::vector<std::string_view> args, const char* epoch) {
    const Host host{[epoch](const char* name) -> const char* {
                        return std::string_view(name) == "SOURCE_DATE_EPOCH" ? epoch : nullptr;
                    },
                    [] { return listing::CivilTime{}; },
                    {}};
    return request::Run(args, host);
}

std::string Shown(const std::optional<Concern>& concern) {
    if (!concern) {
        return "none";
    }
    return concern->option + " #" + std::to_string(concern->occurrence) +
           (concern->part == Part::Name ? " name" : " value");
}

TEST(Concern, EveryComplaintNamesTheWordItIsAbout) {
    for (const Case& c : Cases()) {
        std::string line;
        for (const std::string_view arg : c.args) {
            line += std::string(arg) + " ";
        }
        SCOPED_TRACE(line + "SOURCE_DATE_EPOCH=" + c.epoch);
        const Result result = RunAt(c.args, c.epoch);
        EXPECT_EQ(result.status, c.status) << result.error;
        EXPECT_NE((result.error + result.output).find(c.says), std::string::npos) << result.error;
        EXPECT_EQ(Shown(result.concern), Shown(c.concern)) << result.error;
    }
}

TEST(Concern, AListingConcernsNothing) {
    const Result result = RunAt({"--cycles", "2000", "--name", "Wait"}, "0");
    EXPECT_EQ(result.status, kExitListing);
    EXPECT_EQ(result.concern, std::nullopt);
}

}  // namespace
}  // namespace tardimancer::request
