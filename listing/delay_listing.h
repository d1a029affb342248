#pragma once

#include <cstdint>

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

  private:
    CodeMemo& memo_;
    const HeaderClock& clock_;
};

}  // namespace tardimancer::listing
