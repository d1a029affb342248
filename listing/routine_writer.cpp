#include "listing/routine_writer.h"

#include <algorithm>
#include <cstddef>

#include "listing/columns.h"
#include "listing/cycle_filler.h"
#include "listing/fixed.h"
#include "listing/listing_file.h"
#include "listing/page_guard.h"
#include "listing/safety_notes.h"
#include "listing/texts.h"

namespace tardimancer::listing {
namespace {

constexpr std::string_view kRule = ";-------------------------------------------------------------";
// The usage example's comment follows "call DEMORA" and six blanks.
constexpr std::size_t kUsageCommentColumn = 17;

// The labels of a routine. DEMORA keeps the window's, which users' sources name; any other name
// prefixes its own, so routines of one source never share a label.
struct Labels {
    std::string loop_prefix;
    std::string filler_prefix;

    explicit Labels(std::string_view name)
        : loop_prefix(name == kDefaultName ? "PLoop" : std::string(name) + "_P"),
          filler_prefix(name == kDefaultName ? "VakoL" : std::string(name) + "_L") {}
};

// Loop i (0 the outermost) of n: the head label's number and the letter its comments carry.
// Two loops keep the numbers of the inner two of three; from three on they count from the
// outside. A lone loop has no letter.
std::size_t HeadNumber(std::size_t i, std::size_t n) {
    return n == 2 ? i + 1 : i;
}

std::string Tag(std::size_t i, std::size_t n) {
    if (n == 1) {
        return "";
    }
    return std::string(" (") + static_cast<char>('A' + (n - 1 - i)) + ")";
}

class Writer {
  public:
    Writer(const RoutineRequest& request, const RoutineContext& context)
        : r_(request), c_(context), t_(TextsOf(context.language)), labels_(request.name) {}

    void Header(const HeaderClock& clock) {
        for (const std::string& line : HeaderLines(r_.cycles, clock, r_.notes, t_)) {
            Text(line);
        }
    }

    RoutineListing Loops() {
        LoopCode();
        Return();
        Requirements(r_.shape.counts.size(), Traits(true));
        return std::move(out_);
    }

    // The loops and the filler after them alone, the entry label on the first.
    RoutineListing InPlace() {
        LoopCode();
        return std::move(out_);
    }

  private:
    void LoopCode() {
        const std::vector<std::int32_t>& counts = r_.shape.counts;
        const std::size_t n = counts.size();
        std::vector<std::string> heads;
        for (std::size_t i = 0; i < n; ++i) {
            heads.push_back(labels_.loop_prefix + std::to_string(HeadNumber(i, n)));
        }
        for (std::size_t i = 0; i < n; ++i) {
            Code(Instruction(Define(i == 0 ? std::string(r_.name) : heads[i - 1]), "movlw",
                             CountText(counts[i]),
                             Cost(cost().movlw) + " " + Filled(t_.load_count, {Tag(i, n)}) +
                                 FullPassesNote(counts[i])));
            Code(Instruction("", "movwf", Register(i), Cost(cost().movwf) + " |"));
        }
        Code(c_.clear_watchdog
                 ? Instruction(Define(heads[n - 1]), "clrwdt", "",
                               Cost(cost().clrwdt) + " " + std::string(t_.clear_watchdog))
                 : Instruction(Define(heads[n - 1]), "nop", "",
                               Cost(cost().nop) + " " + std::string(t_.watchdog_nop)));
        const std::int32_t inner_label =
            Fill(r_.shape.inner_cycles - CostsOf(cost()).shortest_inner_pass, 0);
        for (std::size_t i = n; i-- > 0;) {
            // The memo's innermost operand has one blank less than the others, as the window's
            // text has it byte for byte.
            const std::string operand = access().empty()
                                            ? r_.registers[i] + (i == n - 1 ? ", 1" : ",  1")
                                            : r_.registers[i] + ", 1" + std::string(access());
            // Its cost, and in brackets what it adds when the count reaches 0 and it skips.
            const std::string skip = std::to_string(cost().decfsz_skip - cost().decfsz);
            Code(Instruction("", "decfsz", operand,
                             Cost(cost().decfsz) + " " + Filled(t_.count_down, {skip, Tag(i, n)})));
            Code(Instruction("", r_.family.jump, heads[i],
                             Cost(cost().jump) + " " + std::string(t_.loop_back)));
        }
        Fill(r_.shape.extra_cycles, inner_label);
    }

  public:

    // A count below 12 in the include form: still a routine to call, its label, filler and
    // return; the call and the return take 4 of the cycles.
    RoutineListing CalledFiller() {
        Code(Field(Define(std::string(r_.name)), kLabelWidth));
        Fill(r_.cycles - CostsOf(cost()).call_and_return, 0);
        Return();
        Requirements(0, Traits(false));
        return std::move(out_);
    }

    // A count below 12 in the memo form: the cycles in place, no routine.
    RoutineListing StraightLine() {
        // Only counts below 12 reach this shape; the clamp keeps a stray large count from
        // writing an endless filler (and ListingText refuses it).
        Fill(std::min(r_.cycles, kLongestStraightLine), 0);
        for (const std::string& line : FooterHeadLines(t_)) {
            Text(line);
        }
        Text(t_.in_place);
        RoutineTraits traits = Traits(false);
        traits.called = false;
        Notes(traits);
        Text("");
        return std::move(out_);
    }

  private:
    std::string_view access() const { return r_.family.access_operand; }
    const InstructionCycles& cost() const { return r_.family.cycles; }

