#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "listing/engine_call.h"
#include "listing/family.h"
#include "listing/header_clock.h"
#include "listing/routine_writer.h"

namespace tardimancer::listing {

// The first label of the shared loop; its other labels begin with kEnginePrefix too.
inline constexpr std::string_view kEnginePrefix = "VakoM";
std::string EngineLoopLabel();

// The words of the shared loop, as the writer writes it on every family.
inline constexpr int kEngineWords = kShortEntries + 1 + kLongEntries + 5 + 1;

// A delay of a compact file that runs the shared loop: its header block, its label that loads
// the counts and jumps into the loop, and its requirements. `registers` are hi and lo.
struct EngineCallRequest {
    const FamilyFacts& family;
    std::string_view name;
    std::span<const std::string> registers;
    std::int32_t cycles = 0;
    const EngineCall& call;
    std::span<const std::string> notes;
    std::optional<std::span<const std::string>> counter_notes = std::nullopt;
};
RoutineListing WriteEngineCall(const EngineCallRequest& request, const HeaderClock& clock,
                               const RoutineContext& context);

// The shared loop, after every delay that runs it (`callers`, whose placement its guards
// check), with its cost formulas, requirements and guards.
struct EngineRequest {
    const FamilyFacts& family;
    std::span<const std::string> registers;  // hi, lo
    std::span<const std::string> callers;
    std::optional<std::span<const std::string>> counter_notes = std::nullopt;
};
RoutineListing WriteEngine(const EngineRequest& request, const HeaderClock& clock,
                           const RoutineContext& context);

// A routine that waits W times `loop.unit` cycles. `registers`: the count's, then one for each
// loop of the body.
struct UnitLoopRequest {
    const FamilyFacts& family;
    std::string_view name;
    std::span<const std::string> registers;
    const UnitLoop& loop;
    std::span<const std::string> notes;
    std::optional<std::span<const std::string>> counter_notes = std::nullopt;
};
RoutineListing WriteUnitLoop(const UnitLoopRequest& request, const HeaderClock& clock,
                             const RoutineContext& context);

}  // namespace tardimancer::listing
