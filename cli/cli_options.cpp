#include "cli/cli_options.h"

#include <charconv>
#include <limits>

namespace tardimancer::cli {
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

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

}  // namespace

std::int32_t ParseCycleCount(std::string_view text) {
    const std::string what = "cycle count " + Quoted(text);
    std::string_view digits = text;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        digits.remove_prefix(1);
    }
    if (!AllDigits(digits)) {
        if (digits.find_first_of(".,eE") != std::string_view::npos &&
            AllDigits(digits.substr(0, 1))) {
            throw BadInput(what + " is not a whole number");
        }
        throw BadInput(what + " is not a decimal number");
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        throw BadInput(what + " is outside the range 1 to 2147483647");
    }
    if (negative || value < 1) {
        throw BadInput(what + " is below 1");
    }
    return static_cast<std::int32_t>(value);
}

std::optional<std::int64_t> ParseSourceDateEpoch(const char* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    const std::string_view text(value);
    if (!AllDigits(text)) {
        throw BadInput("SOURCE_DATE_EPOCH " + Quoted(text) +
                       " is not a plain non-negative integer");
    }
    // The header writes a calendar date: keep to years that have four digits.
    constexpr std::int64_t kLastSecondOf9999 = 253402300799;
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size() || seconds > kLastSecondOf9999) {
        throw BadInput("SOURCE_DATE_EPOCH " + Quoted(text) + " is beyond the year 9999");
    }
    return seconds;
}

Options ParseOptions(std::span<const std::string_view> args) {
    Options options;
    bool have_cycles = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::optional<std::string_view> inline_value;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            inline_value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        auto value = [&]() -> std::string_view {
            if (inline_value) {
                return *inline_value;
            }
            if (i + 1 >= args.size()) {
                throw BadInput(std::string(arg) + " needs a value");
            }
            return args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            options.action = Action::Help;
            return options;
        }
        if (arg == "--version") {
            options.action = Action::Version;
            return options;
        }
        if (arg == "--cycles") {
            if (have_cycles) {
                throw BadInput("--cycles given twice");
            }
            options.cycles = ParseCycleCount(value());
            have_cycles = true;
            continue;
        }
        if (arg.starts_with("-")) {
            throw BadInput("unknown option " + Quoted(arg) + " (see --help)");
        }
        throw BadInput("unexpected argument " + Quoted(arg) + " (see --help)");
    }
    if (!have_cycles) {
        throw BadInput("nothing to do: give --cycles N (see --help)");
    }
    return options;
}

std::string UsageText() {
    return "Usage: tardimancer-cli --cycles N\n"
           "Writes a PIC mid-range delay routine (subroutine DEMORA) that takes exactly N\n"
           "instruction cycles, call and return included, to standard output with CR LF\n"
           "line ends.\n"
           "\n"
           "  --cycles N   the delay in instruction cycles, 1 to 2147483647\n"
           "  --help       show this text\n"
           "  --version    show the version\n"
           "\n"
           "The header's date and time are the local time, or the instant given by\n"
           "SOURCE_DATE_EPOCH (seconds since 1970, in UTC) when that is set.\n"
           "\n"
           "Exit status: 0 listing written, 2 bad input, 3 no routine exists for N\n"
           "(\"Sorry! Can't help!\" is written instead).\n";
}

}  // namespace tardimancer::cli
