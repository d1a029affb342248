#include "cli/verify_file/file_plan.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "cli/check/our_files.h"
#include "cli/verify/test_program.h"
#include "cli/verify/tool_output.h"
#include "listing/counter_placement.h"
#include "listing/listing_file.h"
#include "listing/texts.h"
#include "request/verification.h"

namespace tardimancer::verify_file {
namespace {

using request::VerifyForm;

// The W a W-count routine is proved with, as --verify proves the ones it writes: the edges
// of W and the first steps, 0 standing for 256.
constexpr int kUnitCounts[] = {1, 2, 3, 255, 0};

// A line of code: its label (empty when it has none), its mnemonic or directive in lower
// case, and its operands split at commas, blanks folded; the comment left out.
struct Code {
    std::string label;
    std::string mnemonic;
    std::vector<std::string> operands;
};

std::optional<Code> CodeOf(std::string_view line) {
    line = line.substr(0, line.find(';'));
    std::vector<std::string_view> words = verify::Words(line);
    if (words.empty()) {
        return std::nullopt;
    }
    Code code;
    if (line.find_first_of(" \t") != 0) {
        code.label = std::string(words.front());
        words.erase(words.begin());
    }
    if (words.empty()) {
        return code;
    }
    for (const char c : words.front()) {
        code.mnemonic += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    std::string rest;
    for (std::size_t w = 1; w < words.size(); ++w) {
        rest += words[w];
    }
    for (std::size_t start = 0; !rest.empty() && start <= rest.size();) {
        const std::size_t comma = std::min(rest.find(',', start), rest.size());
        code.operands.push_back(rest.substr(start, comma - start));
        start = comma + 1;
    }
    return code;
}

std::vector<Code> CodeLines(std::string_view text) {
    std::vector<Code> lines;
    for (const std::string_view line : verify::Lines(text)) {
        if (auto code = CodeOf(line)) {
            lines.push_back(std::move(*code));
        }
    }
    return lines;
}

bool Holds(const std::vector<Code>& code, std::string_view mnemonic) {
    return std::any_of(code.begin(), code.end(),
                       [&](const Code& c) { return c.mnemonic == mnemonic; });
}

// The family the instructions show: PIC18's operands name the access bank and its fillers
// are bra, a baseline routine returns with retlw; the mid-range and enhanced cores write these
// routines alike.
listing::Family FamilyShown(const std::vector<Code>& code) {
    const bool access =
        Holds(code, "bra") || std::any_of(code.begin(), code.end(), [](const Code& c) {
            return c.mnemonic == "decfsz" && c.operands.size() == 3;
        });
    return access                 ? listing::Family::Pic18
           : Holds(code, "retlw") ? listing::Family::Baseline
                                  : listing::Family::Midrange;
}

// The registers the routines count down, in the order the code first names them (the
// outermost loop's is loaded first).
std::vector<std::string> CountersCounted(const std::vector<Code>& code) {
    std::set<std::string> counted;
    for (const Code& c : code) {
        if (c.mnemonic == "decfsz" && !c.operands.empty()) {
            counted.insert(c.operands.front());
        }
    }
    std::vector<std::string> counters;
    for (const Code& c : code) {
        if (!c.operands.empty() && counted.contains(c.operands.front()) &&
            std::find(counters.begin(), counters.end(), c.operands.front()) == counters.end()) {
            counters.push_back(c.operands.front());
        }
    }
    return counters;
}

std::optional<std::uint32_t> AddressOf(std::string_view text) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size() ? std::optional(value)
                                                                    : std::nullopt;
}

const listing::ListingTexts& TextsNumber(std::size_t language) {
    return listing::TextsOf(static_cast<listing::Language>(language));
}

// Whether the file says it leaves the watchdog to its user, in any language (a plain
// listing's notes are no comments).
bool LeavesTheWatchdog(std::string_view text) {
    for (std::size_t language = 0; language < listing::kLanguageCount; ++language) {
        const listing::ListingTexts& texts = TextsNumber(language);
        for (const listing::Text note : {texts.watchdog_nops, texts.watchdog_untouched}) {
            for (std::string_view line : verify::Lines(text)) {
                line.remove_prefix(line.starts_with("; ") ? 2 : 0);
                if (line == note.view()) {
                    return true;
                }
            }
        }
    }
    return false;
}

// Whether the text is a plain listing, whose notes are no comments: its requirements'
// heading stands bare, in any language.
bool PlainListing(std::string_view text) {
    for (std::size_t language = 0; language < listing::kLanguageCount; ++language) {
        std::string_view heading = TextsNumber(language).requirements.view();
        heading = heading.substr(0, heading.find_last_not_of(' ') + 1);
        for (const std::string_view line : verify::Lines(text)) {
            if (line.starts_with(heading)) {
                return true;
            }
        }
    }
    return false;
}

// The count a listing's header describes ("; Description: delay of 1000 cycles"), in any
// language.
std::optional<std::int32_t> DescribedCount(std::string_view header) {
    for (std::size_t language = 0; language < listing::kLanguageCount; ++language) {
        const std::string_view pattern = TextsNumber(language).description.view();
        const std::string_view before = pattern.substr(0, pattern.find("{0}"));
        const std::string_view after = pattern.substr(pattern.find("{0}") + 3);
        for (const std::string_view line : verify::Lines(header)) {
            if (!line.starts_with("; ") || !line.substr(2).starts_with(before) ||
                !line.ends_with(after)) {
                continue;
            }
            const std::string_view digits =
                line.substr(2 + before.size(), line.size() - 2 - before.size() - after.size());
            std::int32_t count = 0;
            const auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), count);
            if (error == std::errc() && end == digits.data() + digits.size() && count > 0) {
                return count;
            }
        }
    }
    return std::nullopt;
}

