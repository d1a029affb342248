#pragma once

#include <cstdint>
#include <optional>

#include "listing/engine_call.h"

namespace tardimancer::solver {

// The call of the shared loop that takes exactly `cycles`: the short tier where it reaches
// (its label is two words), else the long one; nothing outside kLongTierFirst..kLongTierLast.
std::optional<listing::EngineCall> FindEngineCall(std::int32_t cycles);

// The routine of a W count whose every unit takes `unit` cycles: the body found by the
// three-loop search; nothing below listing::kShortestUnit or where that search refuses.
std::optional<listing::UnitLoop> FindUnitLoop(std::int32_t unit);

}  // namespace tardimancer::solver
