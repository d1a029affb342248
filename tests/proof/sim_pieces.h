#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The pieces of pic_sim.cpp that reading the tools' output takes, beyond those pic_sim.h
// gives, for the harnesses of linked programs and hand-written sources.
namespace tardimancer::proof {

// The lines of `text`, without their CR LF or LF.
std::vector<std::string> SplitLines(const std::string& text);

// The whole of `text` as a number in `base`, or nothing.
std::optional<std::uint64_t> Number(std::string_view text, int base = 10);

// "Execution at <name>(0x<address>)": gpsim stopped at a breakpoint on an address.
std::optional<std::uint32_t> ExecutionAddress(std::string_view line);

// "<decimal> = 0x<hex>": the value of an expression, after any prompt.
std::optional<std::int64_t> PrintedValue(std::string_view line);

}  // namespace tardimancer::proof
