#include "cli/verify/test_program.h"

#include <algorithm>
#include <sstream>

#include "cli/verify/tool_output.h"

#include "listing/counter_placement.h"

namespace tardimancer::verify {
namespace {

using listing::Family;
using request::VerifyForm;
using request::VerifyPlan;

constexpr std::string_view kRule = ";-------------------------------------------------------------";
constexpr std::string_view kIndent = "        ";

std::string Line(std::string_view text) {
    return std::string(kIndent) + std::string(text) + "\n";
}

// A label prefix that no name of the file starts with, so the program's labels never meet
// the routines' own (which all start with a routine's name).
std::string LabelPrefix(const VerifyPlan& plan) {
    std::string prefix = "tdmv_";
    const auto taken = [&plan](const std::string& p) {
        const auto starts = [&p](const std::string& name) { return name.starts_with(p); };
        return std::any_of(plan.routines.begin(), plan.routines.end(),
                           [&](const auto& r) { return starts(r.name); }) ||
               std::any_of(plan.counters.begin(), plan.counters.end(), starts);
    };
    while (taken(prefix)) {
        prefix.insert(prefix.size() - 1, "x");
    }
    return prefix;
}

// The watchdog on (for a file that clears it) or off, by whichever name the part's header
// gives it; the rest of the configuration as it comes out of reset. On PIC18 its postscaler
// is set to 1:1 here, the other families set their prescaler in the program (WatchdogLines).
std::string ConfigLines(Family family, bool watchdog) {
    const std::string state = watchdog ? "ON" : "OFF";
    if (family == Family::Pic18) {
        std::string lines = Line("ifdef   _WDT_" + state + "_2H") + Line("config  WDT = " + state) +
                            Line("endif") + Line("ifdef   _WDTEN_" + state + "_2H") +
                            Line("config  WDTEN = " + state) + Line("endif");
        return watchdog
                   ? lines + Line("ifdef   _WDTPS_1_2H") + Line("config  WDTPS = 1") + Line("endif")
                   : lines;
    }
    std::string lines;
    for (const std::string& name : {"_WDTE_" + state, "_WDT_" + state}) {
        lines += Line("ifdef   " + name) + Line("ifdef   _CONFIG1") +
                 Line("__config _CONFIG1, " + name) + Line("else") + Line("__config " + name) +
                 Line("endif");
        lines += name.starts_with("_WDTE_") ? Line("else") : "";
    }
    return lines + Line("endif") + Line("endif");
}

// Before each call of a file that clears the watchdog: the watchdog cleared, at its shortest
// period (the prescaler given to the timer, or the enhanced core's WDTCON at 1:32), so that
// each routine alone keeps it from running out. They end in bank 0; the call's bank is
// selected after them.
std::string WatchdogLines(Family family) {
    switch (family) {
        case Family::Midrange:
            return Line("clrwdt") + Line("bsf     STATUS, RP0") +
                   Line("bcf     OPTION_REG & 0x7F, PSA") + Line("bcf     STATUS, RP0");
        case Family::Enhanced:
            return Line("clrwdt") + Line("banksel WDTCON") + Line("clrf    WDTCON") +
                   Line("movlb   0");
        case Family::Baseline:
            // The reset value of OPTION but PSA.
            return Line("clrwdt") + Line("movlw   0xF7") + Line("option");
        case Family::Pic18:
            return Line("clrwdt");
        case Family::Count:
            break;
    }
    return "";
}

std::string BankSelect(Family family, std::uint32_t bank, std::uint32_t banks) {
    if (banks <= 1) {
        return "";
    }
    switch (family) {
        case Family::Midrange: {
            std::string lines =
                Line((bank & 1) != 0 ? "bsf     STATUS, RP0" : "bcf     STATUS, RP0");
            if (banks > 2) {
                lines += Line((bank & 2) != 0 ? "bsf     STATUS, RP1" : "bcf     STATUS, RP1");
            }
            return lines;
        }
        case Family::Baseline:
            // FSR bits 5 and 6 select the bank of RAM that addresses 0x10 to 0x1F reach.
            return Line("movlw   " + listing::AddressText(bank << 5)) + Line("movwf   FSR");
        case Family::Enhanced:
        case Family::Pic18:
            return Line("movlb   " + std::to_string(bank));
        case Family::Count:
            break;
    }
    return "";
}

std::string Joined(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) {
        joined += (joined.empty() ? "" : ", ") + name;
    }
    return joined;
}

class Writer {
  public:
    Writer(const VerifyPlan& plan, std::string_view text, RoutineRange called)
        : plan_(plan), text_(text), called_(called), prefix_(LabelPrefix(plan)) {}

