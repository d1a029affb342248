#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tardimancer::proof {

// Finds an executable the way a shell does, along PATH.
std::optional<std::filesystem::path> FindOnPath(std::string_view name);

struct Toolchain {
    std::filesystem::path gpasm;
    std::filesystem::path gpsim;
    std::filesystem::path gplink;  // for the proofs of relocatable modules
};

// A part the proof runs on: its name as gpasm's `list p=` takes it ("16f84", "18f452").
// Known parts: 10f200, 12f508, 16f84, 16f877a, 16f1823, 18f452.
using Part = std::string;

// Source text, every line ended by CR LF. `timed` runs between the start and the stop mark;
// `subroutines` sit behind the end loop, reached only by a call from `timed`. Unless
// `declare_vako` is false, Vako0 to Vako2 are declared at the part's first general purpose
// register; `files` are written beside the source, for it to include.
struct Program {
    Program(std::string timed_code, std::string subroutine_code)
        : timed(std::move(timed_code)), subroutines(std::move(subroutine_code)) {}

    std::string timed;
    std::string subroutines;
    Part part = "16f84";
    bool declare_vako = true;
    std::vector<std::pair<std::string, std::string>> files;  // name, text
    std::string head;  // lines before the code, such as the user's own declarations
    // The configuration line, when not the part's own (which turns the watchdog off).
    std::string config;
};

// The labels that frame the timed part; no listing uses them.
inline constexpr std::string_view kStartMark = "ProofStart";
inline constexpr std::string_view kStopMark = "ProofStop";

struct Measurement {
    std::optional<std::int64_t> cycles;  // set only when the run went from mark to mark
    std::string failure;                 // why there are no cycles
    std::string source;
    std::string files;  // the files beside the source, each after its name
    std::string assembler_output;
    std::string simulator_output;
};

// Assembles the program with gpasm and runs it in gpsim, counting the cycles from the first
// instruction of `timed` to the stop mark. A run that passes `cycle_limit` is stopped there.
Measurement MeasureCycles(const Toolchain& tools, const Program& program, std::int64_t cycle_limit);

// Everything of a measurement a reader needs to see why it failed.
std::string Describe(const Measurement& m);

// The pieces MeasureCycles is made of, for runs of other shapes.

// Printed by the simulator script at every stop, so its output can be split into stops.
inline constexpr std::string_view kStopEcho = "proof-stop";

// `text` in single quotes for the shell.
std::string Quoted(const std::string& text);

// Runs `command` in `dir` with its output in `output_file`; gives the exit code, or -1 when
// the command did not exit normally.
int RunIn(const std::filesystem::path& dir, const std::string& command,
          const std::string& output_file);

// gpasm's errors and warnings that make a source fail, each with the line it cites; empty
// when it assembled as it should.
std::string AssemblerComplaint(const std::string& output, const std::string& source,
                               const std::vector<std::pair<std::string, std::string>>& files);

// The labels of gpasm's list file and their addresses.
std::map<std::string, std::uint32_t> LabelAddresses(const std::string& list_file);

// One stop of a gpsim run whose script echoes kStopEcho and prints `cycles` after each `run`.
struct Stop {
    std::optional<std::uint32_t> address;  // of an execution breakpoint
    bool cycle_limit = false;
    std::optional<std::int64_t> cycles;
};
std::vector<Stop> Stops(const std::string& output);

}  // namespace tardimancer::proof
