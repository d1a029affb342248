#include "request/memo_request.h"

#include <string>

#include "listing/code_memo.h"
#include "listing/listing_file.h"
#include "solver/routine_search.h"

namespace tardimancer::request {

bool AnswerInMemo(std::int32_t cycles, const solver::SearchContext& context,
                  const listing::HeaderClock& clock) {
    const auto shape = solver::FindRoutine(cycles, context);
    if (!shape) {
        context.memo.ReplaceText(listing::kRefusal);
        return false;
    }
    const listing::DelayRequest delay{std::string(listing::kDefaultName), cycles, *shape, {}};
    listing::WriteLines(context.memo, listing::ListingText({&delay, 1}, {}, clock));
    return true;
}

}  // namespace tardimancer::request
