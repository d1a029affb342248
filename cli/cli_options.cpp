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

namespace {

void CheckCombination(const Options& options) {
    if (options.cycles && (options.mhz || options.ms)) {
        throw BadInput("--cycles goes without --mhz and --ms");
    }
    switch (options.print) {
        case Print::Period:
            if (!options.mhz) {
                throw BadInput("--print period needs --mhz");
            }
            if (options.cycles) {
                throw BadInput("--print period goes with --mhz, not --cycles");
            }
            return;
        case Print::Cycles:
            if (!options.mhz || !options.ms) {
                throw BadInput("--print cycles needs --mhz and --ms");
            }
            return;
        case Print::Listing:
            if (!options.cycles && !options.mhz && !options.ms) {
                throw BadInput(
                    "nothing to do: give --cycles N, or --mhz F and --ms T (see --help)");
            }
            if (!options.cycles && (!options.mhz || !options.ms)) {
                throw BadInput(options.mhz ? "--mhz needs --ms" : "--ms needs --mhz");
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
    throw BadInput("--print takes listing, period or cycles, not " + Quoted(text));
}

}  // namespace

Options ParseOptions(std::span<const std::string_view> args) {
    Options options;
    bool have_print = false;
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
        auto once = [&](bool given) {
            if (given) {
                throw BadInput(std::string(arg) + " given twice");
            }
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
            once(options.cycles.has_value());
            options.cycles = ParseCycleCount(value());
        } else if (arg == "--mhz") {
            once(options.mhz.has_value());
            options.mhz = std::string(value());
        } else if (arg == "--ms") {
            once(options.ms.has_value());
            options.ms = std::string(value());
        } else if (arg == "--print") {
            once(have_print);
            options.print = ParsePrint(value());
            have_print = true;
        } else if (arg.starts_with("-") && arg.size() > 1) {
            throw BadInput("unknown option " + Quoted(arg) + " (see --help)");
        } else {
            throw BadInput("unexpected argument " + Quoted(arg) + " (see --help)");
        }
    }
    CheckCombination(options);
    return options;
}

std::string UsageText() {
    return "Usage: tardimancer-cli --cycles N\n"
           "       tardimancer-cli --mhz F --ms T [--print listing|period|cycles]\n"
           "Writes a PIC mid-range delay routine (subroutine DEMORA) that takes exactly N\n"
           "instruction cycles, call and return included, to standard output with CR LF\n"
           "line ends.\n"
           "\n"
           "  --cycles N   the delay in instruction cycles, 1 to 2147483647\n"
           "  --mhz F      the oscillator frequency in MHz, read as the window reads it\n"
           "  --ms T       the delay in milliseconds; the cycle count follows from T and\n"
           "               the period of F rounded to 8 decimals, as the window shows it\n"
           "  --print      listing (the default), period (needs --mhz) or cycles (needs\n"
           "               --mhz and --ms): write only that step\n"
           "  --help       show this text\n"
           "  --version    show the version\n"
           "\n"
           "The header's date and time are the local time, or the instant given by\n"
           "SOURCE_DATE_EPOCH (seconds since 1970, in UTC) when that is set.\n"
           "\n"
           "Exit status: 0 done, 1 a conversion fault (its message on standard error),\n"
           "2 bad input, 3 no routine exists for the count (\"Sorry! Can't help!\" is\n"
           "written instead).\n";
}

}  // namespace tardimancer::cli
