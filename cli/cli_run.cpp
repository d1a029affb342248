#include "cli/cli_run.h"

#include "cli/cli_options.h"
#include "listing/string_memo.h"
#include "solver/compute_code.h"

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
        const listing::HeaderClock clock = ClockFor(env);
        listing::StringMemo memo;
        solver::NoWindowHost host;
        const bool found = solver::ComputeCode(options.cycles, {memo, host}, clock);
        out << memo.Text();
        out.flush();
        return found ? kExitListing : kExitRefused;
    } catch (const BadInput& e) {
        err << "tardimancer-cli: " << e.what() << "\n";
        return kExitBadInput;
    }
}

}  // namespace tardimancer::cli
