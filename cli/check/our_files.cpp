#include "cli/check/our_files.h"

#include <algorithm>
#include <charconv>

#include "cli/verify/tool_output.h"
#include "listing/engine_texts.h"
#include "listing/engine_writer.h"
#include "listing/texts.h"

namespace tardimancer::check {
namespace {

using listing::Text;

// The text of a pattern before its {n} and after it.
std::pair<std::string_view, std::string_view> Around(Text pattern, std::string_view place) {
    const std::string_view text = pattern.view();
    const std::size_t at = text.find(place);
    if (at == std::string_view::npos) {
        return {text, {}};
    }
    return {text.substr(0, at), text.substr(at + place.size())};
}

std::string_view FirstWord(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return {};
    }
    text.remove_prefix(start);
    return text.substr(0, std::min(text.find_first_of(" \t;"), text.size()));
}

// The count after `before` in `text`, when `then` follows it.
std::optional<std::int64_t> CountAfter(std::string_view text, std::string_view before,
                                       std::string_view then) {
    const std::size_t comment = text.find(before);
    if (comment == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view count = text.substr(comment + before.size());
    count = count.substr(0, count.find_first_not_of("0123456789"));
    std::int64_t cycles = 0;
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), cycles);
    if (count.empty() || error != std::errc() ||
        !text.substr(comment + before.size() + count.size()).starts_with(then)) {
        return std::nullopt;
    }
    return cycles;
}

// How a file of one language marks its routines, from the texts it was written with.
struct Marks {
    const listing::ListingTexts& texts;
    const listing::EngineTexts& engine;

    bool Header(std::string_view line) const {
        return line.starts_with("; ") &&
               line.substr(2).starts_with(Around(texts.generated, "{0}").first);
    }

    // "; call NAME ; Delay N cycles ...": the name and the count; with `pattern` the usage
    // comment of a W-count routine, "; call NAME ; W x N cycles ...", the count of a unit.
    std::optional<std::pair<std::string, std::int64_t>> Usage(std::string_view line,
                                                              Text pattern) const {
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
        const auto [before, after] = Around(pattern, "{0}");
        const auto cycles = CountAfter(rest, before, after.substr(0, after.find('{')));
        if (name.empty() || !cycles) {
            return std::nullopt;
        }
        return std::pair{std::string(name), *cycles};
    }

    // "; - Declare Vako0 (a file register)": the counter.
    std::optional<std::string> Counter(std::string_view line) const {
        for (const Text pattern :
             {texts.first_counter, texts.second_counter, texts.other_counter}) {
            const auto [before, after] = Around(pattern, "{0}");
            if (!line.starts_with("; ") || !line.substr(2).starts_with(before) ||
                !line.ends_with(after) || line.size() < 2 + before.size() + after.size()) {
                continue;
            }
            const std::string_view name =
                line.substr(2 + before.size(), line.size() - 2 - before.size() - after.size());
            if (!name.empty() && name.find(' ') == std::string_view::npos) {
                return std::string(name);
            }
        }
        return std::nullopt;
    }

    // The routine's return: code, its comment marking the end.
    bool End(std::string_view line) const {
        const std::size_t comment = line.find(';');
        return !line.starts_with(";") && comment != std::string_view::npos &&
               line.find(texts.routine_end.view(), comment) != std::string_view::npos;
    }
};

// The first label of the lines from `start` to `end`: a line that starts with a word.
std::optional<std::size_t> FirstLabel(const std::vector<std::string_view>& lines, std::size_t start,
                                      std::size_t end) {
    for (std::size_t i = start; i < end; ++i) {
        if (!lines[i].empty() && lines[i].find_first_of(" \t;") != 0) {
            return i;
        }
    }
    return std::nullopt;
}

