#pragma once

#include <ostream>

#include "request/request.h"

namespace tardimancer::verify_file {

// --verify-file: reads the file `ask` names and proves it as --verify proves a written text
// (verify::Verify), its verdict lines on `err`. A file that cannot be read or planned is one
// line and request::kExitVerifyUnavailable.
int VerifyFile(const request::VerifyFileAsk& ask, const request::Environment& environment,
               std::ostream& err, bool progress);

}  // namespace tardimancer::verify_file
