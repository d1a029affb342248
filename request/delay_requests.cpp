#include "request/delay_requests.h"

#include "request/echo_text.h"
#include "request/exact_notes.h"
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

}  // namespace

DelayRequests CountDelays(const Options& options) {
    DelayRequests delays;
    if (options.cycles) {
        delays.requests.push_back(Request(options, *options.cycles));
        delays.names_in_messages.push_back("--cycles " + std::to_string(*options.cycles));
        delays.times_given.emplace_back();
    } else if (options.mhz) {
        const std::int32_t cycles = WindowRoadCycles(options);
        if (cycles < 1 && options.print != Print::Cycles) {
            throw BadInput("the delay comes to " + timing::CycleText(cycles) +
                           " cycles; a listing needs at least 1");
        }
        delays.requests.push_back(Request(options, cycles));
        delays.names_in_messages.push_back("--mhz " + Quoted(*options.mhz) + " --ms " +
                                           Quoted(*options.ms));
        delays.times_given.push_back(*options.ms + " ms at " + *options.mhz + " MHz");
    }
    for (const DelayWord& delay : options.delays) {
        const std::string what = "--delay " + Quoted(delay.text);
        try {
            const timing::ExactCount count =
                timing::CountCycles(delay.time, options.clock, options.rounding);
            listing::DelayRequest request = Request(options, count.cycles);
            if (delay.name) {
                request.name = *delay.name;
            }
            request.notes = ExactNotes(delay.time, options.clock, options.rounding, count,
                                       listing::TextsOf(options.language));
            delays.requests.push_back(std::move(request));
            delays.names_in_messages.push_back(what);
            delays.times_given.push_back(options.clock && delay.time.unit != "cycles"
                                             ? delay.time.number + " " + delay.time.unit + " at " +
                                                   options.clock->number + " " + options.clock->unit
                                             : "");
        } catch (const timing::ExactTextError& e) {
            throw BadInput(what + " " + e.what());
        }
    }
    return delays;
}

void FindRoutines(DelayRequests& delays, bool any_count) {
    for (std::size_t i = 0; i < delays.requests.size(); ++i) {
        listing::DelayRequest& request = delays.requests[i];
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
