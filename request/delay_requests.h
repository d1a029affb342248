#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "listing/listing_file.h"
#include "request/bad_input.h"
#include "request/request_options.h"

namespace tardimancer::request {

// Where one delay came from: what a message calls it, and the words that gave its count and
// its name.
struct DelayOrigin {
    std::string in_messages;  // "--cycles 2000", "--delay 'Wait=1s'", ...
    Concern count;            // --cycles, --ms or the --delay's time
    Concern name;             // --name, or the NAME of a --delay NAME=TIME
    std::string time_given;   // "1 ms at 4 MHz" where a time was asked for, else empty
};

// The delays a command asks for, each with its count and notes, and where it came from.
struct DelayRequests {
    std::vector<listing::DelayRequest> requests;
    std::vector<DelayOrigin> origins;
    std::vector<bool> per_unit;  // a --delay-w: its count is the unit's
};

// The period the window shows for --mhz. Throws RoadFault.
std::string WindowPeriodText(const Options& options);

// Works the counts out by the road the options took: the count as given, the window's
// period-and-cycles road (which may raise RoadFault), or the exact road. Throws BadInput for a
// count outside 1..2147483647.
DelayRequests CountDelays(const Options& options);

// A count that no routine within reach takes; the message names the delay, the concern is the
// word that gave its count.
class Refused : public std::runtime_error, public Concerning {
  public:
    Refused(const std::string& message, Concern count)
        : std::runtime_error(message), Concerning(std::move(count)) {}
};

// Finds the routine of every request: with `compact`, the call of the shared loop where it
// reaches. Throws Refused for the first delay that has none.
void FindRoutines(DelayRequests& delays, bool any_count, bool compact);

}  // namespace tardimancer::request
