#include "listing/engine_writer.h"

#include <sstream>

#include "listing/columns.h"
#include "listing/cycle_filler.h"
#include "listing/engine_texts.h"
#include "listing/page_guard.h"
#include "listing/safety_notes.h"

namespace tardimancer::listing {
namespace {

namespace text = engine_text;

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
        : family_(family), context_(context) {}

    void Code(std::string line) { out_.lines.push_back({true, std::move(line)}); }
    void Text(std::string line) { out_.lines.push_back({false, std::move(line)}); }
    std::string Define(std::string label) {
        out_.labels.push_back(label);
        return label;
    }
    void Op(std::string label, std::string_view mnemonic, std::string_view operand,
            std::string_view comment) {
        Code(Instruction(label.empty() ? label : Define(std::move(label)), mnemonic, operand,
                         Cost(comment)));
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
        Filler filler = FillerLines(cycles, 0, {prefix, family_.jump, OneCycle(), family_.cycles});
        for (std::string& line : filler.lines) {
            Code(std::move(line));
        }
        for (std::string& label : filler.labels) {
            out_.labels.push_back(std::move(label));
        }
    }
    void Return() {
        Op("", family_.return_mnemonic, family_.return_operand,
           std::to_string(family_.cycles.ret) + "+" + std::to_string(family_.cycles.call) + " " +
               text::Done());
    }
    void Guards(std::string_view name) {
        if (context_.placement == Placement::Included) {
            for (std::string& line : PageGuardLines(FamilyOf(family_), name)) {
                Code(std::move(line));
            }
        }
    }
    void Header(std::vector<std::string> lines) {
        for (std::string& line : lines) {
            Text(std::move(line));
        }
    }
    // "- 1 nivel Stack" and where the counters are, as every routine states them.
    void StackAndCounters(const std::optional<std::span<const std::string>>& counter_notes) {
        Text("- 1 nivel Stack");
        if (counter_notes) {
            for (const std::string& note : *counter_notes) {
                Text(note);
            }
        } else if (!family_.ram_note.empty()) {
            Text(std::string(family_.ram_note));
        }
        for (const std::string_view note : family_.notes) {
            Text(std::string(note));
        }
    }
    void Declarations(std::span<const std::string> registers) {
        for (std::size_t i = 0; i < registers.size(); ++i) {
            Text("- Declaracion " + std::string(i == 1 ? "oe " : "de ") + registers[i] +
                 " (registro)");
        }
    }
    void Notes(const RoutineTraits& traits) {
        for (std::string& note : SafetyNotes(FamilyOf(family_), context_.placement, traits)) {
            Text(std::move(note));
        }
    }
    void UsageHead() {
        Text("");
        Text("Ejemplo de uso");
        Text("--------------");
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
    RoutineListing out_;
};

std::string DescriptionLine(std::string_view description) {
    return "; Descripcion: " + std::string(description);
}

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
    out.Header(HeaderLines(r.cycles, clock, r.notes));
    const std::string& lo = r.registers[1];
    const std::string name(r.name);
    out.Op(name, "movlw", CountOperand(r.call.low), text::LowCount(r.call.low));
    char chain = 'C';
    if (r.call.tier == EngineCall::Tier::Long) {
        chain = 'L';
        out.Op("", "movwf", out.Register(lo), text::StoreLow());
        out.Op("", "movlw", CountOperand(r.call.high), text::HighCount(r.call.high));
    }
    out.Op("", r.family.jump, EntryLabel(chain, r.call.steps), text::IntoLoop(r.call.steps));
    const int words = out.Words();
    for (const std::string& line : FooterHeadLines()) {
        out.Text(line);
    }
    out.Text(text::RunsEngine(EngineLoopLabel()));
    out.Text(text::CallWords(words));
    out.StackAndCounters(r.counter_notes);
    const std::string watchdog =
        context.clear_watchdog ? text::WatchdogOnWrap(kEngineCosts.wrap) : text::WatchdogNops();
    out.Notes({r.name, true, true, false, false, watchdog});
    out.UsageHead();
    out.Usage(std::string(r.family.call) + " " + name,
              "; Delay " + std::to_string(r.cycles) + " ciclos (incluyen  " +
                  std::string(r.family.call) + "+" + std::string(r.family.return_mnemonic) + ")");
    return out.Take();
}

RoutineListing WriteEngine(const EngineRequest& r, const HeaderClock& clock,
                           const RoutineContext& context) {
    Lines out(r.family, context);
    const EngineCosts& e = kEngineCosts;
    // The rule and the line of the date as every routine's header has them.
    const std::vector<std::string> head = HeaderLines(0, clock, {});
    out.Header({head[0], head[1], "; " + text::EngineTitle(),
                "; " + text::ShortFormula(e.short_entry, e.pass, kShortEntries - 1),
                "; " + text::LongFormula(e.long_entry, e.pass, e.wrap, kLongEntries - 1),
                "; " + text::FormulaScope(), head.back()});
    const std::string& hi = r.registers[0];
    const std::string& lo = r.registers[1];
    for (int step = kShortEntries; step-- > 0;) {
        out.Op(EntryLabel('C', step), "movwf", out.Register(lo), text::ShortChainStep());
    }
    out.Op("", "movlw", ".1", text::HighIsOne());
    for (int step = kLongEntries; step-- > 0;) {
        out.Op(EntryLabel('L', step), "movwf", out.Register(hi), text::LongChainStep());
    }
    const std::string loop = EngineLoopLabel();
    const std::string next = std::string(kEnginePrefix) + "_Sigue";
    out.Op(loop, "decfsz", out.Decrement(lo), text::LowDown());
    out.Op("", r.family.jump, next, text::LowNotZero());
    out.Op("", out.OneCycle(), "", context.clear_watchdog ? text::LowWrapped() : "1 nop");
    out.Op("", "decfsz", out.Decrement(hi), text::HighDown());
    out.Op(next, r.family.jump, loop, text::BackToLoop());
    out.Return();
    for (const std::string& caller : r.callers) {
        out.Guards(caller);
    }
    for (const std::string& line : FooterHeadLines()) {
        out.Text(line);
    }
    out.Declarations(r.registers);
    out.Text(text::EngineSize(kEngineWords, static_cast<int>(r.registers.size())));
    out.StackAndCounters(r.counter_notes);
    const std::string watchdog =
        context.clear_watchdog ? text::WatchdogOnWrap(e.wrap) : text::WatchdogNops();
    out.Notes({loop, false, true, false, false, watchdog});
    out.Text("");
    return out.Take();
}

RoutineListing WriteUnitLoop(const UnitLoopRequest& r, const HeaderClock& clock,
                             const RoutineContext& context) {
    Lines out(r.family, context);
    std::vector<std::string> header = HeaderLines(r.loop.unit, clock, r.notes);
    header[2] = DescriptionLine(text::UnitTitle(r.loop.unit));
    out.Header(std::move(header));
    const std::string name(r.name);
    const std::string& count = r.registers[0];
    const std::string pad = name + "_R";
    const std::string body = name + "_E";
    out.Op(name, "movwf", out.Register(count), text::StoreCount());
    out.Op("", r.family.jump, body, text::SkipFirstPad());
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
    out.Op("", "decfsz", out.Decrement(count), text::CountDown());
    out.Op("", r.family.jump, pad, text::NextUnit());
    out.Return();
    out.Guards(name);
    const int words = out.Words();
    for (const std::string& line : FooterHeadLines()) {
        out.Text(line);
    }
    out.Declarations(r.registers);
    out.StackAndCounters(r.counter_notes);
    out.Text(text::UnitContract(r.loop.unit, r.family.call));
    out.Text(text::UnitSize(words, static_cast<int>(r.registers.size())));
    const bool one_cycle = !r.loop.body.counts.empty() || kUnitLoopCosts.skipped % 2 != 0 ||
                           body_cycles % 2 != 0;
    out.Notes({r.name, true, true, one_cycle && context.clear_watchdog,
               one_cycle && !context.clear_watchdog, {}});
    out.UsageHead();
    out.Usage("movlw .10", text::UsageLoad());
    out.Usage(std::string(r.family.call) + " " + name,
              text::UsageCall(r.loop.unit, r.family.call, r.family.return_mnemonic));
    return out.Take();
}

}  // namespace tardimancer::listing