std::vector<OurRoutine> Routines(const Marks& marks, const std::vector<std::string_view>& lines,
                                 bool uncounted_too) {
    std::vector<OurRoutine> routines;
    // The shared loop of a compact file: where it returns and its counters.
    std::uint32_t loop_return = 0;
    std::vector<std::string> loop_counters;
    // Each routine's lines run from its header to the next header.
    for (std::size_t start = 0; start < lines.size(); ++start) {
        if (!marks.Header(lines[start])) {
            continue;
        }
        std::size_t end = start + 1;
        while (end < lines.size() && !marks.Header(lines[end])) {
            ++end;
        }
        OurRoutine routine;
        for (std::size_t i = start; i < end; ++i) {
            const auto usage = marks.Usage(lines[i], marks.texts.usage_comment);
            const auto unit = marks.Usage(lines[i], marks.engine.usage_call);
            if (usage && routine.name.empty()) {
                routine.name = usage->first;
                routine.cycles = usage->second;
            } else if (unit && routine.name.empty()) {
                routine.name = unit->first;
                routine.cycles = unit->second;
                routine.w_load = 1;
            } else if (auto counter = marks.Counter(lines[i])) {
                routine.counters.push_back(std::move(*counter));
            }
        }
        const bool engine = std::any_of(
            lines.begin() + static_cast<std::ptrdiff_t>(start),
            lines.begin() + static_cast<std::ptrdiff_t>(end),
            [](std::string_view line) { return line.starts_with(listing::kEnginePrefix); });
        const std::optional<std::size_t> entry = FirstLabel(lines, start, end);
        if (routine.name.empty() && uncounted_too && !engine && entry) {
            routine.name = std::string(FirstWord(lines[*entry]));
            routine.count_known = false;
        }
        if (routine.name.empty()) {
            for (std::size_t i = start; i < end; ++i) {
                if (loop_return == 0 && lines[i].starts_with(listing::kEnginePrefix)) {
                    loop_return = 1;  // its return follows
                } else if (loop_return == 1 && marks.End(lines[i])) {
                    loop_return = static_cast<std::uint32_t>(i + 1);
                    loop_counters = routine.counters;
                }
            }
        }
        // Renamed: the entry's label is the routine's name.
        const bool named = std::any_of(
            lines.begin() + static_cast<std::ptrdiff_t>(start),
            lines.begin() + static_cast<std::ptrdiff_t>(end), [&](std::string_view line) {
                return FirstWord(line) == routine.name && line.starts_with(routine.name);
            });
        if (!routine.name.empty() && !named && entry) {
            routine.name = std::string(FirstWord(lines[*entry]));
        }
        for (std::size_t i = start; i < end && !routine.name.empty(); ++i) {
            const std::string_view line = lines[i];
            if (routine.label_line == 0 && line.starts_with(routine.name) &&
                FirstWord(line) == routine.name) {
                routine.label_line = static_cast<std::uint32_t>(i + 1);
            } else if (routine.label_line != 0 && routine.return_line == 0 && marks.End(line)) {
                routine.return_line = static_cast<std::uint32_t>(i + 1);
            }
        }
        // A delay of the shared loop has no return of its own: the loop's, found below.
        if (routine.label_line != 0 && (routine.return_line != 0 || routine.counters.empty())) {
            routines.push_back(std::move(routine));
        }
        start = end - 1;
    }
    std::vector<OurRoutine> found;
    for (OurRoutine& routine : routines) {
        if (routine.return_line == 0) {
            if (loop_return <= 1) {
                continue;
            }
            routine.return_line = loop_return;
            routine.counters = loop_counters;
        }
        found.push_back(std::move(routine));
    }
    return found;
}

}  // namespace

std::optional<OurFile> ReadOurFile(std::string path, std::string_view text, bool uncounted_too) {
    const std::vector<std::string_view> lines = verify::Lines(text);
    for (std::size_t language = 0; language < listing::kLanguageCount; ++language) {
        std::vector<OurRoutine> routines =
            Routines({listing::TextsOf(static_cast<listing::Language>(language)),
                      listing::EngineTextsOf(static_cast<listing::Language>(language))},
                     lines, uncounted_too);
        if (!routines.empty()) {
            return OurFile{std::move(path), std::move(routines)};
        }
    }
    return std::nullopt;
}

}  // namespace tardimancer::check