    TestProgram Write() {
        // Every routine of a plain listing is one of its code blocks, in order; the other
        // forms hold no code in place.
        std::vector<std::string> code;
        if (plan_.form == VerifyForm::Listing) {
            code = ListingCode(text_);
            if (code.size() != plan_.routines.size()) {
                throw TextMismatch("the text holds " + std::to_string(code.size()) +
                                   (code.size() == 1 ? " listing, not " : " listings, not ") +
                                   std::to_string(plan_.routines.size()));
            }
        } else if (const auto in_place = std::find_if(plan_.routines.begin(), plan_.routines.end(),
                                                      [](const auto& r) { return r.in_place; });
                   in_place != plan_.routines.end()) {
            throw TextMismatch(in_place->name +
                               " is code in place, which only a plain listing holds");
        }
        program_.text_file = plan_.form == VerifyForm::Include  ? "delay.inc"
                             : plan_.form == VerifyForm::Module ? "delay.asm"
                                                                : "";
        if (plan_.form == VerifyForm::Module) {
            program_.module_source = Line("list    p=" + plan_.part.gpasm_name) +
                                     Line("include \"" + program_.text_file + "\"");
        }
        Head();
        Routines(code);
        Calls(code);
        program_.end = prefix_ + "end";
        program_.source += PageSelect(program_.end) + program_.end + "\n" +
                           Line("goto    " + program_.end) + Line("end");
        return std::move(program_);
    }

  private:
    // The part, the watchdog off, and the counters where the text leaves them to its user.
    void Head() {
        const Family family = plan_.part.family;
        std::string& s = program_.source;
        s += "; The test program of tardimancer-cli --verify\n";
        s += Line("list    p=" + plan_.part.gpasm_name);
        s += Line("#include <p" + plan_.part.gpasm_name + ".inc>");
        s += ConfigLines(family, plan_.clears_watchdog);
        if (!plan_.declare_counters_at) {
            return;
        }
        if (plan_.form != VerifyForm::Module) {
            s += Line("cblock  " + listing::AddressText(*plan_.declare_counters_at)) +
                 Line(Joined(plan_.counters)) + Line("endc");
            return;
        }
        s += Line("global  " + Joined(plan_.counters));
        s += prefix_ + "counters " + (family == Family::Pic18 ? "udata_acs " : "udata_shr ") +
             listing::AddressText(*plan_.declare_counters_at) + "\n";
        for (const std::string& counter : plan_.counters) {
            s += counter + " res 1\n";
        }
    }

    // The reset vector's jump to the calls, and the routines: low in program memory, where
    // every call reaches them (a baseline call only the first 256 words of a page), or for a
    // module, wherever the linker puts them.
    void Routines(const std::vector<std::string>& code) {
        std::string& s = program_.source;
        const std::string main = prefix_ + "main";
        if (plan_.form == VerifyForm::Module) {
            std::vector<std::string> labels;
            for (const auto& routine : plan_.routines) {
                // A W-count routine is called once for each W it is proved with.
                if (std::find(labels.begin(), labels.end(), routine.name) == labels.end()) {
                    labels.push_back(routine.name);
                }
            }
            s += Line("extern  " + Joined(labels));
            s += prefix_ + "reset code 0\n" + PageSelect(main) + Line("goto    " + main);
            s += prefix_ + "test code\n";
        } else {
            s += Line("org     0") + Line("goto    " + main);
            if (plan_.form == VerifyForm::Include) {
                s += Line("include \"" + program_.text_file + "\"");
            }
            for (std::size_t r = 0; r < code.size(); ++r) {
                s += plan_.routines[r].in_place ? "" : code[r];
            }
        }
        s += main + "\n";
    }

