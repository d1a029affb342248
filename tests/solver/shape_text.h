#pragma once

#include <optional>
#include <sstream>
#include <string>

#include "listing/routine_shape.h"

namespace tardimancer::solver::testing {

// A shape as a complaint names it: "counts 7 73 254 inner 4 extra 3", or "none".
inline std::string Describe(const std::optional<listing::RoutineShape>& s) {
    if (!s) {
        return "none";
    }
    std::ostringstream out;
    out << "counts";
    for (const auto c : s->counts) {
        out << ' ' << c;
    }
    out << " inner " << s->inner_cycles << " extra " << s->extra_cycles;
    return out.str();
}

}  // namespace tardimancer::solver::testing
