#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "listing/code_memo.h"
#include "listing/header_clock.h"

namespace tardimancer::listing {

// Writes the assembly listing of the delay routine into a memo, one line at a time.
class DelayListing {
  public:
    DelayListing(CodeMemo& memo, const HeaderClock& clock) : memo_(memo), clock_(clock) {}

    // The whole listing for the constants the solver found. The shape follows from the counts
    // alone: C not 0 three loops, else B not 0 two, else A not 0 one, else straight-line code
    // for `Cycles` itself.
    void WriteCode(std::int16_t A, std::int16_t B, std::int16_t C, std::int16_t ExtraCycles,
                   std::int32_t Cycles, std::int16_t InnerCycles);

    // true: the header block, replacing whatever the memo held. false: the footer head.
    void WriteHeaders(bool Header, std::int32_t Cycles);

    // One nested loop of the routine: its pass count, the letter its comments carry ("(A)",
    // empty for a lone loop) and the label at its head.
    struct Loop {
        std::int16_t count;
        std::string_view tag;
        std::string_view head;
    };

  private:
    void WriteRoutine(std::span<const Loop> outermost_first, std::int16_t ExtraCycles,
                      std::int16_t InnerCycles, std::int32_t Cycles);
    void WriteStraightLine(std::int32_t Cycles);

    CodeMemo& memo_;
    const HeaderClock& clock_;
};

}  // namespace tardimancer::listing
