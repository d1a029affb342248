#include "cli/check/check.h"

#include <signal.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <system_error>
#include <vector>

#include "cli/check/findings.h"
#include "cli/check/in_place_proof.h"
#include "cli/check/our_files.h"
#include "cli/check/program_flow.h"
#include "cli/check/tool_texts.h"
#include "cli/verify/child_process.h"
#include "cli/verify/interrupt_watch.h"
#include "cli/verify/scratch_folder.h"
#include "cli/verify/tool_output.h"
#include "cli/verify/tool_search.h"
#include "request/echo_text.h"

namespace tardimancer::check {
namespace {

using verify::InterruptWatch;
using verify::ToolFailure;

constexpr std::string_view kProgram = "tardimancer-cli: --check-program: ";
constexpr std::string_view kOutput = "program.hex";

// The check cannot be made, or the program cannot be read: the line and the status.
struct Stopped {
    int status;
    std::string line;
};

struct Tools {
    std::filesystem::path gpasm;
    std::filesystem::path gpvc;
    std::filesystem::path gpdasm;
    std::filesystem::path gpsim;
};

Tools FindTools(const request::Environment& environment) {
    const char* path = environment("PATH");
    std::vector<std::filesystem::path> found;
    std::string missing;
    bool gpsim_missing = false;
    for (const std::string_view name : {"gpasm", "gpvc", "gpdasm", "gpsim"}) {
        if (const auto where = verify::FindTool(name, path)) {
            found.push_back(*where);
            continue;
        }
        missing += (missing.empty() ? "" : ", ") + std::string(name);
        gpsim_missing = gpsim_missing || name == "gpsim";
        found.emplace_back();
    }
    if (!missing.empty()) {
        const bool gputils_missing = missing != "gpsim";
        throw Stopped{request::kExitCheckUnavailable,
                      std::string(kProgram) + "needs " + missing + " on PATH: install the Debian " +
                          (gputils_missing && gpsim_missing ? "packages gputils and gpsim"
                           : gputils_missing                ? "package gputils"
                                                            : "package gpsim")};
    }
    return {found[0], found[1], found[2], found[3]};
}

std::optional<std::string> ReadWhole(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file's name as the report gives it: beside the program, as the user would type it.
std::string Shown(const std::string& file, const std::filesystem::path& folder) {
    const std::filesystem::path path(file);
    if (path.parent_path() == folder) {
        return path.filename().string();
    }
    return file;
}

std::string ToolText(const std::filesystem::path& tool, const std::vector<std::string>& args,
                     const verify::ScratchFolder& scratch, const InterruptWatch& watch) {
    const verify::ToolRun run = verify::RunToEnd(tool, args, scratch.Path(), watch);
    if (run.status != 0) {
        throw Stopped{request::kExitCheckUnavailable,
                      std::string(kProgram) + tool.filename().string() +
                          " failed: " + request::EchoText(verify::FirstError(run.output), 200)};
    }
    return run.output;
}

// A program gplink linked, given by its .cod file; otherwise a source for gpasm.
bool IsLinked(const std::filesystem::path& program) {
    std::string extension = program.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".cod";
}

std::string ProcessorOf(std::string_view gpvc_all) {
    for (const std::string_view line : verify::Lines(gpvc_all)) {
        if (const std::size_t at = line.find("Processor:"); at != std::string_view::npos) {
            std::string_view name = line.substr(at + 10);
            name.remove_prefix(std::min(name.find_first_not_of(" \t"), name.size()));
            return std::string(name.substr(0, name.find_first_of(" \t")));
        }
    }
    return "";
}

int Check(std::string_view program_name, const request::Environment& environment, std::ostream& out,
          std::ostream& err, const InterruptWatch& watch) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::absolute(program_name, error);
    if (error || !ReadWhole(program)) {
        throw Stopped{request::kExitBadInput,
                      std::string(kProgram) + "cannot read " + request::Quoted(program_name)};
    }
    const Tools tools = FindTools(environment);
    const verify::ScratchFolder scratch(environment("TMPDIR"));
    const std::filesystem::path folder = program.parent_path();
    std::map<std::string, std::uint32_t, std::less<>> symbols;
    if (IsLinked(program)) {
        // gplink's output as it stands: its .cod, .hex and .map, copied into the scratch folder.
        for (const std::string_view extension : {".hex", ".map"}) {
            if (!ReadWhole(std::filesystem::path(program).replace_extension(extension))) {
                throw Stopped{
                    request::kExitBadInput,
                    std::string(kProgram) + "cannot read " +
                        request::Quoted(
                            std::filesystem::path(program).replace_extension(extension).string()) +
                        " beside the linked program"};
            }
        }
        scratch.Write("program.cod", *ReadWhole(program));
        scratch.Write(kOutput,
                      *ReadWhole(std::filesystem::path(program).replace_extension(".hex")));
        symbols = verify::MapFileSymbols(
            *ReadWhole(std::filesystem::path(program).replace_extension(".map")));
    } else {
        const verify::ToolRun assembled = verify::RunToEnd(
            tools.gpasm,
            {"-I", folder.string(), "-o", (scratch.Path() / kOutput).string(), program.string()},
            scratch.Path(), watch);
        if (assembled.status != 0) {
            throw Stopped{request::kExitCheckUnavailable,
                          std::string(kProgram) + "the program did not assemble: " +
                              request::EchoText(verify::FirstError(assembled.output), 200)};
        }
    }
    const std::string cod = ToolText(tools.gpvc, {"-a", "program.cod"}, scratch, watch);
    const std::string processor = ProcessorOf(cod);
    const listing::PartFacts* part = listing::FindPart(processor);
    if (part == nullptr) {
        throw Stopped{request::kExitCheckUnavailable,
                      std::string(kProgram) + "the program is for the " +
                          request::Quoted(processor) + ", a part this program does not know"};
    }
    const std::vector<Decoded> decoded = DecodedProgram(
        ToolText(tools.gpdasm, {"-p", processor, std::string(kOutput)}, scratch, watch));

    // Our files and their routines, found among the program's sources by their own lines.
    std::vector<OurFile> ours;
    std::map<std::string, std::vector<std::string>> sources;
    for (const std::string& file : SourceFiles(cod)) {
        const std::optional<std::string> text = ReadWhole(folder / file);
        if (!text) {
            continue;
        }
        for (const std::string_view line : verify::Lines(*text)) {
            sources[file].emplace_back(line);
        }
        if (auto our = ReadOurFile(file, *text)) {
            ours.push_back(std::move(*our));
        }
    }
    if (ours.empty()) {
        throw Stopped{request::kExitCheckUnavailable,
                      std::string(kProgram) + "no file written by tardimancer-cli is part of " +
                          request::Quoted(program_name)};
    }
    const std::map<std::uint32_t, SourcePlace> lines = CodeLines(cod);
    symbols.merge(CodSymbols(cod));
    std::map<std::uint32_t, std::size_t> index;
    std::vector<std::string> places;
    std::vector<std::string> texts;
    std::map<std::pair<std::string, std::uint32_t>, std::size_t> by_line;
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        index[decoded[i].address] = i;
        const auto place = lines.find(decoded[i].address);
        if (place == lines.end()) {
            places.push_back(Shown(program.string(), folder) + ":" +
                             HexNumber(decoded[i].address, 4));
            texts.emplace_back(decoded[i].mnemonic);
            continue;
        }
        places.push_back(Shown(place->second.file, folder) + ":" +
                         std::to_string(place->second.line));
        const auto& source = sources[place->second.file];
        texts.push_back(place->second.line - 1 < source.size() ? source[place->second.line - 1]
                                                               : decoded[i].mnemonic);
        by_line.try_emplace({place->second.file, place->second.line}, i);
    }
    std::vector<PlacedRoutine> routines;
    for (const OurFile& file : ours) {
        for (const OurRoutine& routine : file.routines) {
            // The entry is where the label's symbol says: gplink's .cod gives the first line of
            // a relocated section address 0.
            std::optional<std::size_t> entry;
            if (const auto label = symbols.find(routine.name); label != symbols.end()) {
                if (const auto at = index.find(label->second); at != index.end()) {
                    entry = at->second;
                }
            }
            if (const auto line = by_line.find({file.path, routine.label_line});
                !entry && line != by_line.end()) {
                entry = line->second;
            }
            const auto last = by_line.find({file.path, routine.return_line});
            if (!entry || last == by_line.end() || last->second < *entry) {
                throw Stopped{request::kExitCheckUnavailable,
                              std::string(kProgram) + "the program holds no code of " +
                                  routine.name + " (" + Shown(file.path, folder) + ":" +
                                  std::to_string(routine.label_line) + ")"};
            }
            places[*entry] = Shown(file.path, folder) + ":" + std::to_string(routine.label_line);
            texts[*entry] = sources[file.path][routine.label_line - 1];
            PlacedRoutine placed{routine, Shown(file.path, folder), *entry, last->second, {}};
            for (const std::string& counter : routine.counters) {
                const auto symbol = symbols.find(counter);
                if (symbol == symbols.end()) {
                    throw Stopped{request::kExitCheckUnavailable,
                                  std::string(kProgram) + "the program gives no address for " +
                                      counter + ", a counter of " + routine.name};
                }
                placed.counters.emplace_back(counter, SameByte(symbol->second, *part));
            }
            routines.push_back(std::move(placed));
        }
    }

