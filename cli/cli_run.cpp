#include "cli/cli_run.h"

#include "cli/cli_options.h"
#include "listing/string_memo.h"
#include "solver/compute_code.h"
#include "timing/conversions.h"
#include "timing/faults.h"
#include "timing/number_texts.h"

#ifndef TARDIMANCER_VERSION
#define TARDIMANCER_VERSION "unknown"
#endif

namespace tardimancer::cli {
namespace {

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

}  // namespace

int Run(std::span<const std::string_view> args, const Environment& env, std::ostream& out,
        std::ostream& err) {
    try {
        const Options options = ParseOptions(args);
        if (options.action == Action::Help) {
            out << UsageText();
            return kExitListing;
        }
        if (options.action == Action::Version) {
            out << "tardimancer-cli " << TARDIMANCER_VERSION << "\n";
            return kExitListing;
        }
        // The window's road: the period as the period field shows it, then the cycle count
        // from the delay and that text, as the cycle button computes it.
        std::int32_t cycles = 0;
        if (options.cycles) {
            cycles = *options.cycles;
        } else {
            const std::string period = timing::PeriodText(timing::CalculatePeriod(*options.mhz));
            if (options.print == Print::Period) {
                out << period << "\n";
                return kExitListing;
            }
            cycles = timing::CalculateCycles(*options.ms, period);
            if (options.print == Print::Cycles) {
                out << timing::CycleText(cycles) << "\n";
                return kExitListing;
            }
            if (cycles < 1) {
                throw BadInput("the delay comes to " + timing::CycleText(cycles) +
                               " cycles; a listing needs at least 1");
            }
        }
        const listing::HeaderClock clock = ClockFor(env);
        listing::StringMemo memo;
        solver::NoWindowHost host;
        const bool found = solver::ComputeCode(cycles, {memo, host}, clock);
        out << memo.Text();
        out.flush();
        return found ? kExitListing : kExitRefused;
    } catch (const BadInput& e) {
        err << "tardimancer-cli: " << e.what() << "\n";
        return kExitBadInput;
    } catch (const timing::Fault& e) {
        // As the window's error box shows it.
        err << e.what() << ".\n";
        return kExitFault;
    }
}

}  // namespace tardimancer::cli