// Whether code holds a routine's return, as the writer marks it in any language.
bool Returns(std::string_view code) {
    for (const std::string_view line : verify::Lines(code)) {
        const std::size_t comment = line.find(';');
        for (std::size_t language = 0; language < listing::kLanguageCount; ++language) {
            if (comment != std::string_view::npos &&
                line.find(TextsNumber(language).routine_end.view(), comment) !=
                    std::string_view::npos) {
                return true;
            }
        }
    }
    return false;
}

// The name of a listing's code: its entry label, or for straight-line code (whose labels are
// the routine's name and "_L1", or the window's VakoL1 for the default name) that name.
std::string ListingName(const std::vector<Code>& code, bool in_place) {
    const auto labelled =
        std::find_if(code.begin(), code.end(), [](const Code& c) { return !c.label.empty(); });
    if (labelled == code.end()) {
        return std::string(listing::kDefaultName);
    }
    std::string name = labelled->label;
    if (in_place) {
        const std::size_t cut = name.rfind('L');
        if (name.starts_with("VakoL")) {
            return std::string(listing::kDefaultName);
        }
        if (cut != std::string::npos && cut > 1 && name[cut - 1] == '_') {
            name.resize(cut - 1);
        }
    }
    return name;
}

// The routines of a plain listing, each listing's code in order, with the counts its headers
// describe (straight-line code, which holds no return, timed where it stands).
std::vector<request::VerifyRoutine> ListingRoutines(
    const std::vector<verify::ListingBlock>& blocks) {
    std::vector<request::VerifyRoutine> routines;
    for (const verify::ListingBlock& block : blocks) {
        const bool in_place = !Returns(block.code);
        request::VerifyRoutine routine{ListingName(CodeLines(block.code), in_place),
                                       DescribedCount(block.header).value_or(0), in_place,
                                       std::nullopt, ""};
        routines.push_back(std::move(routine));
    }
    return routines;
}

}  // namespace

