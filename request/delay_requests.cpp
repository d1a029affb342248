#include "request/delay_requests.h"

#include "request/echo_text.h"
#include "solver/engine_search.h"
#include "listing/engine_texts.h"
#include "request/exact_notes.h"
#include "solver/routine_search.h"
#include "timing/conversions.h"
#include "timing/number_texts.h"
#include "timing/real48.h"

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

// Whether a text of the window's fields reads as a number it can store.
bool Stores(std::string_view text) {
    try {
        timing::StoreReal(timing::ReadReal(text));
        return true;
    } catch (const timing::Fault&) {
        return false;
    }
}

// The window's road: the period as the period field shows it, then the cycle count from the
// delay and that text, as the cycle button computes it. A fault is the frequency's when it
// comes from reading it, or from a period of 0 that the delay is divided by; otherwise the
// delay's.
std::int32_t WindowRoadCycles(const Options& options) {
    const std::string period = WindowPeriodText(options);
    try {
        return timing::CalculateCycles(*options.ms, period);
    } catch (const timing::Fault& e) {
        const bool zero_period = timing::StoreReal(timing::ReadReal(period)).IsZero();
        throw RoadFault(e, Concern{zero_period && Stores(*options.ms) ? "--mhz" : "--ms"});
    }
}

// A --delay-w: its unit as a count, refused when the loop cannot take it, with the error of
// a unit that is no whole number of cycles and its worst over the 256 units W can ask for.
listing::DelayRequest UnitRequest(const Options& options, const DelayWord& delay,
                                  const Concern& unit) {
    const std::string what = "--delay-w " + Quoted(delay.text);
    const std::string shortest =
        "the shortest unit is " + std::to_string(listing::kShortestUnit) + "cycles";
    timing::ExactCount count;
    try {
        count = timing::CountCycles(delay.time, options.clock, options.rounding);
    } catch (const timing::ExactTextError& e) {
        if (delay.time.significand == "0") {
            throw BadInput(what + " is a unit of 0; " + shortest, unit);
        }
        throw BadInput(what + " " + e.what(), unit);
    }
    if (count.cycles < listing::kShortestUnit) {
        throw BadInput(what + " comes to " + timing::CycleText(count.cycles) +
                           " cycles a unit, shorter than the loop: " + shortest,
                       unit);
    }
    if (count.cycles > listing::kLongestUnit) {
        throw BadInput(what + " comes to " + timing::CycleText(count.cycles) +
                           " cycles a unit; 256 units must stay within 2147483647 cycles, so a "
                           "unit is at most " +
                           std::to_string(listing::kLongestUnit) + "cycles",
                       unit);
    }
    const listing::ListingTexts& texts = listing::TextsOf(options.language);
    listing::DelayRequest request;
    request.name = *delay.name;
    request.cycles = count.cycles;
    request.notes = ExactNotes(delay.time, options.clock, options.rounding, count, texts);
    constexpr int kMostUnits = 256;
    if (const auto error = timing::RepeatedError(delay.time, options.clock, count.cycles,
                                                 kMostUnits)) {
        request.notes.push_back(listing::Filled(
            listing::EngineTextsOf(options.language).units_error,
            {std::to_string(kMostUnits), (error->exact ? "" : std::string(texts.about)) +
                                             error->digits}));
    }
    return request;
}

}  // namespace

std::string WindowPeriodText(const Options& options) {
    try {
        return timing::PeriodText(timing::CalculatePeriod(*options.mhz));
    } catch (const timing::Fault& e) {
        throw RoadFault(e, Concern{"--mhz"});
    }
}

DelayRequests CountDelays(const Options& options) {
    DelayRequests delays;
    const Concern name{"--name"};
    if (options.cycles) {
        delays.requests.push_back(Request(options, *options.cycles));
        delays.origins.push_back(
            {"--cycles " + std::to_string(*options.cycles), Concern{"--cycles"}, name, ""});
    } else if (options.mhz) {
        const std::int32_t cycles = WindowRoadCycles(options);
        if (cycles < 1 && options.print != Print::Cycles) {
            throw BadInput("the delay comes to " + timing::CycleText(cycles) +
                               " cycles; a listing needs at least 1",
                           Concern{"--ms"});
        }
        delays.requests.push_back(Request(options, cycles));
        delays.origins.push_back({"--mhz " + Quoted(*options.mhz) + " --ms " + Quoted(*options.ms),
                                  Concern{"--ms"}, name,
                                  *options.ms + " ms at " + *options.mhz + " MHz"});
    }
    delays.per_unit.assign(delays.requests.size() + options.delays.size(), false);
    for (std::size_t i = 0; i < options.delays.size(); ++i) {
        const DelayWord& delay = options.delays[i];
        const std::string what = "--delay " + Quoted(delay.text);
        const Concern time{"--delay", i};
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
            delays.origins.push_back(
                {what, time, delay.name ? Concern{"--delay", i, Concern::Part::Name} : name,
                 options.clock && delay.time.unit != "cycles"
                     ? delay.time.number + " " + delay.time.unit + " at " +
                           options.clock->number + " " + options.clock->unit
                     : ""});
        } catch (const timing::ExactTextError& e) {
            throw BadInput(what + " " + e.what(), time);
        }
    }
    for (std::size_t i = 0; i < options.unit_delays.size(); ++i) {
        const DelayWord& delay = options.unit_delays[i];
        const Concern unit{"--delay-w", i};
        delays.requests.push_back(UnitRequest(options, delay, unit));
        delays.origins.push_back(
            {"--delay-w " + Quoted(delay.text), unit, Concern{"--delay-w", i, Concern::Part::Name},
             options.clock && delay.time.unit != "cycles"
                 ? delay.time.number + " " + delay.time.unit + " a unit at " +
                       options.clock->number + " " + options.clock->unit
                 : ""});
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
                throw Refused(delays.origins[i].in_messages +
                                  ": no body of up to three loops takes " +
                                  std::to_string(request.cycles - listing::kUnitLoopCosts.fixed) +
                                  " cycles",
                              delays.origins[i].count);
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
            throw Refused(
                delays.origins[i].in_messages + ": no routine of up to three loops takes " +
                    std::to_string(request.cycles) + " cycles (--any-count adds a fourth loop)",
                delays.origins[i].count);
        }
        request.shape = *shape;
    }
}

}  // namespace tardimancer::request
