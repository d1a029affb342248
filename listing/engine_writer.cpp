#include "listing/engine_writer.h"

#include <sstream>

#include "listing/columns.h"
#include "listing/cycle_filler.h"
#include "listing/engine_texts.h"
#include "listing/texts.h"
#include "listing/page_guard.h"
#include "listing/safety_notes.h"

namespace tardimancer::listing {
namespace {

constexpr std::size_t kUsageCommentColumn = 17;

std::string Cost(std::string_view comment) {
    return "; " + std::string(comment);
}

// A pass count as the file loads it: 256 is .0, which decfsz takes down through 256.
std::string CountOperand(int count) {
    return "." + std::to_string(count % 256);
}

std::string EntryLabel(char chain, int steps) {
    return std::string(kEnginePrefix) + "_" + chain + std::to_string(steps);
}

// The instructions among code lines: every line with a mnemonic but the assembler's
// conditional directives of the guards.
int InstructionWords(const std::vector<ListingLine>& lines) {
    int words = 0;
    for (const ListingLine& line : lines) {
        if (!line.code) {
            continue;
        }
        std::istringstream fields(line.text.substr(0, line.text.find(';')));
        std::string word;
        if (!line.text.empty() && line.text.front() != ' ') {
            fields >> word;  // the label
        }
        if (fields >> word && word != "if" && word != "error" && word != "endif") {
            ++words;
        }
    }
    return words;
}

class Lines {
  public:
    Lines(const FamilyFacts& family, const RoutineContext& context)
        : family_(family),
          context_(context),
          t_(TextsOf(context.language)),
          e_(EngineTextsOf(context.language)) {}

    const ListingTexts& t() const { return t_; }
    const EngineTexts& e() const { return e_; }

    void Code(std::string line) { out_.lines.push_back({true, std::move(line)}); }
    void Text(std::string line) { out_.lines.push_back({false, std::move(line)}); }
    std::string Define(std::string label) {
        out_.labels.push_back(label);
        return label;
    }
    // An instruction, its cost comment the cycles it takes and `what` it does.
    void Op(std::string label, std::string_view mnemonic, std::string_view operand, int cycles,
            std::string_view what) {
        Code(Instruction(label.empty() ? label : Define(std::move(label)), mnemonic, operand,
                         Cost(std::to_string(cycles) + " " + std::string(what))));
    }
    void Label(std::string label) { Code(Field(Define(std::move(label)), kLabelWidth)); }
    void Append(RoutineListing part) {
        for (ListingLine& line : part.lines) {
            out_.lines.push_back(std::move(line));
        }
        for (std::string& label : part.labels) {
            out_.labels.push_back(std::move(label));
        }
    }
    void Fill(std::int32_t cycles, const std::string& prefix) {
        Filler filler = FillerLines(cycles, 0,
                                    {prefix, family_.jump, OneCycle(), family_.cycles,
                                     t_.filler_cycle.view(), t_.filler_cycles.view()});
        for (std::string& line : filler.lines) {
            Code(std::move(line));
        }
        for (std::string& label : filler.labels) {
            out_.labels.push_back(std::move(label));
        }
    }
    // The return, its cost and the call's, which every count includes.
    void Return() {
        Code(Instruction("", family_.return_mnemonic, family_.return_operand,
                         Cost(std::to_string(family_.cycles.ret) + "+" +
                              std::to_string(family_.cycles.call) + " " +
                              std::string(t_.routine_end))));
    }
    void Guards(std::string_view name) {
        if (context_.placement == Placement::Included) {
            for (std::string& line : PageGuardLines(FamilyOf(family_), name, t_)) {
                Code(std::move(line));
            }
        }
    }
    void Header(std::vector<std::string> lines) {
        for (std::string& line : lines) {
            Text(std::move(line));
        }
    }
    // The stack level and where the counters are, as every routine states them.
    void StackAndCounters(const std::optional<std::span<const std::string>>& counter_notes) {
        Text(t_.stack_level);
        if (counter_notes) {
            for (const std::string& note : *counter_notes) {
                Text(note);
            }
        }
        for (std::string& note : FamilyNotes(FamilyOf(family_), t_, !counter_notes)) {
            Text(std::move(note));
        }
    }
    void Declarations(std::span<const std::string> registers) {
        for (std::size_t i = 0; i < registers.size(); ++i) {
            const listing::Text& declaration = i == 0   ? t_.first_counter
                                      : i == 1 ? t_.second_counter
                                               : t_.other_counter;
            Text(Filled(declaration, {registers[i]}));
        }
    }
    void FooterHead() {
        for (std::string& line : FooterHeadLines(t_)) {
            Text(std::move(line));
        }
    }
    void Notes(const RoutineTraits& traits) {
        for (std::string& note :
             SafetyNotes(FamilyOf(family_), context_.placement, traits, t_)) {
            Text(std::move(note));
        }
    }
    void UsageHead() {
        Text("");
        Text(t_.usage_heading);
        Text(t_.usage_underline);
    }
    void Usage(std::string_view code, std::string_view comment) {
        Text(Commented(code, comment, kUsageCommentColumn));
    }

