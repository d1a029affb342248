#include "request/request_options.h"

#include <charconv>
#include <limits>
#include <utility>

#include "request/echo_text.h"
#include "request/option_words.h"

namespace tardimancer::request {
namespace {

bool AllDigits(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::int32_t ParseCycleCount(std::string_view text) {
    const std::string what = "cycle count " + Quoted(text);
    const Concern cycles{"--cycles"};
    std::string_view digits = text;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        digits.remove_prefix(1);
    }
    if (!AllDigits(digits)) {
        if (digits.find_first_of(".,eE") != std::string_view::npos &&
            AllDigits(digits.substr(0, 1))) {
            throw BadInput(what + " is not a whole number", cycles);
        }
        throw BadInput(what + " is not a decimal number", cycles);
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        throw BadInput(what + " is outside the range 1 to 2147483647", cycles);
    }
    if (negative || value < 1) {
        throw BadInput(what + " is below 1", cycles);
    }
    return static_cast<std::int32_t>(value);
}

std::optional<std::int64_t> ParseSourceDateEpoch(const char* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    const std::string_view text(value);
    const Concern variable{"SOURCE_DATE_EPOCH"};
    if (!AllDigits(text)) {
        throw BadInput("SOURCE_DATE_EPOCH " + Quoted(text) + " is not a plain non-negative integer",
                       variable);
    }
    // The header writes a calendar date: keep to years that have four digits.
    constexpr std::int64_t kLastSecondOf9999 = 253402300799;
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size() || seconds > kLastSecondOf9999) {
        throw BadInput("SOURCE_DATE_EPOCH " + Quoted(text) + " is beyond the year 9999", variable);
    }
    return seconds;
}

namespace {

void CheckRoads(const Options& options) {
    const bool window_road = options.mhz || options.ms;
    if (options.cycles && window_road) {
        throw BadInput("--cycles goes without --mhz and --ms", Concern{"--cycles"});
    }
    if (!options.delays.empty() && (options.cycles || window_road)) {
        throw BadInput("--delay goes without --cycles, --mhz and --ms", Concern{"--delay"});
    }
    if (!options.unit_delays.empty() && (options.cycles || window_road)) {
        throw BadInput("--delay-w goes without --cycles, --mhz and --ms", Concern{"--delay-w"});
    }
    if (!options.clock) {
        for (std::size_t i = 0; i < options.unit_delays.size(); ++i) {
            if (!timing::IsCycles(options.unit_delays[i].time)) {
                throw BadInput("--delay-w " + Quoted(options.unit_delays[i].text) +
                                   " needs --clock (only a unit in cycles goes without)",
                               Concern{"--delay-w", i});
            }
        }
    }
    if (options.delays.empty() && options.unit_delays.empty()) {
        if (options.clock) {
            throw BadInput("--clock goes with --delay", Concern{"--clock"});
        }
        return;
    }
    // The clock that is missing is what the user must give.
    if (!options.clock) {
        for (const DelayWord& delay : options.delays) {
            if (!timing::IsCycles(delay.time)) {
                throw BadInput("--delay " + Quoted(delay.text) +
                                   " needs --clock (only a count in cycles goes without)",
                               Concern{"--clock"});
            }
        }
    }
}

// A --print that the road cannot answer is the --print's fault; a road without one of its two
// options, the missing one's.
void CheckPrint(const Options& options) {
    const Concern print{"--print"};
    switch (options.print) {
        case Print::Period:
            // With --mhz, CheckRoads has refused --cycles and --delay already.
            if (!options.mhz) {
                throw BadInput("--print period needs --mhz", print);
            }
            return;
        case Print::Cycles:
            if ((!options.mhz || !options.ms) && options.delays.empty() &&
                options.unit_delays.empty()) {
                throw BadInput("--print cycles needs --mhz and --ms, or --delay", print);
            }
            return;
        case Print::Listing:
            if (!options.cycles && !options.mhz && !options.ms && options.delays.empty() &&
                options.unit_delays.empty()) {
                throw BadInput(
                    "nothing to do: give --cycles N, or --mhz F and --ms T, or --delay TIME (see "
                    "--help)");
            }
            if (!options.cycles && options.delays.empty() && options.unit_delays.empty() &&
                (!options.mhz || !options.ms)) {
                throw options.mhz ? BadInput("--mhz needs --ms", Concern{"--ms"})
                                  : BadInput("--ms needs --mhz", Concern{"--mhz"});
            }
            return;
    }
}

Print ParsePrint(std::string_view text) {
    if (text == "listing") {
        return Print::Listing;
    }
    if (text == "period") {
        return Print::Period;
    }
    if (text == "cycles") {
        return Print::Cycles;
    }
    throw BadInput("--print takes listing, period or cycles, not " + Quoted(text),
                   Concern{"--print"});
}

timing::Rounding ParseRounding(std::string_view text) {
    if (text == "nearest") {
        return timing::Rounding::Nearest;
    }
    if (text == "up") {
        return timing::Rounding::Up;
    }
    if (text == "down") {
        return timing::Rounding::Down;
    }
    throw BadInput("--round takes nearest, up or down, not " + Quoted(text), Concern{"--round"});
}

listing::Family ParseFamily(std::string_view text) {
    if (const auto family = listing::FamilyNamed(text)) {
        return *family;
    }
    throw BadInput("--family takes " + listing::FamilyNames(", ") + ", not " + Quoted(text),
                   Concern{"--family"});
}

listing::Language ParseLanguage(std::string_view text) {
    if (const auto language = listing::LanguageNamed(text)) {
        return *language;
    }
    throw BadInput("--lang takes " + listing::LanguageCodes(" or ") + ", not " + Quoted(text),
                   Concern{"--lang"});
}

// The part a --part word names; an unknown one is refused with the names nearest to it.
const listing::PartFacts& ParsePart(std::string_view text) {
    if (const listing::PartFacts* part = listing::FindPart(text)) {
        return *part;
    }
    constexpr std::size_t kSuggestions = 3;
    std::string nearest;
    for (const std::string_view name : listing::NearestParts(text, kSuggestions)) {
        nearest += (nearest.empty() ? "" : ", ") + std::string(name);
    }
    throw BadInput("--part " + Quoted(text) + " is no part this program knows; nearest: " + nearest,
                   Concern{"--part"});
}

// A data memory address of the cblock: decimal, or hexadecimal after 0x.
std::optional<std::uint32_t> ParseAddress(std::string_view text) {
    const bool hex = text.starts_with("0x") || text.starts_with("0X");
    const std::string_view digits = hex ? text.substr(2) : text;
    std::uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        value > 0xFFF) {
        return std::nullopt;
    }
    return value;
}

listing::Declaration ParseDeclaration(std::string_view text) {
    using Kind = listing::Declaration::Kind;
    if (text == "none") {
        return {Kind::None, std::nullopt};
    }
    if (text == "cblock") {
        return {Kind::Cblock, std::nullopt};
    }
    if (text.starts_with("cblock=")) {
        if (const auto address = ParseAddress(text.substr(7))) {
            return {Kind::Cblock, address};
        }
    }
    throw BadInput(
        "--declare takes cblock, cblock=ADDR (ADDR 0 to 0xFFF, like 0x40) or none, not " +
            Quoted(text),
        Concern{"--declare"});
}

template <typename Reader>
timing::ExactQuantity ReadExact(Reader reader, const Concern& concern, std::string_view text) {
    try {
        return reader(text);
    } catch (const timing::ExactTextError& e) {
        throw BadInput(concern.option + " " + Quoted(text) + " " + e.what(), concern);
    }
}

// The `occurrence`th --delay word.
DelayWord ParseDelayWord(std::string_view text, std::size_t occurrence) {
    DelayWord delay{std::nullopt, std::string(text), {}};
    std::string_view time = text;
    if (const auto eq = text.find('='); eq != std::string_view::npos) {
        if (eq == 0) {
            throw BadInput("--delay " + Quoted(text) + " has an empty name before '='",
                           Concern{"--delay", occurrence, Concern::Part::Name});
        }
        delay.name = std::string(text.substr(0, eq));
        time = text.substr(eq + 1);
    }
    delay.time = ReadExact(timing::ReadDelay, Concern{"--delay", occurrence}, time);
    return delay;
}

// NAME=UNIT: a W-count routine always has a name, for the program calls it with W loaded.
DelayWord ParseUnitWord(std::string_view text, std::size_t occurrence) {
    const auto eq = text.find('=');
    if (eq == std::string_view::npos || eq == 0) {
        throw BadInput("--delay-w " + Quoted(text) + " needs a name: NAME=UNIT, like Wms=1ms",
                       Concern{"--delay-w", occurrence, Concern::Part::Name});
    }
    return {std::string(text.substr(0, eq)), std::string(text),
            ReadExact(timing::ReadDelay, Concern{"--delay-w", occurrence}, text.substr(eq + 1))};
}

// The forms that hold a shared loop or a W count are the files, where every delay is a label.
void CheckFileForms(const Options& options) {
    const bool file = options.include || options.module;
    if (options.compact && !file) {
        throw BadInput("--compact goes with --include or --module", Concern{"--compact"});
    }
    if (!options.unit_delays.empty() && !file) {
        throw BadInput("--delay-w goes with --include or --module", Concern{"--delay-w"});
    }
}

std::vector<std::string> SplitRegisters(std::string_view text) {
    std::vector<std::string> names;
    for (;;) {
        const auto comma = text.find(',');
        names.emplace_back(text.substr(0, comma));
        if (comma == std::string_view::npos) {
            return names;
        }
        text.remove_prefix(comma + 1);
    }
}

// --family and --part, which must agree; the part gives the family.
void ReadFamilyAndPart(const OptionWords& words, Options& options) {
    if (const auto it = words.values.find("--family"); it != words.values.end()) {
        options.family = ParseFamily(it->second.front());
    }
    if (const auto it = words.values.find("--part"); it != words.values.end()) {
        options.part = &ParsePart(it->second.front());
        if (words.Has("--family") && options.family != options.part->family) {
            throw BadInput("--part " + std::string(options.part->name) + " is a " +
                               std::string(listing::FactsOf(options.part->family).name) +
                               " part, not " + std::string(listing::FactsOf(options.family).name) +
                               " as --family says",
                           Concern{"--part"});
        }
        options.family = options.part->family;
    }
}

// --expect NAME=CYCLES: a routine's label and the count it must take.
std::pair<std::string, std::int32_t> ParseExpectation(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0) {
        throw BadInput("--expect takes NAME=CYCLES, not " + Quoted(text), Concern{"--expect"});
    }
    try {
        return {std::string(text.substr(0, equals)), ParseCycleCount(text.substr(equals + 1))};
    } catch (const BadInput& e) {
        throw BadInput("--expect " + Quoted(text) + ": " + e.what(), Concern{"--expect"});
    }
}

