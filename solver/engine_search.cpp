#include "solver/engine_search.h"

#include <algorithm>

#include "solver/routine_search.h"

namespace tardimancer::solver {
namespace {

using listing::EngineCall;

// The low count and the steps for `rest` cycles of pass * low + steps, the fewest steps.
std::optional<EngineCall> Split(EngineCall::Tier tier, std::int64_t rest, int high) {
    const int pass = listing::kEngineCosts.pass;
    const auto low = static_cast<int>(std::min<std::int64_t>(256, rest / pass));
    const EngineCall call{tier, static_cast<int>(rest - std::int64_t{pass} * low), low, high};
    if (!EngineCallFits(call)) {
        return std::nullopt;
    }
    return call;
}

}  // namespace

std::optional<EngineCall> FindEngineCall(std::int32_t cycles) {
    const listing::EngineCosts& e = listing::kEngineCosts;
    if (cycles >= listing::kShortTierFirst && cycles <= listing::kShortTierLast) {
        return Split(EngineCall::Tier::Short, cycles - e.short_entry, 1);
    }
    if (cycles < listing::kLongTierFirst || cycles > listing::kLongTierLast) {
        return std::nullopt;
    }
    // The most turns of hi that leave at least one pass of lo.
    const std::int64_t rest = cycles - e.long_entry;
    const std::int64_t turns = (rest - e.pass) / e.wrap;
    return Split(EngineCall::Tier::Long, rest - turns * e.wrap, static_cast<int>(turns) + 1);
}

std::optional<listing::UnitLoop> FindUnitLoop(std::int32_t unit) {
    if (unit < listing::kShortestUnit || unit > listing::kLongestUnit) {
        return std::nullopt;
    }
    const std::int32_t body = unit - listing::kUnitLoopCosts.fixed;
    // Written in place, loops take what they take as a routine less its call and return.
    const std::int32_t as_routine = body + listing::kRoutineCosts.call_and_return;
    auto shape = FindRoutine(as_routine, false);
    if (!shape) {
        return std::nullopt;
    }
    if (shape->counts.empty()) {
        shape->extra_cycles = body;
    }
    return listing::UnitLoop{unit, *shape};
}

}  // namespace tardimancer::solver