request::VerifyPlan PlanOfFile(std::string_view text, const request::VerifyFileAsk& ask) {
    const bool plain = PlainListing(text);
    const std::optional<check::OurFile> our =
        plain ? std::nullopt : check::ReadOurFile({}, text, true);
    const std::vector<verify::ListingBlock> blocks =
        plain ? verify::ListingBlocks(text) : std::vector<verify::ListingBlock>{};
    if (!our && blocks.empty()) {
        throw Unprovable(
            "it holds no routine of a listing, include file or module this "
            "program wrote");
    }
    std::string listing_code;
    for (const verify::ListingBlock& block : blocks) {
        listing_code += block.code;
    }
    const std::vector<Code> code = CodeLines(our ? text : std::string_view(listing_code));
    request::VerifyPlan plan;
    if (ask.part) {
        plan.part = *ask.part;
        plan.stand_in = ask.stand_in;
    } else {
        const listing::PartFacts& facts =
            *listing::FindPart(request::DefaultVerifyPartName(FamilyShown(code)));
        plan.part = request::VerifiedPart(facts);
        if (const listing::PartFacts* stand_in = request::StandInFor(facts)) {
            plan.stand_in = request::VerifiedPart(*stand_in);
        }
    }
    plan.form = !our                    ? VerifyForm::Listing
                : Holds(code, "global") ? VerifyForm::Module
                                        : VerifyForm::Include;
    plan.clears_watchdog = !LeavesTheWatchdog(text);

    std::map<std::string, std::int32_t, std::less<>> expected(ask.expect.begin(), ask.expect.end());
    std::vector<check::OurRoutine> found;
    std::vector<bool> in_place;  // a listing's straight-line code
    if (our) {
        found = our->routines;
        in_place.assign(found.size(), false);
    } else {
        for (const request::VerifyRoutine& routine : ListingRoutines(blocks)) {
            found.push_back(
                {routine.name, routine.cycles, 0, 0, {}, std::nullopt, routine.cycles != 0});
            in_place.push_back(routine.in_place);
        }
    }
    for (const auto& [name, cycles] : expected) {
        const auto named = [&name](const check::OurRoutine& r) { return r.name == name; };
        if (std::none_of(found.begin(), found.end(), named)) {
            throw Unprovable("--expect " + name + ": it has no routine " + name);
        }
    }
    for (std::size_t r = 0; r < found.size(); ++r) {
        const check::OurRoutine& routine = found[r];
        const auto given = expected.find(routine.name);
        if (given == expected.end() && !routine.count_known) {
            throw Unprovable(routine.name + " says no count: give --expect " + routine.name +
                             "=CYCLES");
        }
        const std::int64_t cycles = given != expected.end() ? given->second : routine.cycles;
        if (cycles < 1 || cycles > 2147483647) {
            throw Unprovable(routine.name + " says " + std::to_string(cycles) +
                             " cycles, not a count from 1 to 2147483647");
        }
        if (!routine.w_load) {
            plan.routines.push_back(
                {routine.name, static_cast<std::int32_t>(cycles), in_place[r], std::nullopt, ""});
            continue;
        }
        for (const int w : kUnitCounts) {
            const std::int64_t total = cycles * (w == 0 ? 256 : w);
            if (total > 2147483647) {
                throw Unprovable(routine.name + ": 256 units of " + std::to_string(cycles) +
                                 " cycles pass 2147483647");
            }
            plan.routines.push_back({routine.name, static_cast<std::int32_t>(total), false, w, ""});
        }
    }

    plan.counters = CountersCounted(code);
    if (plan.counters.empty()) {
        return plan;
    }
    // Counters the file declares itself (a cblock, a module's res), or where the family puts
    // those it leaves to its user; either way in one bank's RAM alone, that bank is the one the
    // caller must select.
    listing::FileOptions options;
    options.family = plan.part.family;
    options.include_form = plan.form != VerifyForm::Listing;
    options.module = plan.form == VerifyForm::Module;
    const auto cblock = std::find_if(code.begin(), code.end(),
                                     [](const Code& c) { return c.mnemonic == "cblock"; });
    // A cblock is checked against the part and tells its bank; counters left to the user go
    // where --verify would put them: the part's place with --part, else the family's.
    const bool named_part = ask.part.has_value() || cblock != code.end();
    options.part = named_part ? listing::FindPart(plan.part.display_name) : nullptr;
    if (cblock != code.end() && !cblock->operands.empty()) {
        options.declaration.address = AddressOf(cblock->operands.front());
    }
    try {
        const listing::CounterPlace place = listing::PlaceCounters(options, plan.counters.size());
        if (plan.form == VerifyForm::Listing || (cblock == code.end() && !Holds(code, "res"))) {
            plan.declare_counters_at = place.first;
        }
        plan.caller_bank = place.bank;
    } catch (const listing::InvalidRequest& e) {
        throw Unprovable(std::string(e.what()) + " (--part or --family names the file's part)");
    }
    return plan;
}

}  // namespace tardimancer::verify_file
