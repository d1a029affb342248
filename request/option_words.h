#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tardimancer::request {

// One option of the command line, as the parser and the help text both read it.
struct OptionRule {
    std::string_view name;        // "--cycles"
    std::string_view value_name;  // "N"; empty for an option that takes no value
    bool repeatable = false;
    std::string_view help;  // one paragraph; the help text wraps it
};

// Every option, in the order --help lists them.
std::span<const OptionRule> OptionTable();

// The words of a command line sorted by option: the values each was given, in order (an
// empty string for an option that takes none), and which of --help and --version came first.
struct OptionWords {
    std::map<std::string, std::vector<std::string>, std::less<>> values;
    std::string_view action;  // the first of --help and --version that stood, if one did

    bool Has(std::string_view name) const { return values.contains(name); }
};

// Sorts the words. A value-taking option takes the next word as its value only when that word
// is no option ("-1" is a value, "--help" and "-h" are options), or takes it after "=".
// An option left without its value is reported first; after that --help and --version win
// over every other fault (an unknown option, a stray word, a repeated option, a value given
// to an option that takes none). Throws BadInput.
OptionWords SortWords(std::span<const std::string_view> args);

}  // namespace tardimancer::request
