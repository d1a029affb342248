#include "cli/cli_run.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "cli/cli_options.h"
#include "cli/delay_requests.h"
#include "cli/echo_text.h"
#include "listing/listing_file.h"
#include "solver/compute_code.h"
#include "timing/conversions.h"
#include "timing/faults.h"
#include "timing/number_texts.h"

#ifndef TARDIMANCER_VERSION
#define TARDIMANCER_VERSION "unknown"
#endif

namespace tardimancer::cli {
namespace {

constexpr std::string_view kProgram = "tardimancer-cli: ";

listing::HeaderClock ClockFor(const Environment& env) {
    listing::HeaderClock clock;
    clock.forms = listing::FormsFromLocale();
    if (const auto epoch = ParseSourceDateEpoch(env("SOURCE_DATE_EPOCH"))) {
        clock.now = [seconds = *epoch] { return listing::UtcAt(seconds); };
    } else {
        clock.now = listing::LocalNow;
    }
    return clock;
}

// Writes the whole result; a stream that refuses it (a full disk, a closed output) is
// reported, so that a build script never takes a missing file for a written one.
int Write(std::ostream& out, std::ostream& err, const std::string& text, int status) {
    errno = 0;
    out << text;
    out.flush();
    if (out) {
        return status;
    }
    const int cause = errno;
    err << kProgram << "cannot write to standard output"
        << (cause != 0 ? std::string(": ") + std::strerror(cause) : std::string()) << "\n";
    return kExitWriteError;
}

int Generate(const Options& options, const Environment& env, std::ostream& out, std::ostream& err) {
    if (options.print == Print::Period) {
        return Write(out, err, timing::PeriodText(timing::CalculatePeriod(*options.mhz)) + "\n",
                     kExitListing);
    }
    DelayRequests delays = CountDelays(options);
    if (options.print == Print::Cycles) {
        std::string counts;
        for (const listing::DelayRequest& request : delays.requests) {
            counts += timing::CycleText(request.cycles) + "\n";
        }
        return Write(out, err, counts, kExitListing);
    }
    const listing::FileOptions file{options.family, options.include, options.registers,
                                    options.declaration};
    try {
        listing::CheckRequests(delays.requests, file);
        const listing::HeaderClock clock = ClockFor(env);
        try {
            FindRoutines(delays, options.any_count);
        } catch (const Refused& e) {
            // A lone listing on the old roads answers as the window does.
            if (!options.include && options.delays.empty()) {
                return Write(out, err, solver::kRefusal, kExitRefused);
            }
            err << kProgram << e.what() << "\n";
            return kExitRefused;
        }
        return Write(out, err, listing::ListingText(delays.requests, file, clock), kExitListing);
    } catch (const listing::InvalidRequest& e) {
        // The writer's rule, made one line whatever names it quotes.
        const std::string rule = EchoText(e.what(), 0);
        throw BadInput(e.request() ? delays.names_in_messages[*e.request()] + ": " + rule : rule);
    }
}

}  // namespace

int Run(std::span<const std::string_view> args, const Environment& env, std::ostream& out,
        std::ostream& err) {
    try {
        const Options options = ParseOptions(args);
        switch (options.action) {
            case Action::Help:
                return Write(out, err, UsageText(), kExitListing);
            case Action::Version:
                return Write(out, err, "tardimancer-cli " TARDIMANCER_VERSION "\n", kExitListing);
            case Action::Generate:
                break;
        }
        return Generate(options, env, out, err);
    } catch (const BadInput& e) {
        err << kProgram << e.what() << "\n";
        return kExitBadInput;
    } catch (const timing::Fault& e) {
        // As the window's error box shows it.
        err << EchoText(e.what(), 0) << ".\n";
        return kExitFault;
    }
}

}  // namespace tardimancer::cli
