#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "listing/listing_file.h"
#include "request/request_options.h"

namespace tardimancer::request {

// The delays a command asks for, each with its count and notes, and what a message calls it.
struct DelayRequests {
    std::vector<listing::DelayRequest> requests;
    std::vector<std::string> names_in_messages;  // "--cycles 2000", "--delay 'Wait=1s'", ...
    // A time as it was given, "1 ms at 4 MHz"; empty for a count of cycles.
    std::vector<std::string> times_given;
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

// Finds the routine of every request. Throws Refused for the first delay that has none.
void FindRoutines(DelayRequests& delays, bool any_count);

}  // namespace tardimancer::request
