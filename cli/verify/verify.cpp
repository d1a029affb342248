#include "cli/verify/verify.h"

#include <signal.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include "cli/verify/child_process.h"
#include "cli/verify/gpsim_session.h"
#include "cli/verify/interrupt_watch.h"
#include "cli/verify/kept_state.h"
#include "cli/verify/progress_line.h"
#include "cli/verify/scratch_folder.h"
#include "cli/verify/simulation.h"
#include "cli/verify/test_program.h"
#include "cli/verify/tool_output.h"
#include "cli/verify/tool_search.h"
#include "cli/verify/verdict_text.h"
#include "listing/counter_placement.h"
#include "request/echo_text.h"

namespace tardimancer::verify {
namespace {

using request::VerifyForm;
using request::VerifyPlan;
using Symbols = std::map<std::string, std::uint32_t, std::less<>>;

constexpr std::string_view kProgram = "tardimancer-cli: ";

struct Tools {
    std::filesystem::path gpasm;
    std::filesystem::path gplink;
    std::filesystem::path gpsim;
    std::filesystem::path gpdasm;
};

// The tools the form needs, or the one line that names those missing and their packages.
std::optional<Tools> FindTools(const VerifyPlan& plan, const request::Environment& environment,
                               std::string& missing_line) {
    std::vector<NeededTool> wanted{{"gpasm", "gputils"}};
    if (plan.form == VerifyForm::Module) {
        wanted.push_back({"gplink", "gputils"});
    }
    if (!plan.clears_watchdog) {
        wanted.push_back({"gpdasm", "gputils"});
    }
    wanted.push_back({"gpsim", "gpsim"});
    const auto found = FindTools(wanted, environment("PATH"), "--verify", missing_line);
    if (!found) {
        missing_line.insert(0, kProgram);
        return std::nullopt;
    }
    const auto at = [&found](std::string_view name) {
        const auto it = found->find(name);
        return it == found->end() ? std::filesystem::path() : it->second;
    };
    return Tools{at("gpasm"), at("gplink"), at("gpsim"), at("gpdasm")};
}

// A tool's words in a message: their lines joined by "; ", blank ones left out, then made
// safe to show on one line.
std::string OneLine(std::string_view text) {
    std::string joined;
    for (const std::string_view line : Lines(text)) {
        if (line.find_first_not_of(" \t") != std::string_view::npos) {
            joined += (joined.empty() ? "" : "; ") + std::string(line);
        }
    }
    return request::EchoText(joined, 200);
}

struct Failed {
    int status;
    std::string line;
};

// What the assembler and the linker made of the test program: where its labels and the
// text's lie, and the values of the part header's names (a module's map holds no names of
// the header, the test program's list file does).
struct Built {
    Symbols program;
    Symbols header;
    // Where the program holds clrwdt, for a file that must hold none (the test program's own
    // code has none).
    std::vector<std::uint32_t> clrwdt;
};

std::uint32_t SymbolValue(const Symbols& symbols, const std::string& name) {
    const auto it = symbols.find(name);
    if (it == symbols.end()) {
        throw ToolFailure("the assembler gave no address for " + name);
    }
    return it->second;
}

// The calls of a test program that does not fit where its every call and jump reaches (the
// first page, or the part's program memory): the routine ranges of the programs that share
// them, each of which fits.
struct TooLong {
    std::vector<RoutineRange> parts;
};

// Throws TooLong when the calls of `program` (laid out as `symbols` say) end beyond
// `reach`, Failed when the calls of one routine do not fit even alone. The routines' own code
// stands before the calls and is the same in every share of them, so each share's end is
// known from this layout: where the calls begin, what each routine's calls take, and the
// program's end after them.
void CheckReach(const VerifyPlan& plan, const TestProgram& program, const Symbols& symbols,
                std::uint32_t reach) {
    const std::vector<CallSite>& calls = program.calls;
    if (calls.empty()) {
        return;
    }
    // The loop the program ends in: a goto, two words on PIC18 (four bytes).
    const std::uint32_t tail = SymbolValue(symbols, program.end) -
                               SymbolValue(symbols, calls.back().after) +
                               (plan.part.family == listing::Family::Pic18 ? 4 : 1);
    const std::uint32_t start = SymbolValue(symbols, calls.front().enter);
    if (SymbolValue(symbols, calls.back().after) + tail <= reach) {
        return;
    }
    TooLong split;
    std::uint32_t used = start;
    for (std::size_t first = 0; first < calls.size();) {
        std::size_t end = first;
        while (end < calls.size() && calls[end].routine == calls[first].routine) {
            ++end;
        }
        const std::uint32_t size =
            SymbolValue(symbols, calls[end - 1].after) - SymbolValue(symbols, calls[first].enter);
        if (start + size + tail > reach) {
            throw Failed{request::kExitVerifyUnavailable,
                         std::string(kProgram) + "--verify: the calls of " +
                             plan.routines[calls[first].routine].name +
                             " from every bank do not fit in " + std::to_string(reach) +
                             " words of program memory beside the routines"};
        }
        if (split.parts.empty() || used + size + tail > reach) {
            split.parts.push_back({calls[first].routine, calls[first].routine});
            used = start;
        }
        used += size;
        split.parts.back().end = calls[end - 1].routine + 1;
        first = end;
    }
    throw split;
}

// gpasm (and for a module gplink) in the scratch folder.
Built Build(const Tools& tools, const VerifyPlan& plan, const TestProgram& program,
            const ScratchFolder& folder, const InterruptWatch& watch) {
    const std::string source = std::string(kProgramName) + ".asm";
    const auto run = [&](const std::filesystem::path& tool, std::vector<std::string> args) {
        const ToolRun result = RunToEnd(tool, args, folder.Path(), watch);
        if (result.status != 0) {
            throw Failed{request::kExitVerifyFailed,
                         "verify: " + tool.filename().string() +
                             " refused the test program: " + OneLine(FirstError(result.output))};
        }
    };
    const auto listed = [&] {
        return ListFileSymbols(folder.Read(std::string(kProgramName) + ".lst"));
    };
    // gpdasm reads the whole program memory the hex file holds: what runs is there.
    const auto clrwdt = [&]() -> std::vector<std::uint32_t> {
        if (plan.clears_watchdog) {
            return {};
        }
        const std::string hex = std::string(kProgramName) + ".hex";
        const ToolRun result =
            RunToEnd(tools.gpdasm, {"-p", "p" + plan.part.gpasm_name, hex}, folder.Path(), watch);
        if (result.status != 0) {
            throw ToolFailure("gpdasm could not read the test program: " +
                              FirstError(result.output));
        }
        return DisassembledAt(result.output, "clrwdt");
    };
    const bool pic18 = plan.part.family == listing::Family::Pic18;
    if (plan.form != VerifyForm::Module) {
        run(tools.gpasm, {source});
        const Symbols symbols = listed();
        CheckReach(plan, program, symbols, plan.part.code_reach);
        return {symbols, symbols, clrwdt()};
    }
    run(tools.gpasm, {"-c", source});
    run(tools.gpasm, {"-c", std::string(kModuleSourceName)});
    // The program's own code is a section of its own, from 0 in its list file; it must fit
    // beside the module's code and the jump at the reset vector (at most 3 words, 4 bytes).
    const std::uint32_t module_end = ListedCodeEnd(
        folder.Read(std::filesystem::path(kModuleSourceName).replace_extension(".lst").string()),
        pic18);
    const std::uint32_t beside = module_end + (pic18 ? 4 : 3);
    CheckReach(plan, program, listed(),
               plan.part.code_reach > beside ? plan.part.code_reach - beside : 0);
    const std::string module_object =
        std::filesystem::path(kModuleSourceName).replace_extension(".o").string();
    run(tools.gplink, {"-m", "-o", std::string(kProgramName) + ".hex",
                       std::string(kProgramName) + ".o", module_object});
    return {MapFileSymbols(folder.Read(std::string(kProgramName) + ".map")), listed(), clrwdt()};
}

// A test program to run: the plan it was written for, the text it holds, and itself; the
// calls of a short twin are judged beside the text's own (VerifyPlan::short_twin).
struct Stage {
    VerifyPlan plan;
    std::string text;
    TestProgram program;
    bool twin = false;
};

// What one routine's calls did, handed on as soon as they are known, with the bytes of its
// counters in this program and, in a file that is to clear no watchdog, where its code holds
// clrwdt.
using Judging = std::function<void(std::size_t routine, const std::vector<CallOutcome>&,
                                   const std::set<std::uint32_t>& counters,
                                   const std::set<std::uint32_t>& clrwdt)>;

// The clrwdt of `built` by the routine whose code holds each: code in place between its
// marks, a routine from its entry to the next routine's above it (the program's own code
// holds none).
std::vector<std::set<std::uint32_t>> ClrwdtByRoutine(const VerifyPlan& plan,
                                                     const TestProgram& program,
                                                     const Built& built) {
    std::vector<std::set<std::uint32_t>> found(plan.routines.size());
    for (const std::uint32_t address : built.clrwdt) {
        const auto in_place =
            std::find_if(program.calls.begin(), program.calls.end(), [&](const CallSite& call) {
                return plan.routines[call.routine].in_place &&
                       address >= SymbolValue(built.program, call.start) &&
                       address < SymbolValue(built.program, call.after);
            });
        if (in_place != program.calls.end()) {
            found[in_place->routine].insert(address);
            continue;
        }
        // Every routine's code is in the program, called or not; a W-count routine stands in
        // the plan once for each W, all of one entry.
        std::optional<std::uint32_t> owner_entry;
        for (const request::VerifyRoutine& routine : plan.routines) {
            const std::uint32_t entry =
                routine.in_place ? 0 : SymbolValue(built.program, routine.name);
            if (!routine.in_place && entry <= address && (!owner_entry || entry > *owner_entry)) {
                owner_entry = entry;
            }
        }
        if (!owner_entry) {
            throw TextMismatch("the program holds a clrwdt at " + listing::AddressText(address) +
                               " outside every routine");
        }
        for (std::size_t r = 0; r < plan.routines.size(); ++r) {
            if (!plan.routines[r].in_place &&
                SymbolValue(built.program, plan.routines[r].name) == *owner_entry) {
                found[r].insert(address);
            }
        }
    }
    return found;
}

// A simulation under way, and how far the progress line has come.
struct Proving {
    const VerifyPlan& plan;
    const TestProgram& program;
    const Symbols& symbols;
    Simulation& simulation;
    const std::vector<KeptRegister>& kept;
    ProgressLine& line;
    std::int64_t& done;  // the counts of the calls before
};

// Calls `first` to `end` (one routine from its banks) until one does not return; what each
// did.
std::vector<CallOutcome> CallRoutine(Proving& proving, std::size_t first, std::size_t end) {
    std::vector<CallOutcome> outcomes;
    for (std::size_t c = first; c < end && (outcomes.empty() || outcomes.back().cycles); ++c) {
        const CallSite& call = proving.program.calls[c];
        const std::int64_t asked = proving.plan.routines[call.routine].cycles;
        // The program's own steps between two calls take a few cycles.
        std::map<std::uint32_t, std::uint8_t> before;
        if (!proving.simulation.RunTo(
                SymbolValue(proving.symbols, call.start), proving.simulation.Cycles() + 1000,
                [](std::int64_t) {}, &before)) {
            throw ToolFailure("the test program did not reach its call of " +
                              proving.plan.routines[call.routine].name);
        }
        const std::int64_t start = proving.simulation.Cycles();
        CallOutcome outcome{call.bank, std::nullopt, asked + 1000 + asked / 100, {}, {}, {}};
        // To the nop after the call, a cycle more.
        std::map<std::uint32_t, std::uint8_t> after;
        if (proving.simulation.RunTo(
                SymbolValue(proving.symbols, call.after), start + outcome.limit + 1,
                [&](std::int64_t now) {
                    proving.line.Update(proving.done + std::min<std::int64_t>(now - start, asked));
                },
                &after)) {
            outcome.cycles = proving.simulation.Cycles() - start - 1;
        } else if (const auto reset = proving.simulation.WatchdogReset(); reset && *reset > start) {
            outcome.watchdog_reset = *reset - start;
        }
        proving.done += asked;
        outcome.written = proving.simulation.TakeWritten(after);
        if (outcome.cycles) {
            outcome.changed = ChangedState(proving.kept, before, after);
        }
        // Each call starts from the state of the loaded program, whatever the one before left:
        // its bank is selected after this.
        for (const KeptRegister& kept : proving.kept) {
            proving.simulation.Poke(kept.address, kept.loaded);
        }
        outcomes.push_back(std::move(outcome));
    }
    return outcomes;
}

// Every routine in turn, judged as soon as its calls are done; false when gpsim could not go
// on after one that did not return (the lines say which were not run).
bool CallRoutines(Proving& proving, const std::set<std::uint32_t>& counters,
                  const std::vector<std::set<std::uint32_t>>& clrwdt, const Judging& judge,
                  std::ostream& err) {
    const std::vector<CallSite>& calls = proving.program.calls;
    for (std::size_t first = 0; first < calls.size();) {
        // The calls of one routine stand together, one per bank.
        const std::size_t routine = calls[first].routine;
        std::size_t end = first;
        while (end < calls.size() && calls[end].routine == routine) {
            ++end;
        }
        const std::int64_t done_before = proving.done;
        const std::vector<CallOutcome> outcomes = CallRoutine(proving, first, end);
        // The calls not made after one that did not return count as run.
        proving.done = done_before + std::int64_t{proving.plan.routines[routine].cycles} *
                                         static_cast<std::int64_t>(end - first);
        judge(routine, outcomes, counters, clrwdt[routine]);
        // Stopped inside the routine: the next one starts afresh, where gpsim can do that.
        if (!outcomes.back().cycles && end < calls.size() &&
            !proving.simulation.JumpTo(SymbolValue(proving.symbols, calls[end].enter))) {
            proving.line.Clear();
            for (std::size_t c = end; c < calls.size(); ++c) {
                if (calls[c].routine != calls[c - 1].routine) {
                    err << "verify: " << proving.plan.routines[calls[c].routine].name
                        << " not run: gpsim cannot go on after a routine that did not return\n";
                }
            }
            return false;
        }
        first = end;
    }
    return true;
}

// Where a stage runs: its tools, a scratch folder and a gpsim of its own.
struct ProgramRun {
    const Tools& tools;
    const Stage& stage;
    const ScratchFolder& folder;
    GpsimSession& gpsim;
    const std::string& version;
    const InterruptWatch& watch;
};

// Builds the stage's program, loads it and calls its routines. Throws Failed (status 7) where
// gpsim's model of the part cannot show what the proof needs.
bool RunProgram(const ProgramRun& run, ProgressLine& line, std::int64_t& done, const Judging& judge,
                std::ostream& err) {
    const VerifyPlan& plan = run.stage.plan;
    const TestProgram& program = run.stage.program;
    run.folder.Write(std::string(kProgramName) + ".asm", program.source);
    if (!program.text_file.empty()) {
        run.folder.Write(program.text_file, run.stage.text);
    }
    if (!program.module_source.empty()) {
        run.folder.Write(kModuleSourceName, program.module_source);
    }
    const Built built = Build(run.tools, plan, program, run.folder, run.watch);
    std::set<std::uint32_t> counters;
    for (const std::string& counter : plan.counters) {
        counters.insert(SymbolValue(built.program, counter));
    }

    // The watchdog's period in cycles is that of a 4 MHz clock (18,000 cycles for 18 ms).
    run.gpsim.Command("load s " + std::string(kProgramName) + ".cod\nfrequency 4000000\n");
    Simulation simulation(run.gpsim, plan.part.ram);
    const std::map<std::uint32_t, std::uint8_t> loaded = simulation.Dump();
    const std::vector<KeptRegister> kept = KeptRegisters(plan.part.family, built.header, loaded);
    if (!simulation.TakeWritten(loaded).empty()) {
        throw ToolFailure("gpsim does not keep what is written to the RAM of the " +
                          plan.part.display_name);
    }
    std::vector<std::uint32_t> banks;
    for (const CallSite& call : program.calls) {
        if (std::find(banks.begin(), banks.end(), call.bank) == banks.end()) {
            banks.push_back(call.bank);
        }
    }
    if (const auto& shared = plan.part.shared) {
        if (const auto bank = simulation.BankWithoutShared(*shared, plan.part.bank_size, banks)) {
            std::set<std::uint32_t> bytes;
            for (std::uint32_t address = shared->first; address <= shared->last; ++address) {
                bytes.insert(address);
            }
            throw Failed{request::kExitVerifyUnavailable,
                         std::string(kProgram) + "--verify: gpsim " + run.version +
                             " does not show the " + plan.part.display_name + "'s shared RAM " +
                             AddressRanges(bytes) + " in bank " + std::to_string(*bank) +
                             ", where the part has it: calls from there cannot be proved"};
        }
    }
    Proving proving{plan, program, built.program, simulation, kept, line, done};
    return CallRoutines(proving, counters, ClrwdtByRoutine(plan, program, built), judge, err);
}

// "4 MHz", "3.579545 MHz", "32.768 kHz".
std::string ClockText(double hz) {
    const bool mega = hz >= 1e6;
    std::string text = std::to_string(mega ? hz / 1e6 : hz / 1e3);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.')) {
        text.pop_back();
    }
    return text + (mega ? " MHz" : " kHz");
}

// How long the part's watchdog, as reset leaves it (the configuration erased, the prescaler
// as after reset), lets a program that never clears it run at `hz`: a loop of its own in
// gpsim until the watchdog resets the part. Nothing when it has not within ten seconds.
std::optional<std::int64_t> WatchdogAtReset(const Tools& tools, const VerifyPlan& plan, double hz,
                                            const request::Environment& environment,
                                            const InterruptWatch& watch) {
    const bool pic18 = plan.part.family == listing::Family::Pic18;
    const ScratchFolder folder(environment("TMPDIR"));
    folder.Write("probe.asm",
                 "; How long the watchdog of tardimancer-cli --verify's part runs\n"
                 "        list    p=" +
                     plan.part.gpasm_name + "\n        #include <p" + plan.part.gpasm_name +
                     ".inc>\n        org     0\nprobe_loop\n        " + (pic18 ? "bra" : "goto") +
                     "     probe_loop\nprobe_never\n        nop\n        end\n");
    const ToolRun built = RunToEnd(tools.gpasm, {"probe.asm"}, folder.Path(), watch);
    if (built.status != 0) {
        throw ToolFailure("gpasm refused the watchdog's probe: " + FirstError(built.output));
    }
    const Symbols symbols = ListFileSymbols(folder.Read("probe.lst"));
    GpsimSession gpsim(tools.gpsim, folder.Path(), watch);
    gpsim.Command("load s probe.cod\nfrequency " + std::to_string(std::llround(hz)) + "\n");
    Simulation simulation(gpsim, {});
    const std::int64_t start = simulation.Cycles();
    const auto limit = static_cast<std::int64_t>(10 * hz / 4);
    if (simulation.RunTo(SymbolValue(symbols, "probe_never"), start + limit, [](std::int64_t) {})) {
        throw ToolFailure("gpsim left the watchdog's probe loop");
    }
    const auto reset = simulation.WatchdogReset();
    return reset ? std::optional(*reset - start) : std::nullopt;
}

int Prove(const VerifyPlan& asked, std::string_view text, const request::Environment& environment,
          std::ostream& err, bool progress, const InterruptWatch& watch) {
    // A twin that is not the text but for its counts proves nothing of it: before any tool.
    if (asked.short_twin) {
        CheckShortTwin(text, asked.short_twin->text);
    }
    std::string missing;
    const std::optional<Tools> tools = FindTools(asked, environment, missing);
    if (!tools) {
        err << missing << "\n";
        return request::kExitVerifyUnavailable;
    }
    const ScratchFolder folder(environment("TMPDIR"));
    GpsimSession gpsim(tools->gpsim, folder.Path(), watch);
    const std::string version = GpsimVersion(gpsim.Banner());
    // The part, or else its stand-in: the same core and RAM, so the same cycles and bytes.
    VerifyPlan plan = asked;
    std::string bench_part = plan.part.display_name;
    const std::string processors = gpsim.Command("processor list\n");
    if (!ListsProcessor(processors, plan.part.gpasm_name)) {
        if (!plan.stand_in || !ListsProcessor(processors, plan.stand_in->gpasm_name)) {
            err << kProgram << "--verify: gpsim " << version << " does not simulate the "
                << plan.part.display_name << "\n";
            return request::kExitVerifyUnavailable;
        }
        bench_part = plan.stand_in->display_name + " standing in for " + plan.part.display_name;
        plan.part = *plan.stand_in;
    }
    // With a short twin, its routines are called from every bank and the text's own from the
    // first alone (VerifyPlan::short_twin says why that proves the same).
    // A file that clears no watchdog leaves it to its user: how long the part's own lets it.
    const double hz = plan.clock_hz.value_or(4e6);
    const std::optional<std::int64_t> watchdog_runs =
        plan.clears_watchdog ? std::nullopt : WatchdogAtReset(*tools, plan, hz, environment, watch);
    const auto watchdog_note = [&](std::int32_t cycles) {
        if (!watchdog_runs) {
            return "; the watchdog as reset leaves it does not run out within 10 s at " +
                   ClockText(hz);
        }
        return "; the watchdog as reset leaves it runs out after " +
               std::to_string(*watchdog_runs) + " cycles at " + ClockText(hz) +
               (cycles >= *watchdog_runs ? ", before this delay ends" : "");
    };
    std::vector<Stage> stages;
    if (plan.short_twin) {
        VerifyPlan twin = plan;
        for (std::size_t r = 0; r < twin.routines.size(); ++r) {
            twin.routines[r].cycles = plan.short_twin->cycles[r];
        }
        stages.push_back({twin, plan.short_twin->text, {}, true});
        VerifyPlan once = plan;
        once.caller_bank = plan.caller_bank.value_or(0);
        stages.push_back({once, std::string(text), {}, false});
    } else {
        stages.push_back({plan, std::string(text), {}, false});
    }
    std::int64_t total = 0;
    for (Stage& stage : stages) {
        stage.program = WriteTestProgram(stage.plan, stage.text);
        for (const CallSite& call : stage.program.calls) {
            total += stage.plan.routines[call.routine].cycles;
        }
    }
    const Bench bench{bench_part, version, plan.part.banks, plan.caller_bank};
    ProgressLine line(err, progress, total);
    std::int64_t done = 0;
    std::vector<std::vector<CallOutcome>> twin_outcomes(plan.routines.size());
    bool all_passed = true;
    for (std::size_t s = 0; s < stages.size();) {
        const bool twin = stages[s].twin;
        const auto judge = [&](std::size_t routine, const std::vector<CallOutcome>& outcomes,
                               const std::set<std::uint32_t>& counters,
                               const std::set<std::uint32_t>& clrwdt) {
            if (twin) {
                twin_outcomes[routine] = outcomes;
                return;
            }
            Verdict verdict = JudgeRoutine(plan.routines[routine], outcomes, counters, bench,
                                           twin_outcomes[routine]);
            if (!plan.clears_watchdog) {
                verdict = WithoutClrwdt(std::move(verdict), clrwdt);
                verdict.line += watchdog_note(plan.routines[routine].cycles);
            }
            all_passed = all_passed && verdict.passed;
            line.Clear();
            err << verdict.line << "\n" << std::flush;
        };
        // The first stage's gpsim, scratch folder and all, serves the first program.
        std::optional<ScratchFolder> own_folder;
        std::optional<GpsimSession> own_gpsim;
        if (s > 0) {
            own_folder.emplace(environment("TMPDIR"));
            own_gpsim.emplace(tools->gpsim, own_folder->Path(), watch);
        }
        const ProgramRun run{
            *tools,  stages[s], own_folder ? *own_folder : folder, own_gpsim ? *own_gpsim : gpsim,
            version, watch};
        try {
            if (!RunProgram(run, line, done, judge, err)) {
                return request::kExitVerifyFailed;
            }
            ++s;
        } catch (const TooLong& split) {
            // Its calls shared among programs that fit, run in turn in the place of it.
            std::vector<Stage> parts;
            for (const RoutineRange& part : split.parts) {
                Stage share{stages[s].plan, stages[s].text, {}, twin};
                share.program = WriteTestProgram(share.plan, share.text, part);
                parts.push_back(std::move(share));
            }
            stages.erase(stages.begin() + static_cast<std::ptrdiff_t>(s));
            stages.insert(stages.begin() + static_cast<std::ptrdiff_t>(s),
                          std::make_move_iterator(parts.begin()),
                          std::make_move_iterator(parts.end()));
        }
    }
    return all_passed ? request::kExitListing : request::kExitVerifyFailed;
}

}  // namespace

int Verify(const VerifyPlan& plan, std::string_view text, const request::Environment& environment,
           std::ostream& err, bool progress) {
    std::optional<int> signal;
    int status = request::kExitVerifyUnavailable;
    {
        const InterruptWatch watch;
        try {
            status = Prove(plan, text, environment, err, progress, watch);
        } catch (const Interrupted& e) {
            signal = e.signal();
        } catch (const Failed& e) {
            err << e.line << "\n";
            status = e.status;
        } catch (const TextMismatch& e) {
            err << "verify: " << e.what() << "\n";
            status = request::kExitVerifyFailed;
        } catch (const ToolFailure& e) {
            err << kProgram << "--verify: " << OneLine(e.what()) << "\n";
            status = request::kExitVerifyUnavailable;
        } catch (const std::system_error& e) {
            err << kProgram << "--verify: " << OneLine(e.what()) << "\n";
            status = request::kExitVerifyUnavailable;
        }
    }
    if (signal) {
        // Everything of the verifier is gone by now: end as the signal would have ended it.
        err << std::flush;
        ::signal(*signal, SIG_DFL);
        raise(*signal);
    }
    return status;
}

}  // namespace tardimancer::verify
