#pragma once

#include <stdexcept>
#include <string_view>

#include "request/verify_plan.h"

namespace tardimancer::verify_file {

// A file that cannot be proved as it stands: not one this program wrote, or a routine whose
// count neither it nor --expect gives.
class Unprovable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What --verify proves of `text`, a plain listing, include file or module this program wrote
// (in either language), read from the file alone: its form, its routines by their entry
// labels and usage lines (a W-count routine with each W --verify proves; a listing's code
// blocks with the counts their headers describe, straight-line code in place), their counters
// as the code counts them down, whether it leaves the watchdog to its user, and where the test
// program declares the counters the file leaves to its user. The part is `ask`'s, or else the
// family's default of the family its instructions show (PIC18's access operands, baseline's
// retlw; mid-range otherwise). `ask`'s expectations set the counts of the routines they
// name. Throws Unprovable.
request::VerifyPlan PlanOfFile(std::string_view text, const request::VerifyFileAsk& ask);

}  // namespace tardimancer::verify_file