    const ProgramFlow flow = FollowProgram(decoded, *part);
    const std::vector<Finding> findings = Inspect({decoded, flow, *part, routines, places, texts});
    std::size_t hazards = 0;
    for (const Finding& finding : findings) {
        out << finding.line << "\n";
        hazards += finding.hazard ? 1 : 0;
    }
    out << std::flush;
    const InPlaceProof proof =
        ProveInPlace(tools.gpsim, scratch.Path(), watch, *part, decoded, routines, places, out);
    if (!proof.why_not.empty()) {
        // What was found stands without the proof; with nothing found, the check is not made.
        if (hazards == 0) {
            throw Stopped{request::kExitCheckUnavailable, std::string(kProgram) + proof.why_not};
        }
        out << std::flush;
        err << kProgram << proof.why_not << "\n";
    }
    hazards += proof.failed;
    const std::string shown = Shown(program.string(), folder);
    if (hazards == 0) {
        out << shown << ": nothing found: " << routines.size()
            << (routines.size() == 1 ? " routine" : " routines") << " of " << ours.size()
            << (ours.size() == 1 ? " file" : " files") << " checked on the " << part->name << "\n";
        return request::kExitListing;
    }
    out << shown << ": " << hazards << (hazards == 1 ? " hazard" : " hazards") << " found\n";
    return request::kExitCheckHazard;
}

}  // namespace

int CheckProgram(std::string_view program, const request::Environment& environment,
                 std::ostream& out, std::ostream& err) {
    std::optional<int> signal;
    int status = request::kExitCheckUnavailable;
    {
        const InterruptWatch watch;
        try {
            status = Check(program, environment, out, err, watch);
        } catch (const verify::Interrupted& e) {
            signal = e.signal();
        } catch (const Stopped& e) {
            out << std::flush;
            err << e.line << "\n";
            status = e.status;
        } catch (const ToolFailure& e) {
            out << std::flush;
            err << kProgram << request::EchoText(e.what(), 200) << "\n";
        } catch (const std::system_error& e) {
            out << std::flush;
            err << kProgram << request::EchoText(e.what(), 200) << "\n";
        }
    }
    out << std::flush;
    if (!signal && !out) {
        // The report did not reach its reader (a closed pipe, a full disk).
        err << request::WriteFailureLine("");
        status = request::kExitWriteError;
    }
    if (signal) {
        err << std::flush;
        ::signal(*signal, SIG_DFL);
        raise(*signal);
    }
    return status;
}

}  // namespace tardimancer::check
