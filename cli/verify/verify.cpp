#include "cli/verify/verify.h"

#include <signal.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include "cli/verify/child_process.h"
#include "cli/verify/gpsim_session.h"
#include "cli/verify/interrupt_watch.h"
#include "cli/verify/progress_line.h"
#include "cli/verify/scratch_folder.h"
#include "cli/verify/simulation.h"
#include "cli/verify/test_program.h"
#include "cli/verify/tool_output.h"
#include "cli/verify/tool_search.h"
#include "cli/verify/verdict_text.h"
#include "request/echo_text.h"

namespace tardimancer::verify {
namespace {

using request::VerifyForm;
using request::VerifyPlan;
using Symbols = std::map<std::string, std::uint32_t, std::less<>>;

constexpr std::string_view kProgram = "tardimancer-cli: ";

struct Tool {
    std::string_view name;
    std::string_view package;  // the Debian package that holds it
};

struct Tools {
    std::filesystem::path gpasm;
    std::filesystem::path gplink;
    std::filesystem::path gpsim;
};

// The tools the form needs, or the one line that names those missing and their packages.
std::optional<Tools> FindTools(const VerifyPlan& plan, const request::Environment& environment,
                               std::string& missing_line) {
    std::vector<Tool> wanted{{"gpasm", "gputils"}};
    if (plan.form == VerifyForm::Module) {
        wanted.push_back({"gplink", "gputils"});
    }
    wanted.push_back({"gpsim", "gpsim"});
    const char* path = environment("PATH");
    std::map<std::string_view, std::filesystem::path> found;
    std::vector<std::string_view> names;
    std::vector<std::string_view> packages;
    for (const Tool& tool : wanted) {
        if (const auto where = FindTool(tool.name, path)) {
            found[tool.name] = *where;
            continue;
        }
        names.push_back(tool.name);
        if (std::find(packages.begin(), packages.end(), tool.package) == packages.end()) {
            packages.push_back(tool.package);
        }
    }
    if (names.empty()) {
        return Tools{found["gpasm"], found["gplink"], found["gpsim"]};
    }
    const auto joined = [](const std::vector<std::string_view>& words) {
        std::string text;
        for (std::size_t i = 0; i < words.size(); ++i) {
            text += (i == 0 ? "" : i + 1 == words.size() ? " and " : ", ") + std::string(words[i]);
        }
        return text;
    };
    missing_line = std::string(kProgram) + "--verify needs " + joined(names) +
                   (names.size() == 1 ? ", which is" : ", which are") +
                   " not on PATH: install the Debian " +
                   (packages.size() == 1 ? "package " : "packages ") + joined(packages);
    return std::nullopt;
}

struct Failed {
    int status;
    std::string line;
};

// gpasm (and for a module gplink) in the scratch folder; the program's symbols.
Symbols Build(const Tools& tools, const VerifyPlan& plan, const ScratchFolder& folder,
              const InterruptWatch& watch) {
    const std::string source = std::string(kProgramName) + ".asm";
    const auto run = [&](const std::filesystem::path& tool, std::vector<std::string> args) {
        const ToolRun result = RunToEnd(tool, args, folder.Path(), watch);
        if (result.status != 0) {
            throw Failed{request::kExitVerifyFailed,
                         "verify: " + tool.filename().string() + " refused the test program: " +
                             request::EchoText(FirstError(result.output), 200)};
        }
    };
    if (plan.form != VerifyForm::Module) {
        run(tools.gpasm, {source});
        return ListFileSymbols(folder.Read(std::string(kProgramName) + ".lst"));
    }
    run(tools.gpasm, {"-c", source});
    run(tools.gpasm, {"-c", std::string(kModuleSourceName)});
    const std::string module_object =
        std::filesystem::path(kModuleSourceName).replace_extension(".o").string();
    run(tools.gplink, {"-m", "-o", std::string(kProgramName) + ".hex",
                       std::string(kProgramName) + ".o", module_object});
    return MapFileSymbols(folder.Read(std::string(kProgramName) + ".map"));
}

std::uint32_t SymbolValue(const Symbols& symbols, const std::string& name) {
    const auto it = symbols.find(name);
    if (it == symbols.end()) {
        throw ToolFailure("the assembler gave no address for " + name);
    }
    return it->second;
}

int Prove(const VerifyPlan& plan, std::string_view text, const request::Environment& environment,
          std::ostream& err, bool progress, const InterruptWatch& watch) {
    std::string missing;
    const std::optional<Tools> tools = FindTools(plan, environment, missing);
    if (!tools) {
        err << missing << "\n";
        return request::kExitVerifyUnavailable;
    }
    const ScratchFolder folder(environment("TMPDIR"));
    GpsimSession gpsim(tools->gpsim, folder.Path(), watch);
    const std::string version = GpsimVersion(gpsim.Banner());
    if (!ListsProcessor(gpsim.Command("processor list\n"), plan.part.gpasm_name)) {
        err << kProgram << "--verify: gpsim " << version << " does not simulate the "
            << plan.part.display_name << "\n";
        return request::kExitVerifyUnavailable;
    }
    const TestProgram program = WriteTestProgram(plan, text);
    folder.Write(std::string(kProgramName) + ".asm", program.source);
    if (!program.text_file.empty()) {
        folder.Write(program.text_file, text);
    }
    if (!program.module_source.empty()) {
        folder.Write(kModuleSourceName, program.module_source);
    }
    const Symbols symbols = Build(*tools, plan, folder, watch);
    std::set<std::uint32_t> counters;
    for (const std::string& counter : plan.counters) {
        counters.insert(SymbolValue(symbols, counter));
    }

    gpsim.Command("load s " + std::string(kProgramName) + ".cod\n");
    Simulation simulation(gpsim, plan.part.ram);
    if (!simulation.TakeWritten().empty()) {
        throw ToolFailure("gpsim does not keep what is written to the RAM of the " +
                          plan.part.display_name);
    }

    std::int64_t total = 0;
    for (const CallSite& call : program.calls) {
        total += plan.routines[call.routine].cycles;
    }
    ProgressLine line(err, progress, total);
    std::int64_t done = 0;
    const Bench bench{plan.part.display_name, version, plan.part.banks, plan.caller_bank};
    bool all_passed = true;
    for (std::size_t first = 0; first < program.calls.size();) {
        // The calls of one routine stand together, one per bank.
        const std::size_t routine = program.calls[first].routine;
        const std::int32_t asked = plan.routines[routine].cycles;
        std::size_t end = first;
        while (end < program.calls.size() && program.calls[end].routine == routine) {
            ++end;
        }
        std::vector<CallOutcome> outcomes;
        bool returned = true;
        for (std::size_t c = first; c < end && returned; ++c) {
            // The program's own steps between two calls take a few cycles.
            if (!simulation.RunTo(SymbolValue(symbols, program.calls[c].start),
                                  simulation.Cycles() + 1000, [](std::int64_t) {})) {
                throw ToolFailure("the test program did not reach its call of " +
                                  plan.routines[routine].name);
            }
            const std::int64_t start = simulation.Cycles();
            CallOutcome outcome{
                program.calls[c].bank, std::nullopt, asked + 1000 + asked / 100, {}};
            returned =
                simulation.RunTo(SymbolValue(symbols, program.calls[c].after),
                                 start + outcome.limit + 1, [&](std::int64_t now) {
                                     line.Update(done + std::min<std::int64_t>(now - start, asked));
                                 });
            done += asked;
            if (returned) {
                outcome.cycles = simulation.Cycles() - start - 1;  // less the nop after it
            }
            outcome.written = simulation.TakeWritten();
            outcomes.push_back(std::move(outcome));
        }
        done = 0;
        for (std::size_t c = 0; c < end; ++c) {
            done += plan.routines[program.calls[c].routine].cycles;
        }
        const Verdict verdict = JudgeRoutine(plan.routines[routine], outcomes, counters, bench);
        all_passed = all_passed && verdict.passed;
        line.Clear();
        err << verdict.line << "\n" << std::flush;
        // Stopped inside the routine: the next one starts afresh, where gpsim can do that.
        if (!returned && end < program.calls.size() &&
            !simulation.JumpTo(SymbolValue(symbols, program.calls[end].enter))) {
            for (std::size_t c = end; c < program.calls.size(); ++c) {
                if (program.calls[c].routine != program.calls[c - 1].routine) {
                    err << "verify: " << plan.routines[program.calls[c].routine].name
                        << " not run: gpsim cannot go on after a routine that did not return\n";
                }
            }
            break;
        }
        first = end;
    }
    line.Clear();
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
            err << kProgram << "--verify: " << request::EchoText(e.what(), 200) << "\n";
            status = request::kExitVerifyUnavailable;
        } catch (const std::system_error& e) {
            err << kProgram << "--verify: " << request::EchoText(e.what(), 200) << "\n";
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
