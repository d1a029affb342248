// The shared loop of --compact and the W-count routines of --delay-w held to gpsim on one
// part of each family: an include file of delays at every tier's edges and inside each tier,
// and of W routines called with W = 1, 2, 3, 255 and 0, each called from every bank with all
// general-purpose RAM filled with a pattern. Every call takes exactly its count (for a W
// routine from the movlw before the call to the instruction after it), and at the end the
// counters are 0 and every other byte keeps its pattern.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "listing/family.h"
#include "listing/part_table.h"
#include "tests/proof/delay_files.h"
#include "tests/proof/part_run.h"
#include "tests/proof/scratch_dir.h"
#include "tests/proof/with_toolchain.h"

namespace tardimancer::proof {
namespace {

using listing::Family;
using listing::PartFacts;
using listing::RamRange;

// Worked by hand from the loop's formulas: short 15 + r + 5 L (r 0..4), long 10 + r + 5 L +
// 1281 (H - 1) (r 0..5); 14 is below its reach and 327951 above it.
constexpr std::int32_t kFromEveryBank[] = {14, 15, 19, 20, 24, 25, 1298, 1299, 1300, 2576};
constexpr std::int32_t kFromOneBank[] = {100001, 327950, 327951};

struct UnitCall {
    const char* name;
    std::int32_t unit;
    int w;
};
// The shortest unit (no body) at the edges of W from every bank; the steps between and a unit
// with a loop in its body from the first. (gpsim takes at most 1024 breakpoints, two a call,
// and the PIC16F1823 has 32 banks.)
constexpr UnitCall kUnitsFromEveryBank[] = {{"Wten", 10, 1}, {"Wten", 10, 0}};
constexpr UnitCall kUnitsFromOneBank[] = {{"Wten", 10, 2},    {"Wten", 10, 3},
                                          {"Wten", 10, 255},  {"Wloop", 300, 1},
                                          {"Wloop", 300, 255}, {"Wloop", 300, 0}};

const char* const kParts[] = {"PIC16F877A", "PIC16F1823", "PIC12F509", "PIC18F452"};

std::string Delay(std::int32_t cycles) {
    return "T" + std::to_string(cycles);
}

std::string IncludeFile(const PartFacts& part) {
    std::vector<std::string> words{"--include", "--compact", "--part", std::string(part.name),
                                   "--delay-w", "Wten=10cycles", "--delay-w", "Wloop=300cycles"};
    for (const auto& list : {std::vector<std::int32_t>(std::begin(kFromEveryBank),
                                                       std::end(kFromEveryBank)),
                             std::vector<std::int32_t>(std::begin(kFromOneBank),
                                                       std::end(kFromOneBank))}) {
        for (const std::int32_t cycles : list) {
            words.push_back("--delay");
            words.push_back(Delay(cycles) + "=" + std::to_string(cycles) + "cycles");
        }
    }
    return CommandOutput(std::vector<std::string_view>(words.begin(), words.end()));
}

// The counters the file declares: the cblock's address and how many names follow it.
RamRange Counters(const std::string& text) {
    const std::string cblock = "        cblock    0x";
    const std::size_t at = text.find(cblock);
    EXPECT_NE(at, std::string::npos) << text;
    if (at == std::string::npos) {
        return {0, 0};
    }
    const auto first =
        static_cast<std::uint32_t>(std::stoul(text.substr(at + cblock.size()), nullptr, 16));
    const std::size_t names = text.find("\r\n", at) + 2;
    const std::string line = text.substr(names, text.find("\r\n", names) - names);
    const auto count = static_cast<std::uint32_t>(std::count(line.begin(), line.end(), ',') + 1);
    return {first, first + count - 1};
}

std::uint8_t Pattern(std::uint32_t address) {
    const auto byte = static_cast<std::uint8_t>(address * 0x3B + 0x5A);
    return byte == 0 ? 0xA5 : byte;
}

struct Timed {
    std::string what;
    std::int64_t cycles;
    std::size_t mark;  // the mark before it; the next one follows it
};

class SharedLoopAndUnits : public WithToolchain<const char*> {};

TEST_P(SharedLoopAndUnits, TakeTheirCountsFromEveryBankAndTouchOnlyTheirCounters) {
    const PartFacts& part = *listing::FindPart(GetParam());
    const std::string delays = IncludeFile(part);
    const RamRange counters = Counters(delays);
    // The counters sit in RAM every bank reaches, so no bank is named to the caller.
    ASSERT_EQ(delays.find(": al llamar, banco "), std::string::npos);

    PartProgram program;
    program.files.emplace_back("delay.inc", delays);
    std::vector<Timed> timed;
    std::string code;
    const auto mark = [&](const std::string& line) {
        const std::string label = "Mark" + std::to_string(program.marks.size());
        program.marks.push_back(label);
        code += label + line + "\r\n";
    };
    const std::string call = std::string(listing::FactsOf(part.family).call);
    const auto time = [&](const std::string& what, std::int64_t cycles, const std::string& body) {
        timed.push_back({what, cycles, program.marks.size()});
        mark(body);
        mark("   nop");
    };
    std::int64_t total = 0;
    const auto units = [&](std::span<const UnitCall> calls, const std::string& where) {
        for (const UnitCall& u : calls) {
            const std::int64_t cycles = std::int64_t{u.unit} * (u.w == 0 ? 256 : u.w);
            // The load of W is the first instruction of the span.
            time(std::string(u.name) + " W=" + std::to_string(u.w) + where, cycles,
                 "   movlw   ." + std::to_string(u.w) + "\r\n        " + call + "    " + u.name);
            total += cycles;
        }
    };
    for (std::uint32_t bank = part.banks; bank-- > 0;) {
        code += SelectBank(part, bank);
        const std::string where = " from bank " + std::to_string(bank);
        for (const std::int32_t cycles : kFromEveryBank) {
            time(Delay(cycles) + where, cycles, "   " + call + "    " + Delay(cycles));
            total += cycles;
        }
        units(kUnitsFromEveryBank, where);
    }
    // Bank 0 is selected now.
    for (const std::int32_t cycles : kFromOneBank) {
        time(Delay(cycles), cycles, "   " + call + "    " + Delay(cycles));
        total += cycles;
    }
    units(kUnitsFromOneBank, "");
    const std::string last = "Mark" + std::to_string(program.marks.size());
    mark(std::string(part.family == Family::Pic18 ? "   bra     " : "   goto    ") + last);

    const std::string number(part.gpasm_name.substr(1));
    program.part = number;
    program.source = "        list    p=" + number + "\r\n        #include <p" + number +
                     ".inc>\r\n        org     0\r\n        nop\r\n" + code +
                     "        #include \"delay.inc\"\r\n        end\r\n";
    for (const RamRange& range : part.gpr) {
        for (std::uint32_t a = range.first; a <= range.last; ++a) {
            program.fill[a] = Pattern(a);
        }
    }
    program.cycle_limit = total + 100000;

    const PartRunResult run = RunOnPart(Tools(), program);
    ASSERT_TRUE(run.failure.empty()) << Describe(program, run);
    std::string wrong;
    for (const Timed& t : timed) {
        const std::int64_t took = run.cycles[t.mark + 1] - run.cycles[t.mark];
        if (took != t.cycles) {
            wrong += t.what + " took " + std::to_string(took) + " cycles, not " +
                     std::to_string(t.cycles) + "\n";
        }
    }
    for (const auto& [address, value] : program.fill) {
        const bool counter = counters.Holds(address);
        const auto it = run.ended.find(address);
        const int now = it == run.ended.end() ? -1 : it->second;
        if (now != (counter ? 0 : value)) {
            char text[64];
            std::snprintf(text, sizeof text, "%s 0x%03X ends as %d\n",
                          counter ? "counter" : "GPR", address, now);
            wrong += text;
        }
    }
    EXPECT_EQ(wrong, "") << Describe(program, run);
}

INSTANTIATE_TEST_SUITE_P(Proof, SharedLoopAndUnits, ::testing::ValuesIn(kParts),
                         [](const auto& tested) { return std::string(tested.param); });

// The program words of an Intel hex file below `limit` (a word address): its data records.
std::size_t HexWords(const std::string& hex, std::uint32_t limit) {
    std::size_t bytes = 0;
    std::uint32_t base = 0;
    for (std::size_t at = hex.find(':'); at != std::string::npos; at = hex.find(':', at + 1)) {
        const auto field = [&](std::size_t from, std::size_t digits) {
            return static_cast<std::uint32_t>(std::stoul(hex.substr(at + from, digits), nullptr, 16));
        };
        const std::uint32_t length = field(1, 2);
        const std::uint32_t type = field(7, 2);
        if (type == 4) {
            base = field(9, 4) << 16;
        } else if (type == 0 && (base + field(3, 4)) / 2 < limit) {
            bytes += length;
        }
    }
    return bytes / 2;
}

// The file of 20 delays from 13 to 129,167 cycles (a geometric series) in the PIC10F200's 256
// words of flash: at most 40 % of them with a call of each delay, and no more than the loop's
// 18 words and 4 words a delay.
class TwentyDelays : public WithToolchain<int> {};

TEST_P(TwentyDelays, FitAPic10f200InTwoFifthsOfItsFlash) {
    constexpr std::int32_t kCounts[] = {13,    21,    34,    56,    90,    147,   238,
                                        386,   627,   1017,  1651,  2680,  4350,  7061,
                                        11462, 18605, 30200, 49022, 79574, 129167};
    std::vector<std::string> words{"--include", "--compact", "--part", "10f200"};
    for (const std::int32_t cycles : kCounts) {
        words.push_back("--delay");
        words.push_back(Delay(cycles) + "=" + std::to_string(cycles) + "cycles");
    }
    const ScratchDir dir;
    WriteFile(dir.Path() / "delay.inc",
              CommandOutput(std::vector<std::string_view>(words.begin(), words.end())));
    WriteFile(dir.Path() / "fit.asm",
              "        list    p=10f200\r\n        #include <p10f200.inc>\r\n        org     "
              "0\r\n        #include \"delay.inc\"\r\n        end\r\n");
    ASSERT_EQ(RunIn(dir.Path(), Quoted(Tools().gpasm.string()) + " -q fit.asm", "gpasm.out"), 0)
        << ReadFile(dir.Path() / "gpasm.out");
    const std::size_t file_words = HexWords(ReadFile(dir.Path() / "fit.hex"), 256);
    const std::size_t with_calls = file_words + std::size(kCounts);
    EXPECT_LE(with_calls * 100, 256U * 40) << file_words << " words and the calls";
    EXPECT_LE(file_words, 18 + 4 * std::size(kCounts));
}

INSTANTIATE_TEST_SUITE_P(Proof, TwentyDelays, ::testing::Values(0));

}  // namespace
}  // namespace tardimancer::proof
