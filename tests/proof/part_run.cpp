#include "tests/proof/part_run.h"

#include <charconv>
#include <cstdio>
#include <sstream>

#include "tests/proof/scratch_dir.h"

namespace tardimancer::proof {
namespace {

constexpr std::string_view kSourceName = "part.asm";
// Echoed once the fill is written, before the register file is dumped.
constexpr std::string_view kFilledEcho = "proof-filled";

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

std::string Script(const PartProgram& program) {
    std::ostringstream s;
    s << "load s part.cod\n";
    for (const auto& [address, value] : program.fill) {
        s << "reg(" << Hex(address) << ") = " << Hex(value) << "\n";
    }
    s << "echo " << kFilledEcho << "\ndump r\n";
    for (const std::string& mark : program.marks) {
        s << "break e " << mark << "\n";
    }
    s << "break c " << program.cycle_limit << "\n";
    for (std::size_t i = 0; i < program.marks.size(); ++i) {
        s << "run\necho " << kStopEcho << "\ncycles\n";
        if (program.watched) {
            s << "reg(" << Hex(*program.watched) << ")\n";
        }
    }
    s << "dump r\nquit\n";
    return s.str();
}

// The dump after the fill, and the one after the last stop.
std::pair<RegisterFile, RegisterFile> Dumps(const std::string& output) {
    RegisterFile filled;
    RegisterFile ended;
    RegisterFile* into = nullptr;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(kFilledEcho) != std::string::npos) {
            into = &filled;
        } else if (line.find(kStopEcho) != std::string::npos) {
            ended.clear();
            into = &ended;
        } else if (into != nullptr) {
            ReadDumpLine(line, *into);
        }
    }
    return {filled, ended};
}

// gpsim prints a register as "<name>[...] = $<hex> = 0b<bits>" (0.31) or
// "<name>[0x<address>] = 0x<hex>" (0.32): the first such line after each stop's echo.
std::vector<std::uint8_t> Watched(const std::string& output) {
    std::vector<std::uint8_t> values;
    bool due = false;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(kStopEcho) != std::string::npos) {
            due = true;
            continue;
        }
        std::size_t at = line.find(" = $");
        const bool old_form = at != std::string::npos && line.find(" = 0b", at) != std::string::npos;
        if (!old_form) {
            at = line.find("] = 0x");
            at = at == std::string::npos ? at : at + 1;
        }
        if (!due || at == std::string::npos) {
            continue;
        }
        due = false;
        std::uint32_t value = 0;
        const char* first = line.data() + at + (old_form ? 4 : 5);
        const auto [end, error] = std::from_chars(first, line.data() + line.size(), value, 16);
        if (error == std::errc() && end != first) {
            values.push_back(static_cast<std::uint8_t>(value));
        }
    }
    return values;
}

}  // namespace

PartRunResult RunOnPart(const Toolchain& tools, const PartProgram& program) {
    PartRunResult result;
    const ScratchDir dir;
    WriteFile(dir.Path() / kSourceName, program.source);
    for (const auto& [name, text] : program.files) {
        WriteFile(dir.Path() / name, text);
    }
    WriteFile(dir.Path() / "part.stc", Script(program));

    const int assembled =
        RunIn(dir.Path(), Quoted(tools.gpasm.string()) + " part.asm", "gpasm.out");
    result.assembler_output = ReadFile(dir.Path() / "gpasm.out");
    const std::string complaint =
        AssemblerComplaint(result.assembler_output, program.source, program.files);
    if (assembled != 0 || !complaint.empty()) {
        result.failure = "gpasm exit code " + std::to_string(assembled) + "\n" + complaint;
        return result;
    }
    const auto labels = LabelAddresses(ReadFile(dir.Path() / "part.lst"));

    const int simulated =
        RunIn(dir.Path(), Quoted(tools.gpsim.string()) + " -i -S disable -c part.stc", "gpsim.out");
    result.simulator_output = ReadFile(dir.Path() / "gpsim.out");
    std::tie(result.filled, result.ended) = Dumps(result.simulator_output);
    if (program.watched) {
        result.watched = Watched(result.simulator_output);
    }
    const std::vector<Stop> stops = Stops(result.simulator_output);
    if (simulated != 0 || stops.size() != program.marks.size()) {
        result.failure = "gpsim exit code " + std::to_string(simulated) + ", " +
                         std::to_string(stops.size()) + " stops instead of " +
                         std::to_string(program.marks.size());
        return result;
    }
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const std::string& mark = program.marks[i];
        const auto it = labels.find(mark);
        if (stops[i].cycle_limit || it == labels.end() || stops[i].address != it->second ||
            !stops[i].cycles) {
            result.failure = "the run did not stop at " + mark + " as its stop " +
                             std::to_string(i + 1) +
                             (stops[i].cycle_limit ? " (it passed the cycle limit)" : "");
            return result;
        }
        result.cycles.push_back(*stops[i].cycles);
    }
    return result;
}

// Sixteen registers from the address before the colon, "--" for an address gpsim does not
// model.
void ReadDumpLine(std::string_view line, RegisterFile& file) {
    std::uint32_t base = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), base, 16);
    if (error != std::errc() || end != line.data() + 4 || line.size() < 6 || line[4] != ':') {
        return;
    }
    std::istringstream cells{std::string(line.substr(5))};
    std::string cell;
    for (std::uint32_t i = 0; i < 16 && cells >> cell; ++i) {
        std::uint32_t value = 0;
        const auto [stop, fault] =
            std::from_chars(cell.data(), cell.data() + cell.size(), value, 16);
        if (cell.size() == 2 && fault == std::errc() && stop == cell.data() + 2) {
            file[base + i] = static_cast<std::uint8_t>(value);
        }
    }
}

std::string Describe(const PartProgram& program, const PartRunResult& result) {
    std::string text = (result.failure.empty() ? "" : "Failure: " + result.failure + "\n") +
                       "--- source\n" + program.source;
    for (const auto& [name, file] : program.files) {
        text += "--- " + name + "\n" + file;
    }
    // The simulator's output repeats every register written; its end says what went wrong.
    constexpr std::size_t kTail = 6000;
    const std::string& sim = result.simulator_output;
    return text + "--- gpasm\n" + result.assembler_output + "--- gpsim (end)\n" +
           (sim.size() > kTail ? sim.substr(sim.size() - kTail) : sim);
}

// The instructions that select `bank` for the routine's operands.
std::string SelectBank(const listing::PartFacts& part, std::uint32_t bank) {
    const std::string line = "        ";
    switch (part.family) {
        case listing::Family::Midrange: {
            std::string code;
            // STATUS is file register 3 on every mid-range part, RP0 its bit 5, RP1 bit 6.
            if (part.banks > 1) {
                code += line + ((bank & 1U) ? "bsf" : "bcf") + "     3, 5\r\n";
            }
            if (part.banks > 2) {
                code += line + ((bank & 2U) ? "bsf" : "bcf") + "     3, 6\r\n";
            }
            return code;
        }
        case listing::Family::Baseline: {
            // FSR (file register 4): the bank in bits 5 to 7, every other bit set.
            const std::uint32_t fsr = ((bank << 5) | 0x1FU) & 0xFFU;
            return line + "movlw   ." + std::to_string(fsr) + "\r\n" + line + "movwf   4\r\n";
        }
        case listing::Family::Enhanced:
        case listing::Family::Pic18:
        case listing::Family::Count:
            break;
    }
    return line + "movlb   ." + std::to_string(bank) + "\r\n";
}

}  // namespace tardimancer::proof
