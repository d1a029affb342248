#include "solver/search_context.h"

namespace tardimancer::solver {

void AddTick(listing::CodeMemo& memo) {
    memo.AppendLine("x");
}

}  // namespace tardimancer::solver
