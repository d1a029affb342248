#pragma once

#include <ostream>
#include <string_view>

#include "request/request.h"
#include "request/verify_plan.h"

namespace tardimancer::verify {

// Proves `text`, the file a request wrote, as `plan` says: builds a test program around it in
// a private scratch folder, assembles it with the gputils found on PATH and runs every call
// in gpsim, then writes one verdict line per routine to `err` (with `progress`, the share of
// the cycles run on a line of its own while it works: for a terminal). Gives
// request::kExitListing when every routine passed, kExitVerifyFailed when one did not (or
// the text did not assemble), kExitVerifyUnavailable when a tool or the part's simulation is
// missing or a tool failed. On SIGINT, SIGTERM or SIGHUP it stops gpsim, removes the scratch
// folder and raises the signal again.
int Verify(const request::VerifyPlan& plan, std::string_view text,
           const request::Environment& environment, std::ostream& err, bool progress);

}  // namespace tardimancer::verify
