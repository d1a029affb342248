#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "request/request_options.h"
#include "listing/listing_file.h"

namespace tardimancer::request {

// The delays a command asks for, each with its count and notes, and what a message calls it.
struct DelayRequests {
    std::vector<listing::DelayRequest> requests;
    std::vector<std::string> names_in_messages;  // "--cycles 2000", "--delay 'Wait=1s'", ...
    std::vector<bool> per_unit;                  // a --delay-w: its count is the unit's
};

// Works the counts out by the road the options took: the count as given, the window's
// period-and-cycles road (which may raise timing::Fault), or the exact road. Throws BadInput
// for a count outside 1..2147483647.
DelayRequests CountDelays(const Options& options);

// A count that no routine within reach takes; the message names the delay.
class Refused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Finds the routine of every request: with `compact`, the call of the shared loop where it
// reaches. Throws Refused for the first delay that has none.
void FindRoutines(DelayRequests& delays, bool any_count, bool compact);

}  // namespace tardimancer::request
