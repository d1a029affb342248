#include "listing/cycle_filler.h"

#include "listing/columns.h"

namespace tardimancer::listing {
namespace {

// The filler burns what its jumps leave with clrwdt (or nop, which costs the same): that needs
// a one-cycle instruction, and a jump of two leaves at most one of them to the closing line.
consteval bool FillerCostsHold() {
    for (const InstructionCycles& c : kInstructionCycles) {
        if (c.clrwdt != 1 || c.nop != c.clrwdt || c.jump != 2) {
            return false;
        }
    }
    return true;
}
static_assert(FillerCostsHold(), "the filler's lines take a 1-cycle clrwdt and a 2-cycle jump");

}  // namespace

Filler FillerLines(std::int32_t cycles, std::int32_t label_no, const FillerStyle& style) {
    const InstructionCycles& cost = style.cycles;
    const std::string one_cycle_comment =
        "; " + std::to_string(cost.clrwdt) + " " + std::string(style.one_cycle_words);
    Filler filler;
    filler.last_label = label_no;
    if (cycles <= 0) {
        return filler;
    }
    if (cycles < cost.jump) {
        filler.lines.push_back(Instruction("", style.one_cycle, "", one_cycle_comment));
        return filler;
    }
    const auto label = [&style](std::int32_t number) {
        return std::string(style.label_prefix) + std::to_string(number);
    };
    const std::int32_t jumps = cycles / cost.jump;
    for (std::int32_t i = 1; i <= jumps; ++i) {
        const std::int32_t n = label_no + i;
        filler.labels.push_back(label(n));
        // The jump and its target share the mnemonic and operand fields.
        filler.lines.push_back(Field(label(n), kLabelWidth) +
                               Commented(std::string(style.jump) + " " + label(n + 1),
                                         "; " + std::to_string(cost.jump) + " " +
                                             std::string(style.cycles_words),
                                         kMnemonicWidth + kOperandWidth));
    }
    filler.last_label = label_no + jumps + 1;
    filler.labels.push_back(label(filler.last_label));
    const std::string closing = Field(label(filler.last_label), kLabelWidth);
    filler.lines.push_back(cycles % cost.jump != 0
                               ? Instruction(label(filler.last_label), style.one_cycle, "",
                                             one_cycle_comment)
                               : closing);
    return filler;
}

}  // namespace tardimancer::listing
