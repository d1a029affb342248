// The page guards of an include file stop gpasm where a routine is placed where it cannot run,
// naming it, and stay silent where it is placed soundly, at no word of code and no cycle; nop
// in place of clrwdt keeps every count, and only the routine that clears the watchdog outlasts
// it.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "listing/listing_file.h"
#include "solver/engine_search.h"
#include "tests/proof/delay_files.h"
#include "tests/proof/scratch_dir.h"
#include "tests/proof/sim_pieces.h"
#include "tests/proof/with_toolchain.h"

namespace tardimancer::proof {
namespace {

using listing::DelayRequest;
using listing::Family;

std::string IncludeText(const DelayRequest& delay, Family family, bool guarded,
                        bool clear_watchdog = true,
                        listing::Language language = listing::Language::Spanish) {
    listing::FileOptions options;
    options.family = family;
    options.include_form = true;
    options.safety_notes = guarded;
    options.clear_watchdog = clear_watchdog;
    options.language = language;
    return FileText({&delay, 1}, options);
}

// `cycles` as a compact file's delay: its label and the shared loop it jumps into.
DelayRequest Compact(std::int32_t cycles) {
    DelayRequest delay{"Wait", cycles, {}, {}};
    delay.engine = solver::FindEngineCall(cycles);
    EXPECT_TRUE(delay.engine) << cycles;
    return delay;
}

struct Assembled {
    bool failed = false;
    std::string output;
    std::string hex;
    std::map<std::string, std::uint32_t> labels;
};

// A source that calls the routine from address 0 and places the include file at `org`.
Assembled AssembleAt(const Toolchain& tools, const Part& part, Family family,
                     const std::string& include, std::uint32_t org) {
    const ScratchDir dir;
    WriteFile(dir.Path() / "delay.inc", include);
    WriteFile(dir.Path() / "main.asm",
              "        list      p=" + part + "\r\n        include   \"p" + part +
                  ".inc\"\r\n        org       0\r\n        " +
                  std::string(listing::FactsOf(family).call) +
                  "     Wait\r\n        goto      $\r\n        org       " + std::to_string(org) +
                  "\r\n        include   \"delay.inc\"\r\nAfterIt\r\n        end\r\n");
    // gpasm reads numbers in hex unless told otherwise; `org` above is decimal.
    Assembled a;
    a.failed =
        RunIn(dir.Path(), Quoted(tools.gpasm.string()) + " -r dec main.asm", "gpasm.out") != 0;
    a.output = ReadFile(dir.Path() / "gpasm.out");
    if (!a.failed) {
        a.hex = ReadFile(dir.Path() / "main.hex");
        a.labels = LabelAddresses(ReadFile(dir.Path() / "main.lst"));
    }
    return a;
}

// Three loops of 2 passes with the most filler a pass and the end take, some 50 words of code:
// ((35*2 + 4)*2 + 4)*2 + 35 + 5 = 344 cycles, worked by hand.
const DelayRequest kLong{"Wait", 344, {{2, 2, 2}, 35, 35}, {}};

// The words of code the routine takes, as gpasm places it.
std::uint32_t Words(const Toolchain& tools, const Part& part, Family family,
                    const std::string& include) {
    const Assembled probe = AssembleAt(tools, part, family, include, 0x80);
    EXPECT_FALSE(probe.failed) << probe.output;
    return probe.failed ? 0 : probe.labels.at("AfterIt") - 0x80;
}

struct GuardCase {
    Part part;
    Family family;
    std::uint32_t page;
    friend void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.part; }
};

// Parts of more than one page of each family that has pages.
const GuardCase kGuardCases[] = {
    {"16f877a", Family::Midrange, 2048},
    {"16f1788", Family::Enhanced, 2048},
    {"12f509", Family::Baseline, 512},
};

class PageGuards : public WithToolchain<GuardCase> {};

// Placed across a page boundary, at its edges and (on baseline) about the last word a call
// reaches, the guarded text of `delay` stops gpasm naming it where it cannot run, in either
// language, and assembles to the same words as the unguarded one where it can.
void ExpectGuards(const Toolchain& tools, const GuardCase& c, const DelayRequest& delay,
                  std::uint32_t least_words) {
    const std::string guarded = IncludeText(delay, c.family, true);
    const std::string english =
        IncludeText(delay, c.family, true, true, listing::Language::English);
    const std::string plain = IncludeText(delay, c.family, false);
    const std::uint32_t words = Words(tools, c.part, c.family, plain);
    ASSERT_GT(words, least_words);

    const std::string crosses = "Wait cruza un limite de pagina";
    const std::string too_high = "Wait empieza pasadas las primeras 256 palabras";
    const std::string crosses_en = "Wait crosses a page boundary";
    const std::string too_high_en = "Wait starts past the first 256 words";
    struct Placement {
        std::uint32_t org;
        std::vector<std::string> errors;  // none: a sound placement
    };
    std::vector<Placement> placements{
        {c.page - words / 2, {crosses}},  // straddles the first page boundary
        {c.page - words, {}},             // its last word is the page's last
        {c.page, {}},                     // the first word of the next page
    };
    if (c.family == Family::Baseline) {
        placements[0].errors.push_back(too_high);
        placements.push_back({0xFF, {}});           // the last entry call reaches
        placements.push_back({0x100, {too_high}});  // the first it does not
        placements[1].errors.push_back(too_high);   // c.page - words is in the upper half too
    }
    for (const Placement& p : placements) {
        SCOPED_TRACE("org " + std::to_string(p.org));
        const Assembled with = AssembleAt(tools, c.part, c.family, guarded, p.org);
        const Assembled without = AssembleAt(tools, c.part, c.family, plain, p.org);
        EXPECT_FALSE(without.failed) << "without guards gpasm says nothing: " << without.output;
        EXPECT_EQ(with.failed, !p.errors.empty()) << with.output;
        for (const std::string& error : {crosses, too_high}) {
            const bool expected =
                std::find(p.errors.begin(), p.errors.end(), error) != p.errors.end();
            EXPECT_EQ(with.output.find(error) != std::string::npos, expected) << with.output;
        }
        if (p.errors.empty()) {
            EXPECT_EQ(with.hex, without.hex) << "the guards add a word of code";
        }
        // In English the same guards stop gpasm at the same places, in English, and the
        // code is word for word the Spanish file's.
        const Assembled in_english = AssembleAt(tools, c.part, c.family, english, p.org);
        EXPECT_EQ(in_english.failed, with.failed) << in_english.output;
        EXPECT_EQ(in_english.hex, with.hex);
        for (const auto& [spanish, translated] : {std::pair{crosses, crosses_en},
                                                  std::pair{too_high, too_high_en}}) {
            EXPECT_EQ(in_english.output.find(translated) != std::string::npos,
                      with.output.find(spanish) != std::string::npos)
                << in_english.output;
        }
    }
}

TEST_P(PageGuards, FireAtABadPlacementAndCostNothingAtAGoodOne) {
    ExpectGuards(Tools(), GetParam(), kLong, 40);
}

// A compact file's delay and the shared loop after it: the loop must share the delay's page
// (the delay jumps into it) and on baseline the delay's label must lie where call reaches.
TEST_P(PageGuards, HoldADelayOfTheSharedLoopToItsPage) {
    ExpectGuards(Tools(), GetParam(), Compact(100001), 18);
}

INSTANTIATE_TEST_SUITE_P(Proof, PageGuards, ::testing::ValuesIn(kGuardCases),
                         [](const auto& tested) { return "p" + tested.param.part; });

struct TimedCase {
    Part part;
    Family family;
    bool at_edge;  // against its page's end, or on baseline at 0xFF, the last word call reaches
    bool clear_watchdog;
    DelayRequest delay;
    friend void PrintTo(const TimedCase& c, std::ostream* os) {
        *os << c.part << " " << c.delay.cycles;
    }
};

class GuardedTiming : public WithToolchain<TimedCase> {};

// In gpsim the guarded routine at the edge of its page, and the routine with nop in place of
// clrwdt, take their counts exactly.
TEST_P(GuardedTiming, TakesItsCount) {
    const TimedCase& c = GetParam();
    const std::string include = IncludeText(c.delay, c.family, true, c.clear_watchdog);
    Program program = CallFromInclude(include, "Wait", c.part, c.family);
    if (c.at_edge) {
        const std::uint32_t org =
            c.family == Family::Baseline ? 0xFF : 2048 - Words(Tools(), c.part, c.family, include);
        program.subroutines =
            "        org     " + std::to_string(org) + "\r\n" + program.subroutines;
        program.head = "        radix   dec\r\n";
    }
    ExpectCycles(program, c.delay.cycles);
}

std::vector<TimedCase> TimedCases() {
    std::vector<TimedCase> cases{
        {"16f877a", Family::Midrange, true, true, kLong},
        {"16f1823", Family::Enhanced, true, true, kLong},
        {"12f508", Family::Baseline, true, true, kLong},
    };
    // nop in place of clrwdt in the loop and in the filler's odd cycle (7 and 2061).
    for (const Family family :
         {Family::Baseline, Family::Midrange, Family::Enhanced, Family::Pic18}) {
        for (const std::int32_t cycles : {7, 2061, 100000}) {
            cases.push_back({PartOf(family), family, false, false, Solved("Wait", cycles)});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Proof, GuardedTiming, ::testing::ValuesIn(TimedCases()),
                         [](const auto& tested) {
                             const TimedCase& c = tested.param;
                             return "p" + c.part + "_" + std::to_string(c.delay.cycles) +
                                    (c.clear_watchdog ? "_at_the_edge" : "_nop");
                         });

class Watchdog : public WithToolchain<std::tuple<bool, bool>> {};

// With the watchdog running (about 90,000 cycles with the prescaler on the timer), a delay of
// 300,000 cycles returns if it clears the watchdog, and resets the part if it writes nop: a
// routine of its own, or a compact file's delay whose shared loop clears it as lo wraps.
TEST_P(Watchdog, OnlyTheRoutineThatClearsItOutlastsIt) {
    const auto [clears, compact] = GetParam();
    const DelayRequest delay = compact ? Compact(300000) : Solved("Wait", 300000);
    Program program = CallFromInclude(IncludeText(delay, Family::Midrange, true, clears), "Wait",
                                      "16f84", Family::Midrange);
    program.config = "        __config _CP_OFF & _WDT_ON & _PWRTE_ON & _XT_OSC";
    // The prescaler goes to the timer, so the watchdog runs its shortest period; 3 cycles.
    program.timed =
        "        bsf     STATUS, RP0\r\n        bcf     OPTION_REG, PSA\r\n"
        "        bcf     STATUS, RP0\r\n" +
        program.timed;
    const Measurement m = Measure(program, delay.cycles + 1000);
    if (clears) {
        ASSERT_TRUE(m.cycles) << Describe(m);
        EXPECT_EQ(*m.cycles, 3 + delay.cycles);
    } else {
        EXPECT_FALSE(m.cycles) << Describe(m);
        EXPECT_NE(m.simulator_output.find("WDT"), std::string::npos) << Describe(m);
    }
}

INSTANTIATE_TEST_SUITE_P(Proof, Watchdog, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const auto& tested) {
                             return std::string(std::get<0>(tested.param) ? "clrwdt" : "nop") +
                                    (std::get<1>(tested.param) ? "_compact" : "");
                         });

}  // namespace
}  // namespace tardimancer::proof
