#pragma once

#include <cstdint>
#include <filesystem>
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

}  // namespace tardimancer::proof
