#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tardimancer::proof {

// Finds an executable the way a shell does, along PATH.
std::optional<std::filesystem::path> FindOnPath(std::string_view name);

struct Toolchain {
    std::filesystem::path gpasm;
    std::filesystem::path gpsim;
};

// Source text for the PIC16F84, every line ended by CR LF. `timed` runs between the start and
// the stop mark; `subroutines` sit behind the end loop, reached only by a call from `timed`.
struct Program {
    std::string timed;
    std::string subroutines;
};

// The labels that frame the timed part; no listing uses them.
inline constexpr std::string_view kStartMark = "ProofStart";
inline constexpr std::string_view kStopMark = "ProofStop";

struct Measurement {
    std::optional<std::int64_t> cycles;  // set only when the run went from mark to mark
    std::string failure;                 // why there are no cycles
    std::string source;
    std::string assembler_output;
    std::string simulator_output;
};

// Assembles the program with gpasm and runs it in gpsim, counting the cycles from the first
// instruction of `timed` to the stop mark. A run that passes `cycle_limit` is stopped there.
Measurement MeasureCycles(const Toolchain& tools, const Program& program, std::int64_t cycle_limit);

// Everything of a measurement a reader needs to see why it failed.
std::string Describe(const Measurement& m);

}  // namespace tardimancer::proof
