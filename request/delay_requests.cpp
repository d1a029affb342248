#include "request/delay_requests.h"

#include "request/echo_text.h"
#include "solver/engine_search.h"
#include "solver/routine_search.h"
#include "timing/conversions.h"
#include "timing/number_texts.h"

namespace tardimancer::request {
namespace {

listing::DelayRequest Request(const Options& options, std::int32_t cycles) {
    listing::DelayRequest request;
    if (options.name) {
        request.name = *options.name;
    }
    request.cycles = cycles;
    return request;
}

// The window's road: the period as the period field shows it, then the cycle count from the
// delay and that text, as the cycle button computes it.
std::int32_t WindowRoadCycles(const Options& options) {
    const std::string period = timing::PeriodText(timing::CalculatePeriod(*options.mhz));
    return timing::CalculateCycles(*options.ms, period);
}

// A --delay-w: its unit as a count, refused when the loop cannot take it, with the error of
// a unit that is no whole number of cycles and its worst over the 256 units W can ask for.
listing::DelayRequest UnitRequest(const Options& options, const DelayWord& delay) {
    const std::string what = "--delay-w " + Quoted(delay.text);
    timing::ExactCount count;
    try {
        count = timing::CountCycles(delay.time, options.clock, options.rounding);
    } catch (const timing::ExactTextError& e) {
        if (delay.time.significand == "0") {
            throw BadInput(what + " is a unit of 0; the shortest unit is " +
                           std::to_string(listing::kShortestUnit) + "cycles");
        }
        throw BadInput(what + " " + e.what());
    }
    if (count.cycles < listing::kShortestUnit) {
        throw BadInput(what + " comes to " + timing::CycleText(count.cycles) +
                       " cycles a unit, shorter than the loop: the shortest unit is " +
                       std::to_string(listing::kShortestUnit) + "cycles");
    }
    if (count.cycles > listing::kLongestUnit) {
        throw BadInput(what + " comes to " + timing::CycleText(count.cycles) +
                       " cycles a unit; 256 units must stay within 2147483647 cycles, so a unit "
                       "is at most " + std::to_string(listing::kLongestUnit) + "cycles");
    }
    listing::DelayRequest request;
    request.name = *delay.name;
    request.cycles = count.cycles;
    request.notes = count.notes;
    if (const auto note = timing::RepeatedErrorNote(delay.time, options.clock, count.cycles, 256)) {
        request.notes.push_back(*note);
    }
    return request;
}

}  // namespace

DelayRequests CountDelays(const Options& options) {
    DelayRequests delays;
    if (options.cycles) {
        delays.requests.push_back(Request(options, *options.cycles));
        delays.names_in_messages.push_back("--cycles " + std::to_string(*options.cycles));
    } else if (options.mhz) {
        const std::int32_t cycles = WindowRoadCycles(options);
        if (cycles < 1 && options.print != Print::Cycles) {
            throw BadInput("the delay comes to " + timing::CycleText(cycles) +
                           " cycles; a listing needs at least 1");
        }
        delays.requests.push_back(Request(options, cycles));
        delays.names_in_messages.push_back("--mhz " + Quoted(*options.mhz) + " --ms " +
                                           Quoted(*options.ms));
    }
    delays.per_unit.assign(delays.requests.size() + options.delays.size(), false);
    for (const DelayWord& delay : options.delays) {
        const std::string what = "--delay " + Quoted(delay.text);
        try {
            const timing::ExactCount count =
                timing::CountCycles(delay.time, options.clock, options.rounding);
            listing::DelayRequest request = Request(options, count.cycles);
            if (delay.name) {
                request.name = *delay.name;
            }
            request.notes = count.notes;
            delays.requests.push_back(std::move(request));
            delays.names_in_messages.push_back(what);
        } catch (const timing::ExactTextError& e) {
            throw BadInput(what + " " + e.what());
        }
    }
    for (const DelayWord& delay : options.unit_delays) {
        delays.requests.push_back(UnitRequest(options, delay));
        delays.names_in_messages.push_back("--delay-w " + Quoted(delay.text));
        delays.per_unit.push_back(true);
    }
    return delays;
}

void FindRoutines(DelayRequests& delays, bool any_count, bool compact) {
    for (std::size_t i = 0; i < delays.requests.size(); ++i) {
        listing::DelayRequest& request = delays.requests[i];
        if (delays.per_unit[i]) {
            // CountDelays has held the unit to the loop's reach, where the search always finds
            // a body.
            const auto loop = solver::FindUnitLoop(request.cycles);
            if (!loop) {
                throw Refused(delays.names_in_messages[i] + ": no body of up to three loops takes " +
                              std::to_string(request.cycles - listing::kUnitLoopCosts.fixed) +
                              " cycles");
            }
            request.per_unit = *loop;
            continue;
        }
        if (compact) {
            if (const auto call = solver::FindEngineCall(request.cycles)) {
                request.engine = *call;
                continue;
            }
        }
        const auto shape = solver::FindRoutine(request.cycles, any_count);
        if (!shape) {
            throw Refused(delays.names_in_messages[i] + ": no routine of up to three loops takes " +
                          std::to_string(request.cycles) +
                          " cycles (--any-count adds a fourth loop)");
        }
        request.shape = *shape;
    }
}

}  // namespace tardimancer::request
