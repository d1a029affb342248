#include "cli/cli_run.h"

#include <new>

#include "cli/host_clock.h"
#include "cli/output_descriptor.h"
#include "cli/replace_file.h"
#include "cli/write_failure.h"

namespace tardimancer::cli {

int Run(std::span<const std::string_view> args, const request::Environment& environment,
        std::ostream& out, std::ostream& err, const Verifier& verify, const Checker& check,
        const FileVerifier& verify_file) {
    try {
        const request::Result result = request::Run(args, {environment, HostNow, HostForms()});
        if (result.check_program) {
            if (!check) {
                err << request::kCheckWithoutToolsLine;
                return request::kExitCheckUnavailable;
            }
            return check(*result.check_program);
        }
        if (result.verify_file) {
            if (!verify_file) {
                err << request::kVerifyFileWithoutToolsLine;
                return request::kExitVerifyUnavailable;
            }
            return verify_file(*result.verify_file);
        }
        const std::optional<int> descriptor =
            result.output_file ? DescriptorNamed(*result.output_file) : std::nullopt;
        if (result.output_file && descriptor != 1) {
            const auto failure = descriptor ? WriteToDescriptor(*descriptor, result.output)
                                            : ReplaceFile(*result.output_file, result.output);
            if (failure) {
                err << request::OutputFileFailureLine(*result.output_file, *failure, kPathForm);
                return request::kExitWriteError;
            }
        } else if (!result.output.empty()) {
            ForgetWriteFailure();
            out << result.output;
            out.flush();
            if (!out) {
                err << request::WriteFailureLine(WriteFailureReason());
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
    } catch (const std::bad_alloc&) {
        err << request::kOutOfMemoryLine;
        return request::kExitUnfinished;
    }
}

}  // namespace tardimancer::cli