    // Each routine from each bank it is to be called from, code in place once.
    void Calls(const std::vector<std::string>& code) {
        std::string& s = program_.source;
        for (std::size_t r = called_.first; r < std::min(called_.end, plan_.routines.size()); ++r) {
            const bool in_place = plan_.routines[r].in_place;
            const std::uint32_t banks = in_place ? 1 : plan_.part.banks;
            for (std::uint32_t bank = 0; bank < banks; ++bank) {
                if (plan_.caller_bank && !in_place && bank != *plan_.caller_bank) {
                    continue;
                }
                const std::string n = std::to_string(program_.calls.size());
                CallSite call{r, bank, prefix_ + "enter" + n, prefix_ + "start" + n,
                              prefix_ + "after" + n};
                s += call.enter + "\n" +
                     (plan_.clears_watchdog ? WatchdogLines(plan_.part.family) : "") +
                     BankSelect(plan_.part.family, bank, banks) +
                     PageSelect(plan_.routines[r].name) + Line("nop");
                s += call.start + "\n";
                if (const auto w = plan_.routines[r].w_load) {
                    s += Line("movlw   ." + std::to_string(*w));
                }
                s += in_place ? code[r] : Line("call    " + plan_.routines[r].name);
                s += Line("nop") + call.after + "\n";
                program_.calls.push_back(std::move(call));
            }
        }
    }

    // Between the sections of a module the linker decides the pages, so every jump out of
    // the program's own code selects its page first, as a caller of a module does.
    std::string PageSelect(const std::string& label) const {
        return plan_.form == VerifyForm::Module && plan_.part.family != Family::Pic18
                   ? Line("pagesel " + label)
                   : "";
    }

    const VerifyPlan& plan_;
    std::string_view text_;
    const RoutineRange called_;
    const std::string prefix_;
    TestProgram program_;
};

}  // namespace

std::vector<std::string> ListingCode(std::string_view text) {
    std::vector<std::string> code;
    for (ListingBlock& block : ListingBlocks(text)) {
        code.push_back(std::move(block.code));
    }
    return code;
}

std::vector<ListingBlock> ListingBlocks(std::string_view text) {
    std::vector<ListingBlock> blocks;
    std::size_t rules = 0;
    ListingBlock block;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size() - 1);
        const std::string_view line = text.substr(0, end + 1);
        text.remove_prefix(end + 1);
        std::string_view bare = line;
        while (!bare.empty() && (bare.back() == '\n' || bare.back() == '\r')) {
            bare.remove_suffix(1);
        }
        // Each listing has three rules: above its header, under it, and under its code.
        if (bare == kRule) {
            if (++rules % 3 == 0) {
                blocks.push_back(std::move(block));
                block = {};
            }
        } else if (rules % 3 != 0) {
            std::string& part = rules % 3 == 1 ? block.header : block.code;
            part += line;
            part += line.ends_with('\n') ? "" : "\n";
        }
    }
    return blocks;
}

void CheckShortTwin(std::string_view text, std::string_view twin) {
    const std::vector<std::string_view> ours = Lines(text);
    const std::vector<std::string_view> its = Lines(twin);
    // A line less its comment, its blanks folded: label, mnemonic and operands.
    const auto words = [](std::string_view line) {
        std::string folded;
        std::istringstream in(std::string(line.substr(0, line.find(';'))));
        for (std::string word; in >> word;) {
            folded += (folded.empty() ? "" : " ") + word;
        }
        return folded;
    };
    const auto loaded = [](const std::string& folded) {
        const std::size_t at = folded.find("movlw ");
        return at == std::string::npos ? folded : folded.substr(0, at + 6);
    };
    for (std::size_t i = 0; i < std::max(ours.size(), its.size()); ++i) {
        const std::string a = i < ours.size() ? words(ours[i]) : "";
        const std::string b = i < its.size() ? words(its[i]) : "";
        if (a != b && loaded(a) != loaded(b)) {
            throw TextMismatch("the text and its short twin differ in line " +
                               std::to_string(i + 1) + " beyond a count loaded");
        }
    }
    if (ours.size() != its.size()) {
        throw TextMismatch("the text and its short twin differ in their lines");
    }
}

TestProgram WriteTestProgram(const request::VerifyPlan& plan, std::string_view text,
                             RoutineRange routines) {
    return Writer(plan, text, routines).Write();
}

}  // namespace tardimancer::verify
