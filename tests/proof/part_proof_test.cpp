// Every row of the part table held to gpsim, through the include file `--include --part`
// writes for it: one gpsim run a part. Before the run every general-purpose register holds a
// pattern; the run calls a 4-cycle and a two-loop routine from every bank the routine may be
// called from (on baseline with the FSR bank bits set to that bank, on PIC18 with BSR set) and
// a three-loop routine once. Held: the pattern reads back at every GPR address of the row and
// the shared RAM shows the same bytes from every bank (so the row's RAM is the part's); every
// call takes exactly its count; at the end the counters are 0 and every other byte keeps its
// pattern (so the counters are where the file says, the same bytes from every bank). Rows
// gpsim does not simulate are assembled with gpasm only.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "listing/part_table.h"
#include "request/request.h"
#include "tests/proof/delay_files.h"
#include "tests/proof/part_run.h"
#include "tests/proof/scratch_dir.h"
#include "tests/proof/with_toolchain.h"

namespace tardimancer::proof {
namespace {

using listing::Family;
using listing::PartFacts;
using listing::RamRange;

constexpr std::int64_t kThreeLoops = 521256;  // the fewest cycles the solver gives three loops

// Where gpsim 0.31's model of a part leaves out RAM its data sheet has. The proof leaves these
// addresses out (and calls from no bank whose shared RAM they hold); everything else of the
// row is held to gpsim.
struct GpsimGap {
    std::string_view part;
    RamRange addresses;
};
constexpr GpsimGap kGpsimGaps[] = {
    // "The upper 16 bytes of GPR space ... are mirrored in Bank 1" (DS41206B, 2.2).
    {"PIC16F716", {0xF0, 0xFF}},
    // 368 bytes like the PIC16F887; gpsim gives it the PIC16F883's 256.
    {"PIC16F886", {0x110, 0x16F}},
    {"PIC16F886", {0x190, 0x1EF}},
    // 256 bytes like the PIC16F690; gpsim gives it the PIC16F687's 128.
    {"PIC16F689", {0xC0, 0xEF}},
    {"PIC16F689", {0x120, 0x16F}},
    // 1024 bytes; gpsim models banks 0 to 6 only in part.
    {"PIC16F1825", {0x330, 0x36F}},
    {"PIC16F1825", {0x3A0, 0x64F}},
    {"PIC16LF1825", {0x330, 0x36F}},
    {"PIC16LF1825", {0x3A0, 0x64F}},
    // 768 bytes; gpsim models 512.
    {"PIC18F242", {0x200, 0x2FF}},
    {"PIC18F248", {0x200, 0x2FF}},
    {"PIC18F442", {0x200, 0x2FF}},
    {"PIC18F448", {0x200, 0x2FF}},
    {"PIC18F4420", {0x200, 0x2FF}},
    // 3968 bytes; gpsim models 1536.
    {"PIC18F2525", {0x600, 0xF7F}},
};

bool InGap(const PartFacts& part, std::uint32_t address) {
    return std::any_of(std::begin(kGpsimGaps), std::end(kGpsimGaps), [&](const GpsimGap& gap) {
        return gap.part == part.name && gap.addresses.Holds(address);
    });
}

// Different at every address, never 0, and different at the same offset of two banks, so a
// byte that two addresses share, or that is no RAM, does not read back.
std::uint8_t Pattern(const PartFacts& part, std::uint32_t address) {
    const std::uint32_t offset = address % part.bank_size;
    const std::uint32_t bank = address / part.bank_size;
    return static_cast<std::uint8_t>(1 + (offset * 3 + bank * 29) % 255);
}

struct Call {
    std::string routine;
    std::int64_t cycles;
    std::string where;  // for a failure message
};

struct PartCase {
    const PartFacts* part;
    PartProgram program;
    std::vector<Call> calls;
    std::vector<std::size_t> timed_marks;  // the mark on each call; the next mark follows it
    std::vector<RamRange> counters;        // the counters' bytes of every file
    std::vector<std::uint32_t> call_banks;
};

// What an include file says of its counters: the cblock address, and the bank its notes tell
// the caller to select, if any. The run then holds the file to both.
struct FileSays {
    std::optional<std::uint32_t> cblock;
    std::optional<std::uint32_t> bank;
    bool note_names_the_bytes = false;
};

FileSays WhatTheFileSays(const std::string& text, std::size_t counters) {
    FileSays says;
    const std::string cblock = "        cblock    0x";
    if (const std::size_t at = text.find(cblock); at != std::string::npos) {
        says.cblock =
            static_cast<std::uint32_t>(std::stoul(text.substr(at + cblock.size()), nullptr, 16));
    }
    if (says.cblock) {
        char bytes[64];
        std::snprintf(bytes, sizeof bytes, "; - Registros en 0x%02X a 0x%02X, ", *says.cblock,
                      *says.cblock + static_cast<std::uint32_t>(counters) - 1);
        says.note_names_the_bytes = text.find(bytes) != std::string::npos;
    }
    const std::string duty = ": al llamar, banco ";
    if (const std::size_t at = text.find(duty); at != std::string::npos) {
        says.bank = static_cast<std::uint32_t>(std::stoul(text.substr(at + duty.size())));
    }
    return says;
}

std::vector<std::uint32_t> CallBanks(const PartFacts& part, const FileSays& says) {
    if (says.bank) {
        return {*says.bank};  // the bank the notes tell the caller to select
    }
    std::vector<std::uint32_t> banks;
    for (std::uint32_t bank = 0; bank < part.banks; ++bank) {
        const bool gap = part.shared && InGap(part, part.shared->first + bank * part.bank_size);
        if (!gap) {
            banks.push_back(bank);
        }
    }
    return banks;
}

PartCase Build(const PartFacts& part) {
    PartCase c{&part, {}, {}, {}, {}, {}};
    const std::string name(part.name);
    const std::string delays = CommandOutput({"--include", "--part", name, "--delay", "D4=4cycles",
                                            "--delay", "D2061=2061cycles", "--delay",
                                            "D3=" + std::to_string(kThreeLoops) + "cycles"});
    const FileSays says = WhatTheFileSays(delays, 3);
    EXPECT_TRUE(says.cblock && says.note_names_the_bytes) << delays;
    const std::uint32_t first = says.cblock.value_or(0);
    c.counters.push_back({first, first + 2});
    c.program.files.emplace_back("delay.inc", delays);
    c.call_banks = CallBanks(part, says);

    const std::string call = std::string(listing::FactsOf(part.family).call);
    std::string code;
    const auto mark = [&c, &code](const std::string& line) {
        const std::string label = "Mark" + std::to_string(c.program.marks.size());
        c.program.marks.push_back(label);
        code += label + line + "\r\n";
    };
    const auto timed = [&](const std::string& routine, std::int64_t cycles, std::string where) {
        c.timed_marks.push_back(c.program.marks.size());
        c.calls.push_back({routine, cycles, std::move(where)});
        mark("   " + call + "    " + routine);
        mark("   nop");  // the call's end, whatever code follows
    };
    for (const std::uint32_t bank : c.call_banks) {
        code += SelectBank(part, bank);
        timed("D4", 4, "bank " + std::to_string(bank));
        timed("D2061", 2061, "bank " + std::to_string(bank));
    }
    code += SelectBank(part, c.call_banks.front());
    timed("D3", kThreeLoops, "bank " + std::to_string(c.call_banks.front()));
    std::string includes = "        #include \"delay.inc\"\r\n";
    if (part.family == Family::Pic18) {
        // Counters at the top of the access RAM, called with the last bank selected: a row
        // whose access RAM is too large puts them on registers the routine does not reach.
        const std::uint32_t top = part.access->last - 1;
        char address[16];
        std::snprintf(address, sizeof address, "cblock=0x%02X", top);
        c.program.files.emplace_back(
            "top.inc", CommandOutput({"--include", "--part", name, "--registers", "Top0,Top1",
                                    "--declare", address, "--delay", "Top2061=2061cycles"}));
        c.counters.push_back({top, top + 1});
        code += SelectBank(part, part.banks - 1);
        timed("Top2061", 2061, "the top of the access RAM");
        includes += "        #include \"top.inc\"\r\n";
    }
    // The last mark loops on itself.
    const std::string last = "Mark" + std::to_string(c.program.marks.size());
    mark(std::string(part.family == Family::Pic18 ? "   bra     " : "   goto    ") + last);

    const std::string number(part.gpasm_name.substr(1));
    c.program.part = number;
    c.program.source = "        list    p=" + number + "\r\n        #include <p" + number +
                       ".inc>\r\n        org     0\r\n"
                       // gpsim stops at no breakpoint on the instruction a run starts from.
                       "        nop\r\n" +
                       code + includes + "        end\r\n";
    for (const RamRange& range : part.gpr) {
        for (std::uint32_t a = range.first; a <= range.last; ++a) {
            if (!InGap(part, a)) {
                c.program.fill[a] = Pattern(part, a);
            }
        }
    }
    c.program.cycle_limit = kThreeLoops + 10000 + 4200 * static_cast<std::int64_t>(part.banks);
    return c;
}

std::vector<const PartFacts*> Simulated(bool simulated) {
    std::vector<const PartFacts*> parts;
    for (const PartFacts& part : listing::AllParts()) {
        if (part.gpsim_simulates == simulated) {
            parts.push_back(&part);
        }
    }
    return parts;
}

std::string PartName(const ::testing::TestParamInfo<const PartFacts*>& info) {
    return std::string(info.param->name);
}

class PartRows : public WithToolchain<const PartFacts*> {};

TEST_P(PartRows, HoldInGpsim) {
    const PartFacts& part = *GetParam();
    const PartCase c = Build(part);
    const PartRunResult run = RunOnPart(Tools(), c.program);
    ASSERT_TRUE(run.failure.empty()) << Describe(c.program, run);

    std::string wrong;
    const auto note = [&wrong](const std::string& what) {
        if (wrong.size() < 2000) {
            wrong += what + "\n";
        }
    };
    char text[96];
    for (const auto& [address, value] : c.program.fill) {
        const auto it = run.filled.find(address);
        if (it == run.filled.end() || it->second != value) {
            std::snprintf(text, sizeof text, "GPR 0x%03X does not hold what was written", address);
            note(text);
        }
    }
    if (part.shared) {
        for (std::uint32_t bank = 1; bank < part.banks; ++bank) {
            for (std::uint32_t a = part.shared->first; a <= part.shared->last; ++a) {
                const std::uint32_t mirror = a + bank * part.bank_size;
                const auto it = run.filled.find(mirror);
                if (!InGap(part, mirror) &&
                    (it == run.filled.end() || it->second != Pattern(part, a))) {
                    std::snprintf(text, sizeof text, "bank %u does not see shared 0x%02X at 0x%03X",
                                  bank, a, mirror);
                    note(text);
                }
            }
        }
    }
    for (std::size_t i = 0; i < c.calls.size(); ++i) {
        const std::size_t m = c.timed_marks[i];
        const std::int64_t took = run.cycles[m + 1] - run.cycles[m];
        if (took != c.calls[i].cycles) {
            note(c.calls[i].routine + " from " + c.calls[i].where + " took " +
                 std::to_string(took) + " cycles");
        }
    }
    for (const auto& [address, value] : c.program.fill) {
        const bool counter = std::any_of(c.counters.begin(), c.counters.end(),
                                         [a = address](RamRange r) { return r.Holds(a); });
        const auto it = run.ended.find(address);
        const int now = it == run.ended.end() ? -1 : it->second;
        if (now != (counter ? 0 : value)) {
            std::snprintf(text, sizeof text, "%s 0x%03X ends as %d", counter ? "counter" : "GPR",
                          address, now);
            note(text);
        }
    }
    EXPECT_EQ(wrong, "") << Describe(c.program, run);
}

INSTANTIATE_TEST_SUITE_P(Proof, PartRows, ::testing::ValuesIn(Simulated(true)), PartName);

// The rows gpsim does not run: the same include files assemble for them with no error and
// no warning.
class UnsimulatedPartRows : public WithToolchain<const PartFacts*> {};

TEST_P(UnsimulatedPartRows, AssembleWithGpasm) {
    const PartCase c = Build(*GetParam());
    const ScratchDir dir;
    WriteFile(dir.Path() / "part.asm", c.program.source);
    for (const auto& [name, text] : c.program.files) {
        WriteFile(dir.Path() / name, text);
    }
    const int status = RunIn(dir.Path(), Quoted(Tools().gpasm.string()) + " part.asm", "out");
    const std::string output = ReadFile(dir.Path() / "out");
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(AssemblerComplaint(output, c.program.source, c.program.files), "")
        << c.program.source;
}

INSTANTIATE_TEST_SUITE_P(Proof, UnsimulatedPartRows, ::testing::ValuesIn(Simulated(false)),
                         PartName);

}  // namespace
}  // namespace tardimancer::proof
