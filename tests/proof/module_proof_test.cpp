// Modules as multi-file firmware links them: assembled with gpasm -c, linked by gplink with its
// default linker script, called from every bank the part has with all of its general-purpose
// RAM filled with a pattern. Every call takes its count exactly, and only the counters' bytes
// change, the same way from every bank.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "listing/listing_file.h"
#include "listing/module_lines.h"
#include "listing/part_table.h"
#include "request/request.h"
#include "tests/proof/delay_files.h"
#include "tests/proof/linked_sim.h"
#include "tests/proof/linker_script.h"
#include "tests/proof/scratch_dir.h"
#include "tests/proof/sim_pieces.h"
#include "tests/proof/with_toolchain.h"

namespace tardimancer::proof {
namespace {

using listing::DelayRequest;
using listing::Family;

struct ModulePart {
    Part part;
    Family family;
    friend void PrintTo(const ModulePart& p, std::ostream* os) { *os << p.part; }
};

// Three parts of each family whose linker scripts have a shared section, with banks of RAM
// and without: baseline modules are refused.
const ModulePart kParts[] = {
    {"16f84", Family::Midrange},   {"16f628a", Family::Midrange}, {"16f877a", Family::Midrange},
    {"16f88", Family::Midrange},   {"12f1822", Family::Enhanced}, {"16f1823", Family::Enhanced},
    {"16f1788", Family::Enhanced}, {"18f452", Family::Pic18},     {"18f4550", Family::Pic18},
    {"18f26k22", Family::Pic18},
};

// Three loops of 2 passes, ((4*2 + 4)*2 + 4)*2 + 5 = 61 cycles worked by hand; two loops from
// the solver; a called filler without counters.
std::vector<DelayRequest> Delays() {
    return {{"Delay61", 61, {{2, 2, 2}, 4, 0}, {}}, Solved("Delay2089", 2089), Solved("Delay7", 7)};
}

std::uint32_t BankSize(Family family) {
    return family == Family::Pic18 ? 0x100 : 0x80;
}

// Bank b selected the way a program does it: RP1:RP0 in STATUS (3, bits 6 and 5) on mid-range,
// movlb on enhanced and PIC18.
std::string SelectBank(Family family, std::uint32_t bank, std::uint32_t banks) {
    if (family != Family::Midrange) {
        return "        movlb     ." + std::to_string(bank) + "\r\n";
    }
    std::string code =
        std::string("        ") + ((bank & 1) != 0 ? "bsf" : "bcf") + "       3, 5\r\n";
    if (banks > 2) {
        code += std::string("        ") + ((bank & 2) != 0 ? "bsf" : "bcf") + "       3, 6\r\n";
    }
    return code;
}

std::string Mark(char what, std::uint32_t bank, std::size_t delay) {
    return std::string(1, what) + std::to_string(bank) + "D" + std::to_string(delay);
}

// The program: every delay called once from each bank, each call between two marks (the second
// on a nop, so that it never shares an address with the next call's first).
std::string MainSource(const ModulePart& p, const std::vector<DelayRequest>& delays,
                       std::uint32_t banks, std::vector<std::string>& marks) {
    std::string source = "        extern    ";
    for (std::size_t d = 0; d < delays.size(); ++d) {
        source += (d == 0 ? "" : ", ") + delays[d].name;
    }
    source += "\r\nBoot    code      0\r\n        goto      Main\r\nProg    code\r\nMain\r\n";
    const bool pages = p.family != Family::Pic18;
    for (std::uint32_t bank = 0; bank < banks; ++bank) {
        source += SelectBank(p.family, bank, banks);
        for (std::size_t d = 0; d < delays.size(); ++d) {
            if (pages) {
                source += "        pagesel   " + delays[d].name + "\r\n";
            }
            marks.push_back(Mark('B', bank, d));
            marks.push_back(Mark('E', bank, d));
            source += marks[marks.size() - 2] + "\r\n        " +
                      std::string(listing::FactsOf(p.family).call) + "     " + delays[d].name +
                      "\r\n" + marks.back() + "  nop\r\n";
        }
    }
    return source + "Done    goto      Done\r\n        end\r\n";
}

// Never 0, which the routines leave in their counters.
std::uint8_t Pattern(std::uint32_t address) {
    const auto byte = static_cast<std::uint8_t>(address * 0x3B + 0x5A);
    return byte == 0 ? 0xA5 : byte;
}

// Every byte the linker may place variables in, each filled with its pattern before the run.
std::set<std::uint32_t> FillPlaceable(const std::vector<RamRegion>& ram, LinkedProgram& program) {
    std::set<std::uint32_t> placeable;
    for (const RamRegion& region : PlaceableRam(ram)) {
        for (std::uint32_t a = region.first; a <= region.last; ++a) {
            placeable.insert(a);
            program.ram[a] = Pattern(a);
        }
    }
    return placeable;
}

class LinkedModule : public WithToolchain<ModulePart> {};

TEST_P(LinkedModule, TakesItsCountsFromEveryBankAndTouchesOnlyItsCounters) {
    const ModulePart& p = GetParam();
    const std::vector<RamRegion> ram = LinkerRam(p.part);
    ASSERT_TRUE(HasSharedSection(ram)) << p.part;
    const std::uint32_t banks = BankCount(ram, BankSize(p.family));
    const std::vector<DelayRequest> delays = Delays();
    listing::FileOptions options;
    options.family = p.family;
    options.module = true;

    LinkedProgram program;
    program.part = p.part;
    program.sources = {{"main.asm", MainSource(p, delays, banks, program.marks)},
                       {"delays.asm", FileText(delays, options)}};
    std::int64_t total = 0;
    for (const DelayRequest& delay : delays) {
        total += delay.cycles;
    }
    program.cycle_limit = banks * (total + 100) + 1000;
    const std::set<std::uint32_t> placeable = FillPlaceable(ram, program);

    const LinkedRun run = RunLinked(Tools(), program);
    ASSERT_EQ(run.failure, "") << run.log;
    std::set<std::uint32_t> counters;
    for (const char* name : {"Vako0", "Vako1", "Vako2"}) {
        ASSERT_TRUE(run.symbols.contains(name)) << name;
        counters.insert(run.symbols.at(name));
    }
    for (const std::uint32_t counter : counters) {
        const bool shared = std::any_of(ram.begin(), ram.end(), [&](const RamRegion& r) {
            return !r.is_protected && r.kind != "DATABANK" && r.first <= counter &&
                   counter <= r.last;
        });
        EXPECT_TRUE(shared) << "counter at " << counter << " outside the shared RAM";
    }
    std::size_t changed_total = 0;
    for (std::size_t i = 0; i + 1 < run.stops.size(); i += 2) {
        SCOPED_TRACE(program.marks[i]);
        const LinkedStop& before = run.stops[i];
        const LinkedStop& after = run.stops[i + 1];
        EXPECT_EQ(after.cycles - before.cycles, delays[(i / 2) % delays.size()].cycles);
        for (const std::uint32_t a : placeable) {
            ASSERT_TRUE(before.ram.contains(a) && after.ram.contains(a)) << "no byte at " << a;
            if (counters.contains(a)) {
                EXPECT_EQ(after.ram.at(a), 0) << "counter at " << a;
                changed_total += before.ram.at(a) != 0 ? 1U : 0U;
            } else {
                EXPECT_EQ(after.ram.at(a), before.ram.at(a)) << "byte at " << a << " changed";
            }
        }
    }
    EXPECT_EQ(changed_total, counters.size()) << "each counter changed once, from the pattern";
}

INSTANTIATE_TEST_SUITE_P(Proof, LinkedModule, ::testing::ValuesIn(kParts),
                         [](const auto& tested) { return "p" + tested.param.part; });

// Every part the simulator runs whose modules are written: with the program's own shared section
// beside the module's, of one byte, of 15, and as large as leaves the counters exactly their
// bytes. Where the linker script calls RAM shared that some bank does not reach, the counters
// are pinned in the RAM every bank reaches and stay there; elsewhere the linker has only that
// RAM to give, and a program too large for both fails to link, never quietly.
struct SweepCase {
    const listing::PartFacts* part;
    std::size_t program_bytes;
    friend void PrintTo(const SweepCase& c, std::ostream* os) {
        *os << c.part->name << " " << c.program_bytes;
    }
};

// The largest block the linker may give a shared section: a SHAREBANK or ACCESSBANK, or for a
// pinned module the RAM every bank reaches.
std::size_t SharedCapacity(const listing::PartFacts& part, const std::vector<RamRegion>& ram) {
    if (listing::LinkerSharesMoreThanEveryBank(part)) {
        return part.shared->last - part.shared->first + 1;
    }
    std::size_t largest = 0;
    for (const RamRegion& r : ram) {
        if (!r.is_protected && (r.kind == "SHAREBANK" || r.kind == "ACCESSBANK")) {
            largest = std::max<std::size_t>(largest, r.last - r.first + 1);
        }
    }
    return largest;
}

constexpr std::size_t kSweepCounters = 3;  // Delays() needs three

std::vector<SweepCase> SweepCases() {
    std::vector<SweepCase> cases;
    for (const listing::PartFacts& part : listing::AllParts()) {
        const bool refused = listing::LinkerSharesMoreThanEveryBank(part) && !part.shared;
        // gpsim 0.31 lacks the PIC16F716's mirror of 0x70-0x7F in bank 1 (its data sheet has
        // it), so a call from bank 1 counts in no RAM there.
        if (part.family == Family::Baseline || !part.gpsim_simulates ||
            !listing::LinkerSharesRam(part) || refused || part.name == "PIC16F716") {
            continue;
        }
        const Part script(part.gpasm_name.substr(1));
        const std::size_t room = SharedCapacity(part, LinkerRam(script)) - kSweepCounters;
        for (const std::size_t bytes : std::set<std::size_t>{1, 15, room}) {
            cases.push_back({&part, bytes});
        }
    }
    return cases;
}

class ModuleBesideProgram : public WithToolchain<SweepCase> {};

TEST_P(ModuleBesideProgram, KeepsItsCountersWhereEveryBankReachesThem) {
    const listing::PartFacts& facts = *GetParam().part;
    const ModulePart p{Part(facts.gpasm_name.substr(1)), facts.family};
    const std::vector<RamRegion> ram = LinkerRam(p.part);
    const std::uint32_t banks = BankCount(ram, BankSize(p.family));
    const std::vector<DelayRequest> delays = Delays();
    listing::FileOptions options;
    options.family = p.family;
    options.part = &facts;
    options.module = true;

    LinkedProgram program;
    program.part = p.part;
    std::string main_source = MainSource(p, delays, banks, program.marks);
    main_source.insert(main_source.find("Boot    code"),
                       "        " + std::string(listing::SharedSection(p.family)) +
                           "\r\nMine    res       " + std::to_string(GetParam().program_bytes) +
                           "\r\n");
    program.sources = {{"main.asm", main_source}, {"delays.asm", FileText(delays, options)}};
    program.cycle_limit = banks * 2300 + 1000;
    const std::set<std::uint32_t> placeable = FillPlaceable(ram, program);
    const LinkedRun run = RunLinked(Tools(), program);
    // gplink 1.4 gives a udata_shr section less than the whole SHAREBANK (10 of the 16 bytes of
    // the PIC16F877A's): where both sections do not fit, it must say so.
    if (!run.failure.empty() && GetParam().program_bytes > 1) {
        EXPECT_NE(run.failure.find("No target memory available"), std::string::npos) << run.log;
        return;
    }
    ASSERT_EQ(run.failure, "") << run.log;
    std::set<std::uint32_t> counters;
    for (const char* name : {"Vako0", "Vako1", "Vako2"}) {
        ASSERT_TRUE(run.symbols.contains(name)) << name;
        const std::uint32_t at = run.symbols.at(name);
        counters.insert(at);
        if (facts.family == Family::Pic18) {
            EXPECT_TRUE(facts.access->Holds(at)) << name << " at " << at;
        } else {
            EXPECT_TRUE(facts.shared && facts.shared->Holds(at)) << name << " at " << at;
        }
    }
    for (std::size_t i = 0; i + 1 < run.stops.size(); i += 2) {
        SCOPED_TRACE(program.marks[i]);
        const LinkedStop& before = run.stops[i];
        const LinkedStop& after = run.stops[i + 1];
        EXPECT_EQ(after.cycles - before.cycles, delays[(i / 2) % delays.size()].cycles);
        for (const std::uint32_t a : placeable) {
            // Some scripts name RAM that gpsim does not model; the counters it always shows.
            if (!before.ram.contains(a) || !after.ram.contains(a)) {
                EXPECT_FALSE(counters.contains(a)) << "no counter byte at " << a;
                continue;
            }
            if (!counters.contains(a)) {
                EXPECT_EQ(after.ram.at(a), before.ram.at(a)) << "byte at " << a << " changed";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Proof, ModuleBesideProgram, ::testing::ValuesIn(SweepCases()),
                         [](const auto& tested) {
                             return std::string(tested.param.part->name) + "_" +
                                    std::to_string(tested.param.program_bytes);
                         });

// The linker script of each part names as shared RAM exactly what every bank reaches, or the
// part is one of those whose modules pin their counters or are refused.
TEST(LinkerSharedRam, SharesMoreThanEveryBankWhereTheScriptSaysSo) {
    for (const listing::PartFacts& part : listing::AllParts()) {
        if (part.family == Family::Baseline || part.family == Family::Pic18 ||
            !listing::LinkerSharesRam(part)) {
            continue;
        }
        bool more = false;
        for (const RamRegion& r : LinkerRam(Part(part.gpasm_name.substr(1)))) {
            if (r.kind == "SHAREBANK" && !r.is_protected) {
                more = more || !part.shared || r.first < part.shared->first ||
                       r.last > part.shared->last;
            }
        }
        EXPECT_EQ(listing::LinkerSharesMoreThanEveryBank(part), more) << part.name;
    }
}

// gplink keeps a module's code section inside one page: with all but 16 words of page 0 taken,
// the module goes whole to page 1, and its calls, after pagesel, still take their counts.
class FullPage : public WithToolchain<int> {};

TEST_P(FullPage, PushesTheModuleWholeToTheNextPage) {
    const std::vector<DelayRequest> delays = Delays();
    listing::FileOptions options;
    options.module = true;
    LinkedProgram program;
    program.part = "16f877a";
    std::string main_source = MainSource({"16f877a", Family::Midrange}, delays, 1, program.marks);
    main_source.insert(main_source.find("Prog    code"),
                       "Taken   code      0x10\r\n        fill      0, 0x7E0\r\n");
    program.sources = {{"main.asm", main_source}, {"delays.asm", FileText(delays, options)}};
    program.cycle_limit = 10000;
    const LinkedRun run = RunLinked(Tools(), program);
    ASSERT_EQ(run.failure, "") << run.log;
    ASSERT_TRUE(run.sections.contains(".code")) << run.log;
    const auto [first, bytes] = run.sections.at(".code");
    const std::uint32_t last = first + bytes / 2 - 1;  // two bytes a word in the map
    EXPECT_GE(first, 0x800U) << "16 words were left in page 0, fewer than the module takes";
    EXPECT_EQ(first / 0x800, last / 0x800) << first << " to " << last;
    for (std::size_t i = 0; i + 1 < run.stops.size(); i += 2) {
        EXPECT_EQ(run.stops[i + 1].cycles - run.stops[i].cycles, delays[i / 2].cycles)
            << program.marks[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Proof, FullPage, ::testing::Values(0),
                         [](const auto&) { return "p16f877a"; });

// The guide's two-file program (docs/using-output.md), as it stands there: the command that
// writes the module, the program, the three build commands; both calls take their counts in
// gpsim.
class GuideProgram : public WithToolchain<int> {};

TEST_P(GuideProgram, LinksAndTakesItsCounts) {
    const std::vector<std::string> guide = SplitLines(ReadFile(TARDIMANCER_USING_OUTPUT_GUIDE));
    std::vector<std::string> args;
    std::string main_source;
    std::vector<std::string> build;
    for (std::size_t i = 0; i < guide.size(); ++i) {
        const std::string& line = guide[i];
        if (line.starts_with("    tardimancer-cli --module ") && args.empty()) {
            std::istringstream words(line.substr(4 + std::string("tardimancer-cli").size()));
            for (std::string word; words >> word && word != ">";) {
                args.push_back(word);
            }
        } else if (line == "`main.asm`:") {
            // The indented block that follows, blank lines inside it kept.
            std::size_t j = i + 2;
            for (; j < guide.size() && (guide[j].empty() || guide[j].starts_with("    ")); ++j) {
                main_source += (guide[j].empty() ? "" : guide[j].substr(4)) + "\r\n";
            }
            while (main_source.ends_with("\r\n\r\n")) {
                main_source.resize(main_source.size() - 2);
            }
            i = j;
        } else if (!main_source.empty() && build.size() < 3 &&
                   (line.starts_with("    gpasm ") || line.starts_with("    gplink "))) {
            build.push_back(line.substr(4));
        }
    }
    ASSERT_EQ(args.size(), 7U) << "the module's command";
    ASSERT_NE(main_source.find("extern    Wait1ms, Wait1s"), std::string::npos) << main_source;
    ASSERT_EQ(build,
              (std::vector<std::string>{"gpasm -c -p 16f877a delays.asm", "gpasm -c main.asm",
                                        "gplink -o blink.hex main.o delays.o"}));

    const std::vector<std::string_view> views(args.begin(), args.end());
    const request::Result module = request::Run(
        views, {[](const char* name) {
                    return std::string_view(name) == "SOURCE_DATE_EPOCH" ? "0" : nullptr;
                },
                [] { return listing::CivilTime{}; },
                {}});
    ASSERT_EQ(module.status, request::kExitListing) << module.error;

    LinkedProgram program;
    program.part = "16f877a";
    program.sources = {{"main.asm", main_source}, {"delays.asm", module.output}};
    program.build = build;
    program.output = "blink";
    // Each call's count runs from the call to the pagesel that follows it.
    program.marks = {"@call      Wait1ms", "@pagesel   Wait1s", "@call      Wait1s",
                     "@pagesel   main"};
    program.cycle_limit = 1010000;
    const LinkedRun run = RunLinked(Tools(), program);
    ASSERT_EQ(run.failure, "") << run.log;
    EXPECT_EQ(run.stops[1].cycles - run.stops[0].cycles, 1000);
    EXPECT_EQ(run.stops[3].cycles - run.stops[2].cycles, 1000000);
}

INSTANTIATE_TEST_SUITE_P(Proof, GuideProgram, ::testing::Values(0),
                         [](const auto&) { return "Blink"; });

// A module is refused for exactly the parts whose linker script leaves gplink no shared RAM.
TEST(LinkerSharedRam, HeldToEveryPartsLinkerScript) {
    for (const listing::PartFacts& part : listing::AllParts()) {
        if (part.family == Family::Baseline) {
            EXPECT_FALSE(listing::LinkerSharesRam(part)) << part.name;
            continue;
        }
        const Part script(part.gpasm_name.substr(1));  // "p16f877a": 16f877a_g.lkr
        EXPECT_EQ(listing::LinkerSharesRam(part), HasSharedSection(LinkerRam(script))) << part.name;
    }
}

}  // namespace
}  // namespace tardimancer::proof