    std::string Register(const std::string& name) const {
        return name + std::string(family_.access_operand);
    }
    std::string Decrement(const std::string& name) const {
        return name + ", 1" + std::string(family_.access_operand);
    }
    std::string_view OneCycle() const { return context_.clear_watchdog ? "clrwdt" : "nop"; }
    int Words() const { return InstructionWords(out_.lines); }
    RoutineListing Take() { return std::move(out_); }

  private:
    const FamilyFacts& family_;
    const RoutineContext& context_;
    const ListingTexts& t_;
    const EngineTexts& e_;
    RoutineListing out_;
};

}  // namespace

std::string EngineLoopLabel() {
    return std::string(kEnginePrefix) + "_Lazo";
}

RoutineListing WriteEngineCall(const EngineCallRequest& r, const HeaderClock& clock,
                               const RoutineContext& context) {
    if (!EngineCallFits(r.call) || EngineCallCycles(r.call) != r.cycles) {
        throw std::logic_error("the shared loop's call given for " + std::to_string(r.cycles) +
                               " cycles takes " + std::to_string(EngineCallCycles(r.call)));
    }
    Lines out(r.family, context);
    const InstructionCycles& c = r.family.cycles;
    out.Header(HeaderLines(r.cycles, clock, r.notes, out.t()));
    const std::string& lo = r.registers[1];
    const std::string name(r.name);
    out.Op(name, "movlw", CountOperand(r.call.low), c.movlw,
           Filled(out.e().low_count, {std::to_string(r.call.low)}));
    char chain = 'C';
    if (r.call.tier == EngineCall::Tier::Long) {
        chain = 'L';
        out.Op("", "movwf", out.Register(lo), c.movwf, "|");
        out.Op("", "movlw", CountOperand(r.call.high), c.movlw,
               Filled(out.e().high_count, {std::to_string(r.call.high)}));
    }
    out.Op("", r.family.jump, EntryLabel(chain, r.call.steps), c.jump,
           Filled(out.e().into_loop, {std::to_string(r.call.steps)}));
    const int words = out.Words();
    out.FooterHead();
    out.Text(Filled(out.e().runs_engine, {EngineLoopLabel()}));
    out.Text(Filled(out.e().own_words, {std::to_string(words)}));
    out.StackAndCounters(r.counter_notes);
    const std::string watchdog =
        context.clear_watchdog
            ? Filled(out.e().watchdog_on_wrap, {std::to_string(kEngineCosts.wrap)})
            : std::string(out.t().watchdog_nops);
    out.Notes({r.name, true, true, false, false, watchdog});
    out.UsageHead();
    out.Usage(std::string(r.family.call) + " " + name,
              Filled(out.t().usage_comment,
                     {std::to_string(r.cycles), r.family.call, r.family.return_mnemonic}));
    return out.Take();
}

RoutineListing WriteEngine(const EngineRequest& r, const HeaderClock& clock,
                           const RoutineContext& context) {
    Lines out(r.family, context);
    const EngineCosts& e = kEngineCosts;
    const InstructionCycles& c = r.family.cycles;
    const EngineTexts& t = out.e();
    // The rule and the line of the date as every routine's header has them.
    const std::vector<std::string> head = HeaderLines(0, clock, {}, out.t());
    out.Header({head[0], head[1], "; " + std::string(t.engine_title),
                "; " + Filled(t.short_formula, {std::to_string(e.short_entry),
                                                std::to_string(e.pass),
                                                std::to_string(kShortEntries - 1)}),
                "; " + Filled(t.long_formula,
                              {std::to_string(e.long_entry), std::to_string(e.pass),
                               std::to_string(e.wrap), std::to_string(kLongEntries - 1)}),
                "; " + std::string(t.formula_scope), head.back()});
    const std::string& hi = r.registers[0];
    const std::string& lo = r.registers[1];
    for (int step = kShortEntries; step-- > 0;) {
        out.Op(EntryLabel('C', step), "movwf", out.Register(lo), c.movwf, t.short_chain_step.view());
    }
    out.Op("", "movlw", ".1", c.movlw, t.high_is_one.view());
    for (int step = kLongEntries; step-- > 0;) {
        out.Op(EntryLabel('L', step), "movwf", out.Register(hi), c.movwf, t.long_chain_step.view());
    }
    const std::string loop = EngineLoopLabel();
    const std::string next = std::string(kEnginePrefix) + "_Sigue";
    out.Op(loop, "decfsz", out.Decrement(lo), c.decfsz, t.low_down.view());
    out.Op("", r.family.jump, next, c.jump, t.low_not_zero.view());
    out.Op("", out.OneCycle(), "", c.clrwdt,
           (context.clear_watchdog ? t.low_wrapped : t.low_wrapped_nop).view());
    out.Op("", "decfsz", out.Decrement(hi), c.decfsz, t.high_down.view());
    out.Op(next, r.family.jump, loop, c.jump, out.t().loop_back.view());
    out.Return();
    for (const std::string& caller : r.callers) {
        out.Guards(caller);
    }
    out.FooterHead();
    out.Declarations(r.registers);
    out.Text(Filled(t.engine_size, {std::to_string(kEngineWords),
                                    std::to_string(r.registers.size())}));
    out.StackAndCounters(r.counter_notes);
    const std::string watchdog =
        context.clear_watchdog ? Filled(t.watchdog_on_wrap, {std::to_string(e.wrap)})
                               : std::string(out.t().watchdog_nops);
    out.Notes({loop, false, true, false, false, watchdog});
    out.Text("");
    return out.Take();
}

RoutineListing WriteUnitLoop(const UnitLoopRequest& r, const HeaderClock& clock,
                             const RoutineContext& context) {
    Lines out(r.family, context);
    const InstructionCycles& c = r.family.cycles;
    const EngineTexts& t = out.e();
    std::vector<std::string> header = HeaderLines(r.loop.unit, clock, r.notes, out.t());
    header[2] = "; " + Filled(t.unit_title, {std::to_string(r.loop.unit)});
    out.Header(std::move(header));
    const std::string name(r.name);
    const std::string& count = r.registers[0];
    const std::string pad = name + "_R";
    const std::string body = name + "_E";
    out.Op(name, "movwf", out.Register(count), c.movwf, t.store_count.view());
    out.Op("", r.family.jump, body, c.jump, t.skip_first_pad.view());
    out.Label(pad);
    out.Fill(kUnitLoopCosts.skipped, pad);
    const std::int32_t body_cycles = r.loop.unit - kUnitLoopCosts.fixed;
    if (r.loop.body.counts.empty()) {
        out.Label(body);
        out.Fill(body_cycles, body + "_L");
    } else {
        const RoutineRequest loops{r.family, body, r.registers.subspan(1), true,
                                   body_cycles,  r.loop.body, {}};
        out.Append(InPlaceLoops(loops, context));
    }
    out.Op("", "decfsz", out.Decrement(count), c.decfsz, t.count_down.view());
    out.Op("", r.family.jump, pad, c.jump, t.next_unit.view());
    out.Return();
    out.Guards(name);
    const int words = out.Words();
    out.FooterHead();
    out.Declarations(r.registers);
    out.StackAndCounters(r.counter_notes);
    out.Text(Filled(t.unit_contract, {std::to_string(r.loop.unit), r.family.call}));
    out.Text(r.registers.size() == 1
                 ? Filled(t.unit_size_one_register, {std::to_string(words)})
                 : Filled(t.unit_size, {std::to_string(words), std::to_string(r.registers.size())}));
    const bool one_cycle = !r.loop.body.counts.empty() || kUnitLoopCosts.skipped % 2 != 0 ||
                           body_cycles % 2 != 0;
    out.Notes({r.name, true, true, one_cycle && context.clear_watchdog,
               one_cycle && !context.clear_watchdog, {}});
    out.UsageHead();
    out.Usage("movlw .10", t.usage_load.view());
    out.Usage(std::string(r.family.call) + " " + name,
              Filled(t.usage_call,
                     {std::to_string(r.loop.unit), r.family.call, r.family.return_mnemonic}));
    return out.Take();
}

}  // namespace tardimancer::listing
