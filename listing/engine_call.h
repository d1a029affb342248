#pragma once

#include <cstdint>
#include <optional>

#include "listing/cycle_model.h"
#include "listing/routine_shape.h"

namespace tardimancer::listing {

// A delay of a compact file that runs the shared loop: its label loads the counts and jumps
// into one of the loop's entry chains, `steps` movwf above the shortest entry.
//   Short: W = low, then the short chain (steps 0 to kShortEntries - 1), hi = 1.
//   Long:  lo = low, W = high, then the long chain (steps 0 to kLongEntries - 1).
// low and high are passes from 1 to 256 (256 loaded as 0).
struct EngineCall {
    enum class Tier { Short, Long };
    Tier tier = Tier::Short;
    int steps = 0;
    int low = 1;
    int high = 1;

    friend bool operator==(const EngineCall&, const EngineCall&) = default;
};

// The cycles of the call, from the call to the return, by the equations of EngineCosts.
constexpr std::int64_t EngineCallCycles(const EngineCall& call) {
    const EngineCosts& e = kEngineCosts;
    const std::int64_t loop = std::int64_t{e.pass} * call.low +
                              std::int64_t{e.wrap} * (call.high - 1) + e.step * call.steps;
    return (call.tier == EngineCall::Tier::Short ? e.short_entry : e.long_entry) + loop;
}

// Whether the parts lie in their ranges (short calls have high 1).
constexpr bool EngineCallFits(const EngineCall& call) {
    const bool short_tier = call.tier == EngineCall::Tier::Short;
    const int entries = short_tier ? kShortEntries : kLongEntries;
    return call.steps >= 0 && call.steps < entries && call.low >= 1 && call.low <= 256 &&
           call.high >= 1 && call.high <= (short_tier ? 1 : 256);
}

// The reach of each tier.
inline constexpr std::int64_t kShortTierFirst = EngineCallCycles({EngineCall::Tier::Short, 0, 1, 1});
inline constexpr std::int64_t kShortTierLast =
    EngineCallCycles({EngineCall::Tier::Short, kShortEntries - 1, 256, 1});
inline constexpr std::int64_t kLongTierFirst = EngineCallCycles({EngineCall::Tier::Long, 0, 1, 1});
inline constexpr std::int64_t kLongTierLast =
    EngineCallCycles({EngineCall::Tier::Long, kLongEntries - 1, 256, 256});

// A routine of a W count: `unit` cycles for each unit of W, the body of every pass being the
// loops of `body` written in place (their counters after the count's own), which take
// unit - kUnitLoopCosts.fixed cycles; a body without loops is that many cycles of filler.
struct UnitLoop {
    std::int32_t unit = 0;
    RoutineShape body;

    friend bool operator==(const UnitLoop&, const UnitLoop&) = default;
};

// The shortest unit: a body of no cycles.
inline constexpr std::int32_t kShortestUnit = kUnitLoopCosts.fixed;
// 256 units must stay a count of at most 2147483647.
inline constexpr std::int32_t kLongestUnit = 2147483647 / 256;

}  // namespace tardimancer::listing
