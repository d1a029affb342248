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

}  // namespace tardimancer::proof
