#include "cli/check/our_files.h"

#include <charconv>

#include "cli/verify/tool_output.h"

namespace tardimancer::check {
namespace {

constexpr std::string_view kHeader = "; Generado con ";
constexpr std::string_view kCounter = "; - Declaracion ";
constexpr std::string_view kCounterEnd = " (registro)";

std::string_view FirstWord(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return {};
    }
    text.remove_prefix(start);
    return text.substr(0, std::min(text.find_first_of(" \t;"), text.size()));
}

// "; call NAME ; Delay N ciclos (incluyen call+return)": the name and the count.
std::optional<std::pair<std::string, std::int64_t>> UsageLine(std::string_view line) {
    if (!line.starts_with("; ")) {
        return std::nullopt;
    }
    std::string_view rest = line.substr(2);
    const std::string_view call = FirstWord(rest);
    if (call != "call" && call != "rcall") {
        return std::nullopt;
    }
    rest.remove_prefix(rest.find(call) + call.size());
    const std::string_view name = FirstWord(rest);
    constexpr std::string_view kDelay = "; Delay ";
    const std::size_t delay = rest.find(kDelay);
    if (name.empty() || delay == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view count = FirstWord(rest.substr(delay + kDelay.size()));
    std::int64_t cycles = 0;
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), cycles);
    if (error != std::errc() || end != count.data() + count.size() ||
        rest.find(" ciclos", delay) == std::string_view::npos) {
        return std::nullopt;
    }
    return std::pair{std::string(name), cycles};
}

// "; - Declaracion de Vako0 (registro)" (the second such line of a routine spells "oe").
std::optional<std::string> CounterLine(std::string_view line) {
    if (!line.starts_with(kCounter) || !line.ends_with(kCounterEnd)) {
        return std::nullopt;
    }
    std::string_view rest = line.substr(kCounter.size());
    rest.remove_suffix(kCounterEnd.size());
    const std::size_t blank = rest.find(' ');
    if (blank == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view name = rest.substr(blank + 1);
    if (name.empty() || name.find(' ') != std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(name);
}

}  // namespace

std::optional<OurFile> ReadOurFile(std::string path, std::string_view text) {
    OurFile file{std::move(path), {}};
    const std::vector<std::string_view> lines = verify::Lines(text);
    // Each routine's lines run from its header to the next header.
    for (std::size_t start = 0; start < lines.size(); ++start) {
        if (!lines[start].starts_with(kHeader)) {
            continue;
        }
        std::size_t end = start + 1;
        while (end < lines.size() && !lines[end].starts_with(kHeader)) {
            ++end;
        }
        OurRoutine routine;
        for (std::size_t i = start; i < end; ++i) {
            if (const auto usage = UsageLine(lines[i]); usage && routine.name.empty()) {
                routine.name = usage->first;
                routine.cycles = usage->second;
            } else if (auto counter = CounterLine(lines[i])) {
                routine.counters.push_back(std::move(*counter));
            }
        }
        for (std::size_t i = start; i < end && !routine.name.empty(); ++i) {
            const std::string_view line = lines[i];
            if (routine.label_line == 0 && line.starts_with(routine.name) &&
                FirstWord(line) == routine.name) {
                routine.label_line = static_cast<std::uint32_t>(i + 1);
            } else if (routine.label_line != 0 && routine.return_line == 0 &&
                       !line.starts_with(";") && line.find("Fin.") != std::string_view::npos) {
                routine.return_line = static_cast<std::uint32_t>(i + 1);
            }
        }
        if (routine.label_line != 0 && routine.return_line != 0) {
            file.routines.push_back(std::move(routine));
        }
        start = end - 1;
    }
    if (file.routines.empty()) {
        return std::nullopt;
    }
    return file;
}

}  // namespace tardimancer::check
