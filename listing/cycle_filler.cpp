#include "listing/cycle_filler.h"

#include "listing/columns.h"

namespace tardimancer::listing {

Filler FillerLines(std::int32_t cycles, std::int32_t label_no, const FillerStyle& style) {
    Filler filler;
    filler.last_label = label_no;
    if (cycles <= 0) {
        return filler;
    }
    if (cycles == 1) {
        filler.lines.push_back(Instruction("", style.one_cycle, "", "; 1 ciclo delay"));
        return filler;
    }
    const auto label = [&style](std::int32_t number) {
        return std::string(style.label_prefix) + std::to_string(number);
    };
    const std::int32_t jumps = cycles / 2;
    for (std::int32_t i = 1; i <= jumps; ++i) {
        const std::int32_t n = label_no + i;
        filler.labels.push_back(label(n));
        // The jump and its target share the mnemonic and operand fields.
        filler.lines.push_back(Field(label(n), kLabelWidth) +
                               Commented(std::string(style.jump) + " " + label(n + 1),
                                         "; 2 ciclos delay", kMnemonicWidth + kOperandWidth));
    }
    filler.last_label = label_no + jumps + 1;
    filler.labels.push_back(label(filler.last_label));
    const std::string closing = Field(label(filler.last_label), kLabelWidth);
    filler.lines.push_back(cycles % 2 == 1 ? Instruction(label(filler.last_label), style.one_cycle,
                                                         "", "; 1 ciclo delay")
                                           : closing);
    return filler;
}

}  // namespace tardimancer::listing
