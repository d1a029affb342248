#pragma once

#include <cstdint>

#include "listing/header_clock.h"

// The window makes its own search context (it links the solver); the request library's other
// users need not see the solver.
namespace tardimancer::solver {
struct SearchContext;
}

namespace tardimancer::request {

// A count answered in a memo as the window answers it once the count has passed its checks:
// the three-loop search with its progress shown in the memo (solver::FindRoutine), then the
// listing as tardimancer-cli --cycles writes it, replacing the memo's text line by line, or
// the refusal as the memo's whole text. True when a listing was written.
bool AnswerInMemo(std::int32_t cycles, const solver::SearchContext& context,
                  const listing::HeaderClock& clock);

}  // namespace tardimancer::request
