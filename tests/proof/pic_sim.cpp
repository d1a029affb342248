#include "tests/proof/pic_sim.h"

#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "tests/proof/scratch_dir.h"
#include "tests/proof/sim_pieces.h"

namespace tardimancer::proof {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kSourceName = "proof.asm";

std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (const std::string_view line : lines) {
        text.append(line).append(kCrLf);
    }
    return text;
}

struct PartFacts {
    std::string_view name;
    std::string_view config;     // the watchdog off, a clock the simulator runs
    std::string_view first_ram;  // the first general purpose register
};

// The watchdog is off so that nothing but the code under test decides the timing; the
// listing's clrwdt then does nothing, which gpsim says in its output. The baseline parts
// start at their last word and wrap round to 0, where the source begins as on the others.
constexpr PartFacts kParts[] = {
    {"10f200", "        __config _WDT_OFF & _CP_OFF & _MCLRE_OFF", "0x10"},
    {"12f508", "        __config _WDT_OFF & _CP_OFF & _MCLRE_OFF & _IntRC_OSC", "0x07"},
    {"16f84", "        __config _CP_OFF & _WDT_OFF & _PWRTE_ON & _XT_OSC", "0x0C"},
    {"16f877a", "        __config _CP_OFF & _WDT_OFF & _PWRTE_ON & _XT_OSC & _LVP_OFF", "0x20"},
    {"16f1823", "        __config _CONFIG1, _WDTE_OFF & _FOSC_INTOSC", "0x70"},
    {"18f452", "        config  WDT = OFF, LVP = OFF, OSC = XT", "0x00"},
};

const PartFacts& FactsOf(const Part& part) {
    for (const PartFacts& facts : kParts) {
        if (facts.name == part) {
            return facts;
        }
    }
    throw std::invalid_argument("the proof knows no part " + part);
}

std::string Source(const Program& program) {
    const PartFacts& part = FactsOf(program.part);
    const std::string start(kStartMark);
    const std::string stop(kStopMark);
    std::string source = Lines({
        "        list    p=" + program.part,
        "        #include <p" + program.part + ".inc>",
        program.config.empty() ? std::string(part.config) : program.config,
    });
    if (program.declare_vako) {
        source += Lines({"        cblock  " + std::string(part.first_ram),
                         "        Vako0, Vako1, Vako2", "        endc"});
    }
    source += program.head;
    source += Lines({"        org     0", "        goto    " + start, start});
    source += program.timed;
    source += Lines({stop, "        goto    " + stop});
    source += program.subroutines;
    source += Lines({"        end"});
    return source;
}

std::string Script(std::int64_t cycle_limit) {
    std::ostringstream s;
    s << "load s proof.cod\n"
      << "break e " << kStartMark << "\n"
      << "break e " << kStopMark << "\n"
      << "break c " << cycle_limit << "\n";
    for (int stop = 0; stop < 2; ++stop) {
        s << "run\n"
          << "echo " << kStopEcho << "\n"
          << "cycles\n";
    }
    s << "quit\n";
    return s.str();
}

}  // namespace

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

