#include "listing/cycle_filler.h"

#include <string>

#include "listing/fixed.h"

namespace tardimancer::listing {
namespace {

std::string LabelField(int number) {
    return "VakoL" + Fixed(std::to_string(number));
}

}  // namespace

std::int16_t AddTotCycles(CodeMemo& memo, std::int16_t FillCycles, std::int16_t LabelNo) {
    if (FillCycles <= 0) {
        return LabelNo;
    }
    if (FillCycles == 1) {
        memo.AppendLine("        clrwdt              ; 1 ciclo delay");
        return LabelNo;
    }
    const int jumps = FillCycles / 2;
    for (int i = 1; i <= jumps; ++i) {
        const int n = LabelNo + i;
        memo.AppendLine(LabelField(n) + "goto " + LabelField(n + 1) + "       ; 2 ciclos delay");
    }
    const int last = LabelNo + jumps + 1;
    if (FillCycles % 2 == 1) {
        memo.AppendLine(LabelField(last) + "clrwdt              ; 1 ciclo delay");
    } else {
        memo.AppendLine(LabelField(last));
    }
    return static_cast<std::int16_t>(last);
}

}  // namespace tardimancer::listing
