#include "tests/proof/linked_sim.h"

#include <sstream>

#include "tests/proof/scratch_dir.h"
#include "tests/proof/sim_pieces.h"

namespace tardimancer::proof {
namespace {

// "<name> 0x<address> <program|data> <storage> <file>" under "Symbols - Sorted by Name".
std::map<std::string, std::uint32_t> MapSymbols(const std::string& map) {
    std::map<std::string, std::uint32_t> symbols;
    bool in_table = false;
    for (const std::string& line : SplitLines(map)) {
        if (line.find("Symbols - Sorted by") != std::string::npos) {
            in_table = line.find("by Name") != std::string::npos;
            continue;
        }
        std::istringstream fields(line);
        std::string name, address, location, storage, file, rest;
        if (in_table && (fields >> name >> address >> location >> storage >> file) &&
            !(fields >> rest) && address.starts_with("0x")) {
            if (const auto value = Number(address.substr(2), 16)) {
                symbols[name] = static_cast<std::uint32_t>(*value);
            }
        }
    }
    return symbols;
}

// "<name> <type> 0x<address> <program|data> 0x<size>" under "Section Info".
std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> MapSections(const std::string& map) {
    std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> sections;
    bool in_table = false;
    for (const std::string& line : SplitLines(map)) {
        if (line.find("Section Info") != std::string::npos) {
            in_table = true;
            continue;
        }
        in_table = in_table && line.find("Memory Usage") == std::string::npos;
        std::istringstream fields(line);
        std::string name, type, address, location, size, rest;
        if (in_table && (fields >> name >> type >> address >> location >> size) &&
            !(fields >> rest) && address.starts_with("0x") && size.starts_with("0x")) {
            const auto first = Number(address.substr(2), 16);
            const auto bytes = Number(size.substr(2), 16);
            if (first && bytes) {
                sections[name] = {static_cast<std::uint32_t>(*first),
                                  static_cast<std::uint32_t>(*bytes)};
            }
        }
    }
    return sections;
}

// gplink writes "error: ..." and "warning: ..." lines; its "message:" lines are notes.
std::string LinkerComplaint(const std::string& output) {
    std::string complaint;
    for (const std::string& line : SplitLines(output)) {
        if (line.find("error") != std::string::npos || line.find("warning") != std::string::npos) {
            complaint += line + "\n";
        }
    }
    return complaint;
}

std::string Hex(std::uint32_t value) {
    std::ostringstream s;
    s << "0x" << std::hex << value;
    return s.str();
}

std::string Script(const LinkedProgram& program, const std::vector<std::uint32_t>& marks) {
    std::ostringstream s;
    s << "load s " << program.output << ".cod\n";
    for (const auto& [address, byte] : program.ram) {
        s << "reg(" << Hex(address) << ") = " << Hex(byte) << "\n";
    }
    for (const std::uint32_t address : marks) {
        s << "break e " << Hex(address) << "\n";
    }
    s << "break c " << program.cycle_limit << "\n";
    for (std::size_t i = 0; i < marks.size(); ++i) {
        s << "run\necho " << kStopEcho << "\ncycles\ndump r\n";
    }
    s << "quit\n";
    return s.str();
}

// The register file gpsim dumps after each stop echo.
std::vector<RegisterFile> Dumps(const std::string& output) {
    std::vector<RegisterFile> dumps;
    for (const std::string& line : SplitLines(output)) {
        if (line.find(kStopEcho) != std::string::npos) {
            dumps.emplace_back();
        } else if (!dumps.empty()) {
            ReadDumpLine(line, dumps.back());
        }
    }
    return dumps;
}

// Each source assembled with gpasm -c for the part, all linked with a map; a failure, or "".
std::string DefaultBuild(const Toolchain& tools, const LinkedProgram& program,
                         const std::filesystem::path& dir, LinkedRun& run) {
    std::string objects;
    for (const auto& [name, text] : program.sources) {
        const std::string output = "gpasm-" + name + ".out";
        const int status =
            RunIn(dir, Quoted(tools.gpasm.string()) + " -c -p " + program.part + " " + Quoted(name),
                  output);
        const std::string said = ReadFile(dir / output);
        run.log += "--- gpasm " + name + "\n" + said;
        const std::string complaint = AssemblerComplaint(said, "", program.sources);
        if (status != 0 || !complaint.empty()) {
            return "gpasm -c " + name + ": exit code " + std::to_string(status) + "\n" + complaint;
        }
        objects += " " + Quoted(name.substr(0, name.rfind('.')) + ".o");
    }
    const int linked =
        RunIn(dir, Quoted(tools.gplink.string()) + " -m -o " + program.output + ".hex" + objects,
              "gplink.out");
    const std::string said = ReadFile(dir / "gplink.out");
    run.log += "--- gplink\n" + said;
    if (linked != 0 || !LinkerComplaint(said).empty()) {
        return "gplink: exit code " + std::to_string(linked) + "\n" + LinkerComplaint(said);
    }
    const std::string map = ReadFile(dir / (program.output + ".map"));
    run.symbols = MapSymbols(map);
    run.sections = MapSections(map);
    return "";
}

// The commands as given; any error or warning they print fails the build.
std::string GivenBuild(const LinkedProgram& program, const std::filesystem::path& dir,
                       LinkedRun& run) {
    for (std::size_t i = 0; i < program.build.size(); ++i) {
        const std::string output = "build-" + std::to_string(i) + ".out";
        const int status = RunIn(dir, program.build[i], output);
        const std::string said = ReadFile(dir / output);
        run.log += "--- " + program.build[i] + "\n" + said;
        const std::string complaint =
            AssemblerComplaint(said, "", program.sources) + LinkerComplaint(said);
        if (status != 0 || !complaint.empty()) {
            return program.build[i] + ": exit code " + std::to_string(status) + "\n" + complaint;
        }
    }
    return "";
}

// The address of the first line of gplink's listing from line `from` on that holds `text`
// ("<hex address>  ..."), and the line it is on.
std::optional<std::pair<std::uint32_t, std::size_t>> ListedAddress(
    const std::vector<std::string>& listing, std::string_view text, std::size_t from) {
    for (std::size_t i = from; i < listing.size(); ++i) {
        std::istringstream fields(listing[i]);
        std::string address;
        if (listing[i].find(text) != std::string::npos && fields >> address) {
            if (const auto value = Number(address, 16)) {
                return std::pair(static_cast<std::uint32_t>(*value), i);
            }
        }
    }
    return std::nullopt;
}

}  // namespace

LinkedRun RunLinked(const Toolchain& tools, const LinkedProgram& program) {
    LinkedRun run;
    const ScratchDir dir;
    for (const auto& [name, text] : program.sources) {
        WriteFile(dir.Path() / name, text);
        run.log += "--- " + name + "\n" + text;
    }
    run.failure = program.build.empty() ? DefaultBuild(tools, program, dir.Path(), run)
                                        : GivenBuild(program, dir.Path(), run);
    if (!run.failure.empty()) {
        return run;
    }

    const std::vector<std::string> listing =
        SplitLines(ReadFile(dir.Path() / (program.output + ".lst")));
    std::vector<std::uint32_t> marks;
    std::size_t listed_from = 0;  // a text mark is looked for after the one before it
    for (const std::string& mark : program.marks) {
        std::optional<std::uint32_t> address;
        if (mark.starts_with("@")) {
            if (const auto found = ListedAddress(listing, mark.substr(1), listed_from)) {
                address = found->first;
                listed_from = found->second + 1;
            }
        } else if (const auto it = run.symbols.find(mark); it != run.symbols.end()) {
            address = it->second;
        }
        if (!address) {
            run.failure = "the linked program has no " + mark;
            return run;
        }
        marks.push_back(*address);
    }
    WriteFile(dir.Path() / "program.stc", Script(program, marks));
    const int simulated = RunIn(
        dir.Path(), Quoted(tools.gpsim.string()) + " -i -S disable -c program.stc", "gpsim.out");
    const std::string simulator_output = ReadFile(dir.Path() / "gpsim.out");
    const std::vector<Stop> stops = Stops(simulator_output);
    const std::vector<RegisterFile> dumps = Dumps(simulator_output);
    for (std::size_t i = 0; i < stops.size() && i < dumps.size() && i < marks.size(); ++i) {
        if (stops[i].cycle_limit || stops[i].address != marks[i] || !stops[i].cycles) {
            run.failure = "the run did not stop at " + program.marks[i] + " (" + Hex(marks[i]) +
                          ") as its stop " + std::to_string(i + 1);
            break;
        }
        run.stops.push_back({*stops[i].cycles, dumps[i]});
    }
    if (run.failure.empty() && (simulated != 0 || run.stops.size() != marks.size())) {
        run.failure = "gpsim exit code " + std::to_string(simulated) + ", " +
                      std::to_string(run.stops.size()) + " of " + std::to_string(marks.size()) +
                      " marks reached";
    }
    if (!run.failure.empty()) {
        // The dumps make the simulator's output long; its end says where the run went.
        run.log += "--- gpsim (end)\n" +
                   simulator_output.substr(
                       simulator_output.size() > 6000 ? simulator_output.size() - 6000 : 0);
    }
    return run;
}

}  // namespace tardimancer::proof