int RunIn(const std::filesystem::path& dir, const std::string& command,
          const std::string& output_file) {
    const std::string line =
        "cd " + Quoted(dir.string()) + " && " + command + " </dev/null >" + output_file + " 2>&1";
    const int status = std::system(line.c_str());
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

std::optional<std::uint64_t> Number(std::string_view text, int base) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

namespace {

struct Diagnostic {
    std::string_view file;
    std::string_view kind;  // Error, Warning or Message
    std::string_view code;
    std::size_t line = 0;
};

// gpasm reports "file:line:Kind[code] text".
std::optional<Diagnostic> ParseDiagnostic(std::string_view text) {
    for (const std::string_view kind : {"Error", "Warning", "Message"}) {
        const std::size_t at = text.find(":" + std::string(kind) + "[");
        if (at == std::string_view::npos || at == 0) {
            continue;
        }
        const std::size_t line_start = text.rfind(':', at - 1);
        const std::size_t code_start = at + kind.size() + 2;
        const std::size_t code_end = text.find(']', code_start);
        if (line_start == std::string_view::npos || code_end == std::string_view::npos) {
            continue;
        }
        const auto line = Number(text.substr(line_start + 1, at - line_start - 1));
        return Diagnostic{text.substr(0, line_start), kind,
                          text.substr(code_start, code_end - code_start), line.value_or(0)};
    }
    return std::nullopt;
}

}  // namespace

// Errors always fail. Messages (such as the reminder about register banks) are notes. Of the
// warnings only one is expected, and only in the source itself (an include file must assemble
// without any): a loop count of 256 is written in full, the assembler keeps its low eight
// bits, 0, and decfsz counts that down through 256 passes. Any other warning means the text
// does not say what it does.
std::string AssemblerComplaint(const std::string& output, const std::string& source,
                               const std::vector<std::pair<std::string, std::string>>& files) {
    const auto cited_line = [&](const Diagnostic& d) -> std::string {
        std::string_view text = source;
        for (const auto& [name, file_text] : files) {
            text = name == d.file ? std::string_view(file_text) : text;
        }
        const std::vector<std::string> lines = SplitLines(std::string(text));
        return d.line >= 1 && d.line <= lines.size() ? lines[d.line - 1] : "";
    };
    std::string complaint;
    for (const std::string& line : SplitLines(output)) {
        const auto d = ParseDiagnostic(line);
        if (!d || d->kind == "Message") {
            continue;
        }
        const std::string cited = cited_line(*d);
        if (d->kind == "Warning" && d->code == "202" && d->file == kSourceName &&
            cited.find(".256") != std::string::npos) {
            continue;
        }
        complaint += line + "\n    at: " + cited + "\n";
    }
    return complaint;
}

// The symbol table at the end of gpasm's list file, a symbol a line: "<name> <8 hex digits>"
// (gputils 1.4) or "<name> <type> <8 hex digits> <decimal of the same value>" (1.5).
std::map<std::string, std::uint32_t> LabelAddresses(const std::string& list_file) {
    std::map<std::string, std::uint32_t> labels;
    bool in_table = false;
    for (const std::string& line : SplitLines(list_file)) {
        in_table = in_table || line.starts_with("SYMBOL TABLE");
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) {
            words.push_back(word);
        }
        if (!in_table || (words.size() != 2 && words.size() != 4)) {
            continue;
        }
        const std::string& hex = words.size() == 2 ? words[1] : words[2];
        const bool digits = hex.size() == 8 && hex.find_first_not_of("0123456789ABCDEFabcdef") ==
                                                   std::string::npos;
        const auto address = digits ? Number(hex, 16) : std::nullopt;
        if (!address) {
            continue;
        }
        if (words.size() == 4) {
            // The decimal column is signed: FFFFFFFF is -1.
            const bool negative = words[3].starts_with('-');
            const auto decimal = Number(std::string_view(words[3]).substr(negative ? 1 : 0));
            if (!decimal || static_cast<std::uint32_t>(negative ? 0 - *decimal : *decimal) !=
                                static_cast<std::uint32_t>(*address)) {
                continue;
            }
        }
        labels[words[0]] = static_cast<std::uint32_t>(*address);
    }
    return labels;
}

namespace {

// "Execution at <name>(0x<address>)": gpsim stopped at a breakpoint on an address.
std::optional<std::uint32_t> ExecutionAddress(std::string_view line) {
    const std::size_t at = line.find("Execution at ");
    const std::size_t open = line.find("(0x", at);
    const std::size_t close = line.find(')', open);
    if (at == std::string_view::npos || open == std::string_view::npos ||
        close == std::string_view::npos) {
        return std::nullopt;
    }
    const auto address = Number(line.substr(open + 3, close - open - 3), 16);
    return address ? std::optional(static_cast<std::uint32_t>(*address)) : std::nullopt;
}

// "<decimal> = 0x<hex>": the value of an expression, after any prompt.
std::optional<std::int64_t> PrintedValue(std::string_view line) {
    const std::size_t equals = line.rfind(" = 0x");
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t space = line.rfind(' ', equals == 0 ? 0 : equals - 1);
    const std::size_t start = space == std::string_view::npos || space >= equals ? 0 : space + 1;
    const auto value = Number(line.substr(start, equals - start));
    return value ? std::optional(static_cast<std::int64_t>(*value)) : std::nullopt;
}

}  // namespace

