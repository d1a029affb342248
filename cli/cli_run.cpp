#include "cli/cli_run.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "cli/replace_file.h"

namespace tardimancer::cli {

int Run(std::span<const std::string_view> args, const request::Environment& environment,
        std::ostream& out, std::ostream& err) {
    try {
        const request::Result result =
            request::Run(args, {environment, listing::LocalNow, listing::FormsFromLocale()});
        if (result.output_file) {
            if (const auto failure = ReplaceFile(*result.output_file, result.output)) {
                err << request::OutputFileFailureLine(*result.output_file, *failure);
                return request::kExitWriteError;
            }
        } else if (!result.output.empty()) {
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
        return result.status;
    } catch (const std::bad_alloc&) {
        err << request::kOutOfMemoryLine;
        return request::kExitUnfinished;
    }
}

}  // namespace tardimancer::cli
