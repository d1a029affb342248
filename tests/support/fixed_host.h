#pragma once

#include <string_view>

#include "request/request.h"

namespace tardimancer::testing {

// A front end's host whose header instant is fixed (SOURCE_DATE_EPOCH 920815509, in UTC) and
// whose environment holds nothing else, so a request writes the same text on every run.
inline request::Host FixedEpochHost() {
    return {[](const char* name) -> const char* {
                return std::string_view(name) == "SOURCE_DATE_EPOCH" ? "920815509" : nullptr;
            },
            [] { return listing::CivilTime{}; },
            {}};
}

}  // namespace tardimancer::testing