// Between two stop echoes gpsim tells why it stopped: at an execution breakpoint, or with
// "cycle break:" at the cycle limit. The value that the `cycles` command prints after the echo
// is the cycle counter at the stop, before the instruction there has run.
std::vector<Stop> Stops(const std::string& output) {
    std::vector<Stop> stops;
    Stop current;
    bool value_due = false;
    for (const std::string& line : SplitLines(output)) {
        if (line.find(kStopEcho) != std::string::npos) {
            stops.push_back(current);
            current = Stop{};
            value_due = true;
        } else if (const auto value = PrintedValue(line); value_due && value) {
            stops.back().cycles = value;
            value_due = false;
        } else if (const auto address = ExecutionAddress(line)) {
            current.address = address;
        } else if (line.find("cycle break:") != std::string::npos) {
            current.cycle_limit = true;
        }
    }
    return stops;
}

namespace {

std::string StopProblem(const Stop& stop, std::string_view mark,
                        std::optional<std::uint32_t> mark_address) {
    const std::string name(mark);
    if (stop.cycle_limit) {
        return "the run passed the cycle limit before reaching " + name;
    }
    if (!mark_address || stop.address != mark_address) {
        return "the run stopped elsewhere than at " + name;
    }
    if (!stop.cycles) {
        return "no cycle count at " + name;
    }
    return "";
}

}  // namespace

std::optional<std::filesystem::path> FindOnPath(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::filesystem::path candidate =
            std::filesystem::path(dir.empty() ? "." : dir) / name;
        if (access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

Measurement MeasureCycles(const Toolchain& tools, const Program& program,
                          std::int64_t cycle_limit) {
    Measurement m;
    m.source = Source(program);
    const ScratchDir dir;
    WriteFile(dir.Path() / kSourceName, m.source);
    for (const auto& [name, text] : program.files) {
        WriteFile(dir.Path() / name, text);
        m.files += "--- " + name + "\n" + text;
    }
    WriteFile(dir.Path() / "proof.stc", Script(cycle_limit));

    const int assembled =
        RunIn(dir.Path(), Quoted(tools.gpasm.string()) + " proof.asm", "gpasm.out");
    m.assembler_output = ReadFile(dir.Path() / "gpasm.out");
    const std::string complaint = AssemblerComplaint(m.assembler_output, m.source, program.files);
    if (assembled != 0 || !complaint.empty()) {
        m.failure = "gpasm exit code " + std::to_string(assembled) + "\n" + complaint;
        return m;
    }
    const auto labels = LabelAddresses(ReadFile(dir.Path() / "proof.lst"));
    const auto address = [&labels](std::string_view mark) -> std::optional<std::uint32_t> {
        const auto it = labels.find(std::string(mark));
        return it == labels.end() ? std::nullopt : std::optional(it->second);
    };

    const int simulated = RunIn(
        dir.Path(), Quoted(tools.gpsim.string()) + " -i -S disable -c proof.stc", "gpsim.out");
    m.simulator_output = ReadFile(dir.Path() / "gpsim.out");
    const std::vector<Stop> stops = Stops(m.simulator_output);
    if (simulated != 0 || stops.size() != 2) {
        m.failure = "gpsim exit code " + std::to_string(simulated) + ", " +
                    std::to_string(stops.size()) + " stops instead of 2";
        return m;
    }
    m.failure = StopProblem(stops[0], kStartMark, address(kStartMark));
    if (m.failure.empty()) {
        m.failure = StopProblem(stops[1], kStopMark, address(kStopMark));
    }
    if (m.failure.empty()) {
        m.cycles = *stops[1].cycles - *stops[0].cycles;
    }
    return m;
}

std::string Describe(const Measurement& m) {
    return (m.failure.empty() ? "" : "Failure: " + m.failure + "\n") + "--- source\n" + m.source +
           m.files + "--- gpasm\n" + m.assembler_output + "--- gpsim\n" + m.simulator_output;
}

}  // namespace tardimancer::proof
