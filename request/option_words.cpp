#include "request/option_words.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "request/bad_input.h"
#include "request/echo_text.h"

namespace tardimancer::request {
namespace {

constexpr std::array<OptionRule, 27> kOptions{{
    {"--cycles", "N", false, "the delay in instruction cycles, 1 to 2147483647"},
    {"--mhz", "F", false, "the oscillator frequency in MHz, read as the window reads it"},
    {"--ms", "T", false,
     "the delay in milliseconds; the cycle count follows from T and the period of F rounded to 8 "
     "decimals, as the window shows it"},
    {"--clock", "FREQ", false,
     "the oscillator frequency, read exactly: a decimal number and Hz, kHz or MHz, like 4MHz or "
     "32.768kHz"},
    {"--delay", "[NAME=]TIME", true,
     "a delay, read exactly: a decimal number and s, ms, us or ns, or cycles, like 1.5ms or "
     "7cycles; its count is TIME x FREQ / 4 in exact arithmetic (FREQ from --clock, which a count "
     "in cycles can go without). Give it again for more routines in the same file; NAME is the "
     "label of that routine"},
    {"--delay-w", "NAME=UNIT", true,
     "with --include or --module: a routine NAME that waits W times UNIT, W taken at the call "
     "(1 to 255, 0 meaning 256): from a one-cycle instruction that loads W right before the call "
     "to the instruction after it, exactly W x UNIT. UNIT is read as --delay reads a time (a time "
     "needs --clock) and rounded as --round says, at least 10 cycles; the file states the error "
     "of a unit that is not a whole number of cycles, and over 256 units. Give it again for more"},
    {"--compact", "", false,
     "with --include or --module: the delays of the file share one loop (18 words); each delay "
     "is still a label to call, which loads its counts (2 or 4 words) and jumps into the loop, "
     "exact from every bank. Counts the loop does not reach (below 15 cycles, above 327950) "
     "are routines of their own as without --compact"},
    {"--round", "MODE", false,
     "how --delay rounds to a whole cycle: nearest (the default, a tie rounds up), up or down"},
    {"--print", "WHAT", false,
     "listing (the default), period (needs --mhz) or cycles (needs --mhz and --ms, or --delay): "
     "write only that step"},
    {"--include", "", false,
     "write an include file that gpasm assembles as it stands: the code as the listing has it, "
     "every other line a comment, the counters declared, every delay a routine to call (so at "
     "least 4 cycles)"},
    {"--module", "", false,
     "write a relocatable module instead, for gpasm's object mode and gplink: the routines "
     "global, their code in a code section, the counters in the linker's shared RAM (udata_shr, "
     "udata_acs on pic18), every other line a comment; not with --include, not for baseline"},
    {"--name", "NAME", false,
     "the routine's label (default DEMORA); its other labels derive from it. Letters, digits and "
     "_, not starting with a digit, and no word gpasm reads as its own (nop, B, end, STATUS, C, "
     "...; nor as a register)"},
    {"--registers", "R0,R1,R2", false,
     "the loop counters, outermost first, shared by every routine of the file (default Vako0, "
     "Vako1, ...)"},
    {"--declare", "HOW", false,
     "with --include: cblock (the default, at the family's address), cblock=ADDR (like "
     "cblock=0x40) or none; with --module only none (the counters extern)"},
    {"--family", "CORE", false,
     "midrange (the default), enhanced, baseline or pic18: the PIC core whose instructions and "
     "timings the routine uses"},
    {"--part", "NAME", false,
     "the PIC part, like 16f877a or PIC18F4550: sets the family; with --include the counters "
     "go to the top of the RAM every bank reaches (the access RAM on pic18), away from the "
     "program's first variables and usual interrupt save bytes, else to the top of bank 0 with "
     "the bank to select in the notes, and the file stops gpasm where the program puts w_temp "
     "and the like on them; a --declare address is checked against the part's RAM; the part's "
     "header symbols are refused as names; a module pins its counters where the linker script "
     "calls more RAM shared than every bank reaches, or is refused"},
    {"--no-clrwdt", "", false,
     "nop where the routine would clear the watchdog (clrwdt), in the same cycles, for a "
     "program that clears it itself"},
    {"--lang", "LANG", false,
     "the language of every comment and note of the text and of its gpasm messages: es (the "
     "default, the listing's own Spanish) or en; the code and the assembled words are the same, "
     "and messages on standard error stay English"},
    {"--any-count", "", false,
     "a routine for every count from 1 to 2147483647, with a fourth loop where three cannot reach "
     "the count"},
    {"--output", "FILE", false,
     "write to FILE instead of standard output: into a new file beside it, renamed over FILE "
     "only once it is whole, so FILE is never half written; on any failure, a refusal included, "
     "FILE stays as it was. The new file keeps the permissions of FILE, less any set-ID bit, "
     "and its owner and group where the user may give them; a FILE with other hard links, or a "
     "symbolic link to nothing, is refused. "
     "A FILE of - is standard output, and so on Linux are /dev/stdout and /dev/fd/1 "
     "(/dev/fd/N is descriptor N): written through the descriptor, as standard output is"},
    {"--verify", "", false,
     "after writing, assemble the text with gputils and run every routine in gpsim on the "
     "part of --part or else one of the family (midrange PIC16F84, enhanced PIC16F1823, "
     "baseline PIC10F200, pic18 PIC18F452), called from every bank (or the one the file asks "
     "for) with all general-purpose RAM filled first; one line per routine on standard error"},
    {"--check-program", "PROGRAM.asm", false,
     "instead of writing, check your own absolute program that includes files this program "
     "wrote: assemble it with gputils (its folder as include path), report every instruction "
     "of it that reaches a counter of those files by direct addressing, every routine an "
     "interrupt can call beside one that shares its counters, every call from another page "
     "without pagesel, and prove each routine in gpsim where it stands; one line each on "
     "standard output, FILE:LINE: first. A program gplink linked: its .cod (with its .hex and "
     ".map beside it). Goes alone"},
    {"--verify-file", "FILE", false,
     "instead of writing, prove FILE, a listing, include file or module this program wrote "
     "(--compact and --delay-w ones too), edited or not, as --verify proves what it writes: "
     "its routines, counters and counts read from its labels, code, headers and usage lines, on "
     "the "
     "part of --part or else the default part of --family or of the family its instructions "
     "show; the same lines and statuses as --verify. Goes with --part, --family and --expect "
     "alone"},
    {"--expect", "NAME=CYCLES", true,
     "with --verify-file: the routine NAME must take CYCLES (for a routine of a W count, one "
     "unit), where the file no longer says it or says otherwise"},
    {"--help", "", false, "show this text (also -h)"},
    {"--version", "", false, "show the version"},
    {"-h", "", false, ""},
}};

const OptionRule* Find(std::string_view name) {
    const auto it = std::find_if(kOptions.begin(), kOptions.end(),
                                 [name](const OptionRule& o) { return o.name == name; });
    return it == kOptions.end() ? nullptr : &*it;
}

// A word that names an option rather than giving a value: "--x", or "-" and a letter.
bool LooksLikeOption(std::string_view word) {
    return word.starts_with("--") ||
           (word.size() >= 2 && word[0] == '-' &&
            ((word[1] >= 'a' && word[1] <= 'z') || (word[1] >= 'A' && word[1] <= 'Z')));
}

}  // namespace

std::span<const OptionRule> OptionTable() {
    return std::span<const OptionRule>(kOptions).first(kOptions.size() - 1);
}

OptionWords SortWords(std::span<const std::string_view> args) {
    OptionWords words;
    // The first fault other than a missing value; reported unless --help or --version stood.
    std::optional<BadInput> fault;
    const auto note = [&fault](const std::string& message, std::optional<Concern> concern) {
        if (!fault) {
            fault.emplace(message, std::move(concern));
        }
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view word = args[i];
        std::optional<std::string_view> inline_value;
        if (const auto eq = word.find('=');
            word.starts_with("--") && eq != std::string_view::npos) {
            inline_value = word.substr(eq + 1);
            word = word.substr(0, eq);
        }
        const OptionRule* option = Find(word);
        if (option == nullptr) {
            note(word.starts_with("-") && word.size() > 1
                     ? "unknown option " + Quoted(word) + " (see --help)"
                     : "unexpected argument " + Quoted(word) + " (see --help)",
                 std::nullopt);
            continue;
        }
        const std::string name(option->name == "-h" ? "--help" : option->name);
        const auto earlier = words.values.find(name);
        const Concern concern{name, earlier == words.values.end() ? 0 : earlier->second.size()};
        std::string value;
        if (!option->value_name.empty()) {
            if (inline_value) {
                value = *inline_value;
            } else if (i + 1 < args.size() && !LooksLikeOption(args[i + 1])) {
                value = args[++i];
            } else {
                throw BadInput(name + " needs a value", concern);
            }
        } else if (inline_value) {
            note(name + " takes no value", concern);
            continue;
        }
        if (words.action.empty() && (name == "--help" || name == "--version")) {
            words.action = option->name == "-h" ? "--help" : option->name;
        }
        auto& given = words.values[name];
        if (!given.empty() && !option->repeatable) {
            note(name + " given twice", concern);
        }
        given.push_back(std::move(value));
    }
    if (fault && words.action.empty()) {
        throw *fault;
    }
    return words;
}

}  // namespace tardimancer::request