// --verify-file and the options that say what the file is to be proved on and against.
Options VerifyFileOptions(const OptionWords& words) {
    Options options;
    options.action = Action::VerifyFile;
    options.verify_file = words.values.at("--verify-file").front();
    if (options.verify_file->empty()) {
        throw BadInput("--verify-file needs a file name", Concern{"--verify-file"});
    }
    for (const auto& [name, values] : words.values) {
        if (name != "--verify-file" && name != "--part" && name != "--family" &&
            name != "--expect") {
            throw BadInput("--verify-file goes with --part, --family and --expect alone, not " +
                               name + ": it proves a file and writes none",
                           Concern{name});
        }
    }
    ReadFamilyAndPart(words, options);
    options.family_given = words.Has("--family") || words.Has("--part");
    if (const auto it = words.values.find("--expect"); it != words.values.end()) {
        for (const std::string& text : it->second) {
            options.expect.push_back(ParseExpectation(text));
        }
    }
    return options;
}

}  // namespace

Options ParseOptions(std::span<const std::string_view> args) {
    const OptionWords words = SortWords(args);
    Options options;
    if (words.action == "--help") {
        options.action = Action::Help;
        return options;
    }
    if (words.action == "--version") {
        options.action = Action::Version;
        return options;
    }
    if (const auto it = words.values.find("--check-program"); it != words.values.end()) {
        if (it->second.front().empty()) {
            throw BadInput("--check-program needs a file name");
        }
        if (words.values.size() > 1) {
            throw BadInput("--check-program goes alone: it checks a program and writes no delay");
        }
        options.action = Action::CheckProgram;
        options.check_program = it->second.front();
        return options;
    }
    if (words.Has("--verify-file")) {
        return VerifyFileOptions(words);
    }
    const auto single = [&words](std::string_view name) -> std::optional<std::string> {
        const auto it = words.values.find(name);
        return it == words.values.end() ? std::nullopt : std::optional(it->second.front());
    };
    if (const auto text = single("--cycles")) {
        options.cycles = ParseCycleCount(*text);
    }
    options.mhz = single("--mhz");
    options.ms = single("--ms");
    if (const auto text = single("--clock")) {
        options.clock = ReadExact(timing::ReadClock, Concern{"--clock"}, *text);
    }
    if (const auto it = words.values.find("--delay"); it != words.values.end()) {
        for (const std::string& text : it->second) {
            options.delays.push_back(ParseDelayWord(text, options.delays.size()));
        }
    }
    if (const auto it = words.values.find("--delay-w"); it != words.values.end()) {
        for (const std::string& text : it->second) {
            options.unit_delays.push_back(ParseUnitWord(text, options.unit_delays.size()));
        }
    }
    options.compact = words.Has("--compact");
    if (const auto text = single("--round")) {
        options.rounding = ParseRounding(*text);
        if (!words.Has("--delay") && !words.Has("--delay-w")) {
            throw BadInput("--round goes with --delay", Concern{"--round"});
        }
    }
    if (const auto text = single("--print")) {
        options.print = ParsePrint(*text);
    }
    options.include = words.Has("--include");
    options.module = words.Has("--module");
    if (options.include && options.module) {
        throw BadInput("--module goes without --include: a module is linked, not included",
                       Concern{"--module"});
    }
    options.no_clrwdt = words.Has("--no-clrwdt");
    options.name = single("--name");
    if (const auto text = single("--registers")) {
        options.registers = SplitRegisters(*text);
    }
    if (const auto text = single("--declare")) {
        if (!options.include && !options.module) {
            throw BadInput("--declare goes with --include or --module", Concern{"--declare"});
        }
        options.declaration = ParseDeclaration(*text);
        if (options.module && options.declaration.kind != listing::Declaration::Kind::None) {
            throw BadInput(
                "--module takes only --declare none: its counters go in the linker's shared "
                "section",
                Concern{"--declare"});
        }
    }
    ReadFamilyAndPart(words, options);
    if (const auto text = single("--lang")) {
        options.language = ParseLanguage(*text);
    }
    options.any_count = words.Has("--any-count");
    options.output = single("--output");
    if (options.output && options.output->empty()) {
        throw BadInput("--output needs a file name", Concern{"--output"});
    }
    options.verify = words.Has("--verify");
    if (options.verify && options.print != Print::Listing) {
        throw BadInput("--verify proves a listing or a file, not --print " + *single("--print"),
                       Concern{"--verify"});
    }
    CheckRoads(options);
    CheckPrint(options);
    CheckFileForms(options);
    return options;
}

}  // namespace tardimancer::request
