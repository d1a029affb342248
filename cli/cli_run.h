#pragma once

#include <functional>
#include <ostream>
#include <span>
#include <string_view>

#include "request/request.h"

namespace tardimancer::cli {

// Proves a written text as the plan says, writing its verdicts; gives the exit status.
using Verifier = std::function<int(const request::VerifyPlan& plan, std::string_view text)>;

// Checks the user's program that --check-program names, writing its report; gives the exit
// status.
using Checker = std::function<int(std::string_view program)>;

// Proves the file --verify-file names, writing its verdicts; gives the exit status.
using FileVerifier = std::function<int(const request::VerifyFileAsk& ask)>;

// Runs the request with the user's clock and LC_TIME forms and writes its result to the
// streams, or with --output to its file (cli/replace_file.h) or the descriptor it names
// (cli/output_descriptor.h: standard output's is the `out` stream). A result `out` or the file
// does not take is reported on `err` with the system's reason, so that a build script never
// takes a missing file for a written one. A written result that asks for --verify is then
// handed to `verify`, whose status stands unless it is 0; without a verifier it is not proved.
// A --check-program request is handed to `check`; without a checker it answers with one line
// and kExitCheckUnavailable; a --verify-file request to `verify_file`, likewise (with
// kExitVerifyUnavailable).
int Run(std::span<const std::string_view> args, const request::Environment& environment,
        std::ostream& out, std::ostream& err, const Verifier& verify = {},
        const Checker& check = {}, const FileVerifier& verify_file = {});

}  // namespace tardimancer::cli
