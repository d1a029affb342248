// The names the writer refuses, held to gpasm: each refused word, forced into a file as a
// routine's name or as a counter, makes gpasm fail (or assemble something else) on a part of
// at least one family; names that only look like them assemble on every family. And the
// header symbols among them are exactly those that every part's header of a family defines.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "listing/family.h"
#include "listing/listing_file.h"
#include "listing/reserved_names.h"
#include "tests/proof/delay_files.h"
#include "tests/proof/scratch_dir.h"
#include "tests/proof/sim_pieces.h"
#include "tests/proof/with_toolchain.h"

namespace tardimancer::proof {
namespace {

using listing::Family;
using listing::ReservedKind;

struct Trial {
    Part part;
    Family family;
    bool extended;  // gpasm -y: the PIC18 extended instructions
};

// Mid-range first: most words fail there, so most take one run.
const Trial kTrials[] = {
    {"16f877a", Family::Midrange, false}, {"18f452", Family::Pic18, false},
    {"16f1823", Family::Enhanced, false}, {"12f509", Family::Baseline, false},
    {"18f4550", Family::Pic18, true},
};

// Where the writer puts a name: a routine's label in column 1, jumped to; a counter declared in an
// include file's cblock or reserved by a module as a label, then used as an operand.
enum class Place { Label, CblockCounter, ModuleCounter };

struct Source {
    std::string text;
    std::vector<std::size_t> word_of_line;  // by line number from 1; npos for none
};

// A source written by hand, one word to a line wherever a word stands, with the part's header
// where an include file is assembled (a module is assembled on its own). Counters are
// declared at 0x4B, an address no header symbol has by chance.
Source Written(const Trial& trial, Place place, std::span<const std::string> words) {
    Source source;
    const auto line = [&source](const std::string& text, std::size_t word) {
        source.text += text + "\r\n";
        source.word_of_line.push_back(word);
    };
    source.word_of_line.push_back(std::string::npos);  // no line 0
    const std::string access(listing::FactsOf(trial.family).access_operand);
    if (place == Place::ModuleCounter) {
        line("        " + std::string(trial.family == Family::Pic18 ? "udata_acs" : "udata_shr"),
             std::string::npos);
        for (std::size_t i = 0; i < words.size(); ++i) {
            line(words[i] + "  res       1", i);
        }
        line("        code", std::string::npos);
    } else {
        line("        list      p=" + trial.part, std::string::npos);
        line("        include   \"p" + trial.part + ".inc\"", std::string::npos);
        if (place == Place::CblockCounter) {
            line("        cblock    0x4B", std::string::npos);
            for (std::size_t i = 0; i < words.size(); ++i) {
                line("        " + words[i], i);
            }
            line("        endc", std::string::npos);
        }
        line("        org       0x46", std::string::npos);
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (place == Place::Label) {
            // The jump to it shows a label the line does not define.
            line(words[i] + "  movlw     .1", i);
            line(
                "        " + std::string(listing::FactsOf(trial.family).jump) + "      " + words[i],
                i);
        } else {
            line("        movwf     " + words[i] + access, i);
            line("        decfsz    " + words[i] + ", 1" + access, i);
        }
    }
    line("        end", std::string::npos);
    return source;
}

// The words on whose lines gpasm reports an error ("asm:<line>:Error[...]").
std::set<std::string> Rejected(const Toolchain& tools, const Trial& trial, Place place,
                               std::span<const std::string> words) {
    const Source source = Written(trial, place, words);
    const ScratchDir dir;
    WriteFile(dir.Path() / "names.asm", source.text);
    const std::string command = Quoted(tools.gpasm.string()) + (trial.extended ? " -y" : "") +
                                (place == Place::ModuleCounter ? " -c" : "") + " -p " + trial.part +
                                " names.asm";
    const int status = RunIn(dir.Path(), command, "gpasm.out");
    std::set<std::string> rejected;
    for (const std::string& said : SplitLines(ReadFile(dir.Path() / "gpasm.out"))) {
        const std::size_t error = said.find(":Error[");
        const std::size_t colon = said.rfind(':', error == std::string::npos ? 0 : error - 1);
        if (error == std::string::npos || colon == std::string::npos ||
            !said.starts_with("names.asm:")) {
            continue;
        }
        const auto number = Number(said.substr(colon + 1, error - colon - 1), 10);
        if (number && *number < source.word_of_line.size() &&
            source.word_of_line[*number] != std::string::npos) {
            rejected.insert(words[source.word_of_line[*number]]);
        }
    }
    EXPECT_EQ(status != 0, !rejected.empty()) << source.text << ReadFile(dir.Path() / "gpasm.out");
    return rejected;
}

class ReservedWords : public WithToolchain<ReservedKind> {
  protected:
    // The words that some family's part rejects in that place (of a counter, either form).
    // Words on lines of their own break nothing but their own lines, so they go in together;
    // a directive, which may open a block or end the source, goes in alone.
    std::set<std::string> Refused(const std::vector<std::string>& words, bool as_name) const {
        std::set<std::string> refused;
        const bool together = GetParam() != ReservedKind::Directive;
        for (std::size_t from = 0; from < words.size(); from = together ? words.size() : from + 1) {
            std::vector<std::string> left(
                words.begin() + static_cast<std::ptrdiff_t>(from),
                together ? words.end() : words.begin() + static_cast<std::ptrdiff_t>(from + 1));
            for (const Trial& trial : kTrials) {
                for (const Place place :
                     as_name ? std::vector{Place::Label}
                             : std::vector{Place::CblockCounter, Place::ModuleCounter}) {
                    if (left.empty() ||
                        (place == Place::ModuleCounter && trial.family == Family::Baseline)) {
                        continue;  // no baseline module
                    }
                    const std::set<std::string> now = Rejected(Tools(), trial, place, left);
                    refused.insert(now.begin(), now.end());
                    std::erase_if(left, [&](const std::string& w) { return now.contains(w); });
                }
            }
        }
        return refused;
    }
};

TEST_P(ReservedWords, BreakTheSourceAsANameAndAsACounter) {
    const auto listed = listing::ReservedWords(GetParam());
    const std::vector<std::string> words(listed.begin(), listed.end());
    for (const bool as_name : {true, false}) {
        const std::set<std::string> refused = Refused(words, as_name);
        for (const std::string& word : words) {
            EXPECT_TRUE(refused.contains(word))
                << "'" << word << "' as a " << (as_name ? "routine's name" : "counter")
                << " assembles on every family";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Proof, ReservedWords, ::testing::ValuesIn(listing::kReservedKinds),
                         [](const auto& tested) {
                             switch (tested.param) {
                                 case ReservedKind::Instruction:
                                     return "Instructions";
                                 case ReservedKind::PseudoInstruction:
                                     return "PseudoInstructions";
                                 case ReservedKind::Directive:
                                     return "Directives";
                                 case ReservedKind::HeaderSymbol:
                                     return "HeaderSymbols";
                             }
                             return "";
                         });

class FreeNames : public WithToolchain<int> {};

// Names like the reserved ones, in another case or with more to them, break nothing, in the
// sources above and in the writer's own files.
TEST_P(FreeNames, AssembleOnEveryFamily) {
    const std::vector<std::string> names{"status", "end_", "Nop1", "B2", "skpz_"};
    const std::vector<std::string> counters{"c", "w", "WREG1", "Lists"};
    std::vector<std::string> all = names;
    all.insert(all.end(), counters.begin(), counters.end());
    for (const std::string& word : all) {
        ASSERT_FALSE(listing::ReservedKindOf(word)) << word;
    }
    for (const Trial& trial : kTrials) {
        SCOPED_TRACE(trial.part);
        for (const Place place : {Place::Label, Place::CblockCounter, Place::ModuleCounter}) {
            if (place != Place::ModuleCounter || trial.family != Family::Baseline) {
                EXPECT_EQ(Rejected(Tools(), trial, place, all), std::set<std::string>());
            }
        }
        for (const bool module : {false, true}) {
            if (module && trial.family == Family::Baseline) {
                continue;
            }
            std::vector<listing::DelayRequest> delays;
            for (const std::string& name : names) {
                delays.push_back(Solved(name, 2089));
            }
            listing::FileOptions options;
            options.family = trial.family;
            options.include_form = !module;
            options.module = module;
            options.registers = counters;
            const ScratchDir dir;
            WriteFile(dir.Path() / "delays.asm", FileText(delays, options));
            if (!module) {
                WriteFile(dir.Path() / "main.asm", "        list      p=" + trial.part +
                                                       "\r\n        include   \"p" + trial.part +
                                                       ".inc\"\r\n        include   "
                                                       "\"delays.asm\"\r\n        end\r\n");
            }
            EXPECT_EQ(RunIn(dir.Path(),
                            Quoted(Tools().gpasm.string()) + (module ? " -c" : "") + " -p " +
                                trial.part + (module ? " delays.asm" : " main.asm"),
                            "gpasm.out"),
                      0)
                << ReadFile(dir.Path() / "gpasm.out");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Proof, FreeNames, ::testing::Values(0),
                         [](const auto&) { return "Sample"; });

// "<name> EQU <value>" lines of a header.
std::set<std::string> HeaderSymbols(const Part& gpasm_name) {
    std::set<std::string> symbols;
    std::istringstream lines(ReadFile("/usr/share/gputils/header/" + gpasm_name + ".inc"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string name, directive;
        if (fields >> name >> directive && (directive == "EQU" || directive == "equ")) {
            symbols.insert(name);
        }
    }
    return symbols;
}

class HeaderDerivation : public WithToolchain<int> {
  protected:
    // The parts gpasm -l<kind> lists, as their headers are named ("p16f877a").
    std::vector<std::string> Listed(const std::string& kind) const {
        const ScratchDir dir;
        RunIn(dir.Path(), Quoted(Tools().gpasm.string()) + " -l" + kind, "parts.txt");
        std::istringstream names(ReadFile(dir.Path() / "parts.txt"));
        std::vector<std::string> parts;
        for (std::string name; names >> name;) {
            parts.push_back(name);
        }
        return parts;
    }
};

TEST_P(HeaderDerivation, SymbolsAreThoseEveryPartOfAFamilyDefines) {
    const std::vector<std::string> enhanced = Listed("14e");
    std::vector<std::string> midrange;
    for (const std::string& part : Listed("14")) {
        if (std::find(enhanced.begin(), enhanced.end(), part) == enhanced.end()) {
            midrange.push_back(part);
        }
    }
    std::vector<std::string> baseline = Listed("12");
    for (const std::string& part : Listed("12e")) {
        baseline.push_back(part);
    }
    std::set<std::string> derived;
    for (const std::vector<std::string>& family : {baseline, midrange, enhanced, Listed("16e")}) {
        ASSERT_GT(family.size(), 10U);
        std::optional<std::set<std::string>> common;
        for (const std::string& part : family) {
            if (!std::filesystem::exists("/usr/share/gputils/header/" + part + ".inc")) {
                continue;  // the generic names, like p16cxx
            }
            const std::set<std::string> symbols = HeaderSymbols(part);
            if (!common) {
                common = symbols;
            } else {
                std::erase_if(*common, [&](const std::string& s) { return !symbols.contains(s); });
            }
        }
        derived.insert(common->begin(), common->end());
    }
    // The symbols every part of a family defines in gputils 1.4's headers but not in 1.5's,
    // which add parts without them; the table reserves them for the users of 1.4.
    const std::set<std::string> only_gputils14 = {
        "INT0E",   "INT0F",   "INTCON2",   "INTEDG0",   "IRP",       "OPTION_REG", "OSCCON",
        "PS0",     "PS1",     "PS2",       "RCON",      "RP0",       "RP1",        "STKFUL",
        "T0CON",   "T0IE",    "T0IF",      "TMR0ON",    "_WRT_ALL",  "_WRT_BOOT",  "_WRT_HALF"};
    const ScratchDir dir;
    RunIn(dir.Path(), Quoted(Tools().gpasm.string()) + " --version", "version.txt");
    const bool gputils14 = ReadFile(dir.Path() / "version.txt").starts_with("gpasm-1.4.");
    std::vector<std::string> expected;
    for (const std::string_view word : listing::ReservedWords(ReservedKind::HeaderSymbol)) {
        if (gputils14 || !only_gputils14.contains(std::string(word))) {
            expected.emplace_back(word);
        }
    }
    EXPECT_EQ(expected, std::vector<std::string>(derived.begin(), derived.end()))
        << ReadFile(dir.Path() / "version.txt");
}

INSTANTIATE_TEST_SUITE_P(Proof, HeaderDerivation, ::testing::Values(0),
                         [](const auto&) { return "InstalledGputils"; });

}  // namespace
}  // namespace tardimancer::proof
