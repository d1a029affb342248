#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The pieces of pic_sim.cpp that the other harnesses of the proof run the tools with and read
// their output by.
namespace tardimancer::proof {

// Printed by a simulator script at every stop, so its output can be split into stops.
inline constexpr std::string_view kStopEcho = "proof-stop";

// `text` quoted for the shell.
std::string ShellQuoted(const std::string& text);

// Runs `command` in `dir` with its output in `output_file`; gives the exit code, or -1 when
// the command did not exit normally.
int RunIn(const std::filesystem::path& dir, const std::string& command,
          const std::string& output_file);

// The lines of `text`, without their CR LF or LF.
std::vector<std::string> SplitLines(const std::string& text);

// The whole of `text` as a number in `base`, or nothing.
std::optional<std::uint64_t> Number(std::string_view text, int base);

// gpasm's errors and warnings in `output`, each with the line it cites, but the one warning
// a listing's `.256` is allowed in `source`; empty when there are none.
std::string AssemblerComplaint(const std::string& output, const std::string& source,
                               const std::vector<std::pair<std::string, std::string>>& files);

// The symbol table at the end of gpasm's list file: "<name> <eight hex digits>" a line.
std::map<std::string, std::uint32_t> LabelAddresses(const std::string& list_file);

// "Execution at <name>(0x<address>)": gpsim stopped at a breakpoint on an address.
std::optional<std::uint32_t> ExecutionAddress(std::string_view line);

// "<decimal> = 0x<hex>": the value of an expression, after any prompt.
std::optional<std::int64_t> PrintedValue(std::string_view line);

}  // namespace tardimancer::proof
