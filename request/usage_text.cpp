#include <algorithm>
#include <string>

#include "request/option_words.h"
#include "request/request.h"
#include "request/request_options.h"

namespace tardimancer::request {
namespace {

constexpr std::size_t kHelpColumn = 24;
constexpr std::size_t kLineWidth = 79;

// The options block of the help text, from the same table the parser reads: each option's
// paragraph wrapped at blanks into the column beside its name.
std::string OptionLines() {
    std::string lines;
    for (const OptionRule& option : OptionTable()) {
        std::string line = "  " + std::string(option.name);
        if (!option.value_name.empty()) {
            line += " " + std::string(option.value_name);
        }
        if (line.size() >= kHelpColumn) {
            lines += line + "\n";
            line.clear();
        }
        line.resize(kHelpColumn, ' ');
        std::size_t words_on_line = 0;
        std::string_view help = option.help;
        while (!help.empty()) {
            const std::string_view word = help.substr(0, help.find(' '));
            help.remove_prefix(std::min(help.size(), word.size() + 1));
            if (words_on_line > 0 && line.size() + 1 + word.size() > kLineWidth) {
                lines += line + "\n";
                line.assign(kHelpColumn, ' ');
                words_on_line = 0;
            }
            line += (words_on_line++ > 0 ? " " : "") + std::string(word);
        }
        lines += line + "\n";
    }
    return lines;
}

}  // namespace

std::string UsageText() {
    return "Usage: tardimancer-cli --cycles N [FILE OPTIONS]\n"
           "       tardimancer-cli --mhz F --ms T [--print WHAT] [FILE OPTIONS]\n"
           "       tardimancer-cli [--clock FREQ] --delay [NAME=]TIME... [--round MODE]\n"
           "                       [--print WHAT] [FILE OPTIONS]\n"
           "       tardimancer-cli [--clock FREQ] --delay-w NAME=UNIT... [FILE OPTIONS]\n"
           "       tardimancer-cli --check-program PROGRAM.asm\n"
           "       tardimancer-cli --verify-file FILE [--part NAME | --family CORE]\n"
           "                       [--expect NAME=CYCLES]...\n"
           "FILE OPTIONS: [--include | --module] [--name NAME] [--registers R0,R1,R2]\n"
           "              [--declare HOW] [--family CORE] [--part NAME] [--no-clrwdt]\n"
           "              [--any-count] [--compact] [--output FILE] [--verify]\n"
           "Writes PIC delay routines (subroutine DEMORA by default) that take exactly the\n"
           "requested instruction cycles, call and return included, to standard output with\n"
           "CR LF line ends: without --include the text the window's code box would hold.\n"
           "\n" +
           OptionLines() +
           "\n"
           "With --part, --module or --no-clrwdt the requirements also state the page rule,\n"
           "whether the routine clears the watchdog and what interrupts must heed, and an\n"
           "include file stops gpasm where a routine is placed across a page.\n"
           "\n"
           "The header's date and time are the local time, or the instant given by\n"
           "SOURCE_DATE_EPOCH (seconds since 1970, in UTC) when that is set.\n"
           "\n"
           "A value-taking option never takes the next option as its value; --help and\n"
           "--version win over any other fault but a missing value.\n"
           "\n"
           "Exit status: 0 done, 1 a conversion fault of --mhz/--ms (its message on\n"
           "standard error), 2 bad input, 3 no routine exists for a count (\"Sorry! Can't\n"
           "help!\" on standard output for a lone --cycles or --mhz/--ms listing without\n"
           "--output, otherwise a message naming the delay and nothing written), 4 standard\n"
           "output or the --output file could not be written (a full disk, a closed output;\n"
           "the file is left as it was), 5 out of memory, or a fault inside the program (one\n"
           "line on standard error, nothing written), 6 --verify found a routine that takes\n"
           "another count, writes RAM beside its counters, depends on the bank, leaves the\n"
           "caller's state changed, holds clrwdt in a --no-clrwdt file, lets the watchdog\n"
           "reset the part or does not return (the text is still written),\n"
           "7 --verify could not prove it: gputils or gpsim is missing, gpsim does not\n"
           "simulate the part (nor a stand-in), or a tool failed or stopped answering.\n"
           "--verify-file answers as --verify, and 7 also for a file it cannot read or\n"
           "prove as it stands (no routine of ours, a count neither it nor --expect gives).\n"
           "With --check-program: 0 nothing found, 6 a hazard found (one line each on\n"
           "standard output), 7 the check could not be made (gputils or gpsim missing, no\n"
           "file of this program's in it, an assembly error), 2 the program cannot be read.\n"
           "A pipe whose reader has gone ends the program by SIGPIPE with no message, as\n"
           "other filters end (a shell shows 141); where SIGPIPE is ignored, that is status\n"
           "4.\n";
}

}  // namespace tardimancer::request
