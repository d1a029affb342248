#pragma once

#include <ostream>
#include <string_view>

#include "request/request.h"

namespace tardimancer::check {

// Checks the user's absolute program `program` against the files of this program's it
// includes: assembles it with the gputils found on PATH in a private scratch folder (the
// program's folder as include path, nothing written beside it), reads the result back with
// gpvc and gpdasm, writes one line per finding to `out` ("FILE:LINE: ...") and proves each
// routine where it stands in gpsim. Gives request::kExitListing when nothing was found,
// kExitCheckHazard when something was, kExitCheckUnavailable (one line on `err`) when the
// check could not be made, kExitBadInput when the program cannot be read. On SIGINT, SIGTERM
// or SIGHUP it stops its tools, removes the scratch folder and raises the signal again.
int CheckProgram(std::string_view program, const request::Environment& environment,
                 std::ostream& out, std::ostream& err);

}  // namespace tardimancer::check