    // A cost comment's start: its semicolon and the cycles.
    static std::string Cost(int cycles) { return "; " + std::to_string(cycles); }

    std::string Register(std::size_t i) const { return r_.registers[i] + std::string(access()); }

    // 256 passes load 0 into the counter, which decfsz takes down through 256. The memo
    // writes .256, the window's text; an include file writes the 0 gpasm would keep, so it
    // assembles without a warning, and says why.
    std::string CountText(std::int32_t count) const {
        const bool zero = r_.include_form && count == 256;
        return "." + Fixed(zero ? "0" : std::to_string(count));
    }
    std::string FullPassesNote(std::int32_t count) const {
        return r_.include_form && count == 256 ? std::string(t_.full_passes) : "";
    }

    std::string Define(std::string label) {
        out_.labels.push_back(label);
        return label;
    }

    std::int32_t Fill(std::int32_t cycles, std::int32_t label_no) {
        one_cycle_written_ = one_cycle_written_ || (cycles > 0 && cycles % cost().jump != 0);
        Filler filler =
            FillerLines(cycles, label_no,
                        {labels_.filler_prefix, r_.family.jump, OneCycle(), cost(),
                         t_.filler_cycle.view(), t_.filler_cycles.view()});
        for (std::string& line : filler.lines) {
            Code(std::move(line));
        }
        for (std::string& label : filler.labels) {
            out_.labels.push_back(std::move(label));
        }
        return filler.last_label;
    }

    std::string_view OneCycle() const { return c_.clear_watchdog ? "clrwdt" : "nop"; }

    // The routine's last instruction (its cost and the call's, which the routine's count
    // includes) and, in an include file, the guards of its placement.
    void Return() {
        Code(Instruction("", r_.family.return_mnemonic, r_.family.return_operand,
                         Cost(cost().ret) + "+" + std::to_string(cost().call) + " " +
                             std::string(t_.routine_end)));
        if (c_.placement == Placement::Included) {
            for (std::string& line : PageGuardLines(FamilyOf(r_.family), r_.name, t_)) {
                Code(std::move(line));
            }
        }
    }

    RoutineTraits Traits(bool loops) const {
        const bool one_cycle = loops || one_cycle_written_;
        return {r_.name, true, loops, one_cycle && c_.clear_watchdog,
                one_cycle && !c_.clear_watchdog, {}};
    }

    void Notes(const RoutineTraits& traits) {
        for (std::string& note : SafetyNotes(FamilyOf(r_.family), c_.placement, traits, t_)) {
            Text(std::move(note));
        }
    }

    void Requirements(std::size_t loops, const RoutineTraits& traits) {
        for (const std::string& line : FooterHeadLines(t_)) {
            Text(line);
        }
        for (std::size_t i = 0; i < loops; ++i) {
            const auto& declaration = i == 0   ? t_.first_counter
                                      : i == 1 ? t_.second_counter
                                               : t_.other_counter;
            Text(Filled(declaration, {r_.registers[i]}));
        }
        Text(t_.stack_level);
        if (r_.counter_notes) {
            for (const std::string& note : *r_.counter_notes) {
                Text(note);
            }
        }
        for (const std::string& note : FamilyNotes(FamilyOf(r_.family), t_, !r_.counter_notes)) {
            Text(note);
        }
        Notes(traits);
        Text("");
        Text(t_.usage_heading);
        Text(t_.usage_underline);
        Text(Commented(std::string(r_.family.call) + " " + std::string(r_.name),
                       Filled(t_.usage_comment, {std::to_string(r_.cycles), r_.family.call,
                                                 r_.family.return_mnemonic}),
                       kUsageCommentColumn));
    }

    void Code(std::string line) { out_.lines.push_back({true, std::move(line)}); }
    void Text(std::string line) { out_.lines.push_back({false, std::move(line)}); }

    const RoutineRequest& r_;
    const RoutineContext& c_;
    const ListingTexts& t_;
    const Labels labels_;
    RoutineListing out_;
    bool one_cycle_written_ = false;  // a filler of an odd count has its one-cycle instruction
};

}  // namespace

std::vector<std::string> HeaderLines(std::int32_t cycles, const HeaderClock& clock,
                                     std::span<const std::string> notes,
                                     const ListingTexts& texts) {
    const CivilTime now = clock.now();
    std::vector<std::string> lines{
        std::string(kRule),
        "; " + Filled(texts.generated, {DateText(now, clock.forms), TimeText(now, clock.forms)}),
        "; " + Filled(texts.description, {std::to_string(cycles)}),
    };
    for (const std::string& note : notes) {
        lines.push_back("; " + OneLine(note));
    }
    lines.emplace_back(kRule);
    return lines;
}

std::vector<std::string> FooterHeadLines(const ListingTexts& texts) {
    return {std::string(kRule), "", "", "", texts.requirements, texts.requirements_underline};
}

RoutineListing InPlaceLoops(const RoutineRequest& request, const RoutineContext& context) {
    return Writer(request, context).InPlace();
}

RoutineListing WriteRoutine(const RoutineRequest& request, const HeaderClock& clock,
                            const RoutineContext& context) {
    Writer writer(request, context);
    writer.Header(clock);
    if (!request.shape.counts.empty()) {
        return writer.Loops();
    }
    return request.include_form ? writer.CalledFiller() : writer.StraightLine();
}

}  // namespace tardimancer::listing
