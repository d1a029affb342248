#include "request/request.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include "listing/listing_file.h"
#include "request/delay_requests.h"
#include "request/echo_text.h"
#include "request/request_options.h"
#include "request/verification.h"
#include "timing/conversions.h"
#include "timing/faults.h"
#include "timing/number_texts.h"

#ifndef TARDIMANCER_VERSION
#define TARDIMANCER_VERSION "unknown"
#endif

namespace tardimancer::request {
namespace {

constexpr std::string_view kProgram = "tardimancer-cli: ";

listing::HeaderClock ClockFor(const Host& host) {
    listing::HeaderClock clock;
    clock.forms = host.forms;
    if (const auto epoch = ParseSourceDateEpoch(host.environment("SOURCE_DATE_EPOCH"))) {
        clock.now = [seconds = *epoch] { return listing::UtcAt(seconds); };
    } else {
        clock.now = host.local_now;
    }
    return clock;
}

Result Written(std::string text, int status) {
    return {status, std::move(text), {}};
}

Result Complaint(std::string line, int status, std::optional<Concern> concern) {
    Result result{status, {}, std::move(line) + "\n"};
    result.concern = std::move(concern);
    return result;
}

// The option (or variable) of the request that a rule of the writer is about.
std::optional<Concern> ConcernOf(const listing::InvalidRequest& e, const DelayRequests& delays,
                                 const Options& options) {
    using listing::RequestPart;
    switch (e.about()) {
        case RequestPart::Count:
        case RequestPart::Name:
            if (e.request()) {
                const DelayOrigin& origin = delays.origins[*e.request()];
                return e.about() == RequestPart::Count ? origin.count : origin.name;
            }
            return e.about() == RequestPart::Name ? std::optional(Concern{"--name"}) : std::nullopt;
        case RequestPart::Registers:
            return Concern{"--registers"};
        case RequestPart::Declaration:
            return Concern{"--declare"};
        case RequestPart::Part:
            return Concern{"--part"};
        case RequestPart::Form:
            return Concern{options.module ? "--module" : "--include"};
    }
    return std::nullopt;
}

// The clock a request named, in Hz: --clock's exact digits, or --mhz's text where it reads
// as a plain decimal number; nothing otherwise.
std::optional<double> ClockHz(const Options& options) {
    if (options.clock) {
        return std::stod(options.clock->significand) * std::pow(10.0, options.clock->exponent);
    }
    if (options.mhz) {
        char* end = nullptr;
        const double mhz = std::strtod(options.mhz->c_str(), &end);
        if (end != options.mhz->c_str() && *end == '\0' && mhz > 0) {
            return mhz * 1e6;
        }
    }
    return std::nullopt;
}

Result Generate(const Options& options, const Host& host) {
    if (options.print == Print::Period) {
        return Written(WindowPeriodText(options) + "\n", kExitListing);
    }
    DelayRequests delays = CountDelays(options);
    if (options.print == Print::Cycles) {
        std::string counts;
        for (const listing::DelayRequest& request : delays.requests) {
            counts += timing::CycleText(request.cycles) + "\n";
        }
        return Written(std::move(counts), kExitListing);
    }
    listing::FileOptions file;
    file.family = options.family;
    file.include_form = options.include;
    file.registers = options.registers;
    file.declaration = options.declaration;
    file.part = options.part;
    file.module = options.module;
    file.clear_watchdog = !options.no_clrwdt;
    file.language = options.language;
    // The notes and guards come only with the options that fit a routine to a program
    // (--part, --module, --no-clrwdt, and the forms that exist only in files, --compact and
    // --delay-w); a command without them gets the text without them.
    file.safety_notes = options.module || options.no_clrwdt || options.part != nullptr ||
                        options.compact || !options.unit_delays.empty();
    try {
        listing::CheckRequests(delays.requests, file);
        const listing::HeaderClock clock = ClockFor(host);
        try {
            FindRoutines(delays, options.any_count, options.compact);
        } catch (const Refused& e) {
            // A lone listing of --cycles or --mhz/--ms answers as the window does, unless its
            // text would go into a file.
            if (!options.include && !options.module && options.delays.empty() && !options.output) {
                Result refusal = Written(std::string(listing::kRefusal), kExitRefused);
                refusal.concern = e.concern();
                return refusal;
            }
            return Complaint(std::string(kProgram) + e.what(), kExitRefused, e.concern());
        }
        Result result = Written(listing::ListingText(delays.requests, file, clock), kExitListing);
        if (options.verify) {
            std::vector<std::string> times_given;
            for (const DelayOrigin& origin : delays.origins) {
                times_given.push_back(origin.time_given);
            }
            result.verify = PlanVerification(delays.requests, times_given, file);
            AddShortTwin(*result.verify, delays.requests, file, clock);
            result.verify->clock_hz = ClockHz(options);
        }
        return result;
    } catch (const listing::InvalidRequest& e) {
        // The writer's rule, made one line whatever names it quotes.
        const std::string rule = EchoText(e.what(), 0);
        throw BadInput(e.request() ? delays.origins[*e.request()].in_messages + ": " + rule : rule,
                       ConcernOf(e, delays, options));
    }
}

// Every fault as its result. A handler that runs out of memory making its message throws
// std::bad_alloc past its siblings, so Run catches that one around this.
Result Answer(std::span<const std::string_view> args, const Host& host) {
    try {
        const Options options = ParseOptions(args);
        switch (options.action) {
            case Action::Help:
                return Written(UsageText(), kExitListing);
            case Action::Version:
                return Written("tardimancer-cli " TARDIMANCER_VERSION "\n", kExitListing);
            case Action::CheckProgram: {
                Result result;
                result.check_program = options.check_program;
                return result;
            }
            case Action::VerifyFile: {
                Result result;
                result.verify_file = VerifyFileAsk{*options.verify_file, {}, {}, options.expect};
                if (options.family_given) {
                    const listing::PartFacts& part =
                        options.part != nullptr
                            ? *options.part
                            : *listing::FindPart(DefaultVerifyPartName(options.family));
                    result.verify_file->part = VerifiedPart(part);
                    if (const listing::PartFacts* stand_in = StandInFor(part)) {
                        result.verify_file->stand_in = VerifiedPart(*stand_in);
                    }
                }
                return result;
            }
            case Action::Generate:
                break;
        }
        Result result = Generate(options, host);
        if (result.status == kExitListing) {
            result.output_file = options.output;
        }
        return result;
    } catch (const BadInput& e) {
        return Complaint(std::string(kProgram) + e.what(), kExitBadInput, e.concern());
    } catch (const timing::Fault& e) {
        // As the window's error box shows it.
        const auto* const road = dynamic_cast<const Concerning*>(&e);
        return Complaint(EchoText(e.what(), 0) + ".", kExitFault,
                         road != nullptr ? road->concern() : std::nullopt);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        return Complaint(std::string(kProgram) + "internal fault: " + EchoText(e.what(), 0),
                         kExitUnfinished, std::nullopt);
    } catch (...) {
        return Complaint(std::string(kProgram) + "internal fault", kExitUnfinished, std::nullopt);
    }
}

}  // namespace

Result Run(std::span<const std::string_view> args, const Host& host) {
    try {
        return Answer(args, host);
    } catch (const std::bad_alloc&) {
        return {kExitUnfinished, {}, std::string(kOutOfMemoryLine), {}};
    }
}

std::string OutputFileFailureLine(std::string_view path, std::string_view reason, PathForm form) {
    return std::string(kProgram) + "cannot write " + QuotedPath(path, form) + ": " +
           EchoWholeText(reason, form) + "\n";
}

std::string WriteFailureLine(std::string_view reason) {
    std::string line = std::string(kProgram) + "cannot write to standard output";
    if (!reason.empty()) {
        line += ": " + std::string(reason);
    }
    return line + "\n";
}

}  // namespace tardimancer::request
