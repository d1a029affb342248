#include "cli/verify_file/file_plan.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "cli/check/our_files.h"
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

// The family the instructions show: PIC18's operands name the access bank, a baseline routine
// returns with retlw; the mid-range and enhanced cores write these routines alike.
listing::Family FamilyShown(const std::vector<Code>& code) {
    const bool access = std::any_of(code.begin(), code.end(), [](const Code& c) {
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

// Whether the file says it leaves the watchdog to its user, in any language.
bool LeavesTheWatchdog(std::string_view text) {
    for (std::size_t language = 0; language < listing::kLanguageCount; ++language) {
        const listing::ListingTexts& texts =
            listing::TextsOf(static_cast<listing::Language>(language));
        for (const listing::Text note : {texts.watchdog_nops, texts.watchdog_untouched}) {
            for (const std::string_view line : verify::Lines(text)) {
                if (line.starts_with("; ") && line.substr(2) == note.view()) {
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace

request::VerifyPlan PlanOfFile(std::string_view text, const request::VerifyFileAsk& ask) {
    const std::optional<check::OurFile> our = check::ReadOurFile({}, text, true);
    if (!our) {
        throw Unprovable("it holds no routine of an include file or module this program wrote");
    }
    const std::vector<Code> code = CodeLines(text);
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
    plan.form = Holds(code, "global") ? VerifyForm::Module : VerifyForm::Include;
    plan.clears_watchdog = !LeavesTheWatchdog(text);

    std::map<std::string, std::int32_t, std::less<>> expected(ask.expect.begin(), ask.expect.end());
    for (const auto& [name, cycles] : expected) {
        const auto named = [&name](const check::OurRoutine& r) { return r.name == name; };
        if (std::none_of(our->routines.begin(), our->routines.end(), named)) {
            throw Unprovable("--expect " + name + ": it has no routine " + name);
        }
    }
    for (const check::OurRoutine& routine : our->routines) {
        const auto given = expected.find(routine.name);
        if (given == expected.end() && !routine.count_known) {
            throw Unprovable(routine.name + " says no count: give --expect " + routine.name +
                             "=CYCLES");
        }
        const std::int64_t cycles = given != expected.end() ? given->second : routine.cycles;
        if (!routine.w_load) {
            plan.routines.push_back(
                {routine.name, static_cast<std::int32_t>(cycles), false, std::nullopt, ""});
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
    options.include_form = true;
    options.module = plan.form == VerifyForm::Module;
    options.part = listing::FindPart(plan.part.display_name);
    const auto cblock = std::find_if(code.begin(), code.end(),
                                     [](const Code& c) { return c.mnemonic == "cblock"; });
    if (cblock != code.end() && !cblock->operands.empty()) {
        options.declaration.address = AddressOf(cblock->operands.front());
    }
    try {
        const listing::CounterPlace place = listing::PlaceCounters(options, plan.counters.size());
        if (cblock == code.end() && !Holds(code, "res")) {
            plan.declare_counters_at = place.first;
        }
        plan.caller_bank = place.bank;
    } catch (const listing::InvalidRequest& e) {
        throw Unprovable(std::string(e.what()) + " (--part or --family names the file's part)");
    }
    return plan;
}

}  // namespace tardimancer::verify_file
