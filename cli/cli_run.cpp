#include "cli/cli_run.h"

#include <cerrno>
#include <cstring>

namespace tardimancer::cli {

int Run(std::span<const std::string_view> args, const request::Environment& environment,
        std::ostream& out, std::ostream& err, const Verifier& verify) {
    const request::Result result =
        request::Run(args, {environment, listing::LocalNow, listing::FormsFromLocale()});
    if (!result.output.empty()) {
        errno = 0;
        out << result.output;
        out.flush();
        if (!out) {
            const int cause = errno;
            err << request::WriteFailureLine(cause != 0 ? std::strerror(cause) : "");
            return request::kExitWriteError;
        }
    }
    err << result.error;
    if (result.verify && verify) {
        err.flush();
        const int verified = verify(*result.verify, result.output);
        return verified != request::kExitListing ? verified : result.status;
    }
    return result.status;
}

}  // namespace tardimancer::cli
