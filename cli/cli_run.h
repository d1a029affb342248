#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "request/request.h"

namespace tardimancer::cli {

// Runs the request with the user's clock and LC_TIME forms and writes its result to the
// streams, or with --output to its file (cli/replace_file.h). A result `out` or the file
// does not take is reported on `err` with the system's reason, so that a build script never
// takes a missing file for a written one.
int Run(std::span<const std::string_view> args, const request::Environment& environment,
        std::ostream& out, std::ostream& err);

}  // namespace tardimancer::cli
