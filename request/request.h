#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "listing/header_clock.h"
#include "request/concern.h"
#include "request/echo_text.h"
#include "request/verify_plan.h"

namespace tardimancer::request {

inline constexpr int kExitListing = 0;
inline constexpr int kExitFault = 1;
inline constexpr int kExitBadInput = 2;
inline constexpr int kExitRefused = 3;
inline constexpr int kExitWriteError = 4;
// Out of memory, or a fault of the program's own that escaped its checks.
inline constexpr int kExitUnfinished = 5;

// What a front end writes when memory runs out, needing none to write it.
inline constexpr std::string_view kOutOfMemoryLine = "tardimancer-cli: out of memory\n";

// --verify: a routine took another count, wrote RAM beside its counters, depended on the
// bank or did not return; or the proof could not be made (gputils or gpsim missing, a part
// gpsim does not simulate, a tool that failed).
inline constexpr int kExitVerifyFailed = 6;
inline constexpr int kExitVerifyUnavailable = 7;

// --check-program: the program reaches a counter, calls a routine from an interrupt beside
// one that shares its counters or calls one across a page, or a routine did not prove in
// place; or the check could not be made (gputils or gpsim missing, no file of this program's
// in it, the program did not assemble).
inline constexpr int kExitCheckHazard = 6;
inline constexpr int kExitCheckUnavailable = 7;
// What a front end that runs no tools (the page, the Windows program) answers a
// --check-program request with, beside kExitCheckUnavailable.
inline constexpr std::string_view kCheckWithoutToolsLine =
    "tardimancer-cli: --check-program needs gputils and gpsim, which this build does not run\n";

// What a front end that runs no tools answers a --verify-file request with, beside
// kExitVerifyUnavailable.
inline constexpr std::string_view kVerifyFileWithoutToolsLine =
    "tardimancer-cli: --verify-file needs gputils and gpsim, which this build does not run\n";

// Looks up an environment variable; null when it is not set.
using Environment = std::function<const char*(const char*)>;

// What a request may ask of the front end that runs it: its environment and the user's own
// clock and date and time forms (a header without SOURCE_DATE_EPOCH shows that clock).
struct Host {
    Environment environment;
    std::function<listing::CivilTime()> local_now;
    listing::DateTimeForms forms;
};

// What a front end writes for the request: `output` to standard output (or, with
// `output_file`, in place of that file), then `error` (one line per complaint) to standard
// error, and `status` as the exit status. A refusal or a fault found on the way leaves
// `output` empty, so a result is written whole or not at all. With --verify, `verify` says
// what the front end is to prove of `output` once it is written; with --check-program,
// `check_program` names the program it is to check instead.
struct Result {
    int status = kExitListing;
    std::string output;
    std::string error;
    // --output: set only on success. The front end replaces the file with `output` at once
    // (written beside it, then renamed over it), and on failure leaves it as it was and
    // answers with OutputFileFailureLine and kExitWriteError.
    std::optional<std::string> output_file = std::nullopt;
    std::optional<VerifyPlan> verify = std::nullopt;
    // A refusal or a complaint about one option (or variable): which, when one is.
    std::optional<Concern> concern = std::nullopt;
    // --check-program: the program the front end is to check (the output is then empty).
    std::optional<std::string> check_program = std::nullopt;
    // --verify-file: the file the front end is to read and prove instead.
    std::optional<VerifyFileAsk> verify_file = std::nullopt;
};

// The whole command line of tardimancer-cli, the program name left out. Reads nothing and
// writes nothing but what the host gives and the result holds. Every fault becomes a result;
// only when memory runs so short that even its one line cannot be made does std::bad_alloc
// leave it, and the front end then writes kOutOfMemoryLine and kExitUnfinished itself.
Result Run(std::span<const std::string_view> args, const Host& host);

// The line a front end writes when standard output does not take the result, `reason` being
// the system's words for it (empty when it gave none); the status is then kExitWriteError.
std::string WriteFailureLine(std::string_view reason);

// The line for an --output file that could not be written: the file's name, as the platform
// writes a path, and the system's reason.
std::string OutputFileFailureLine(std::string_view path, std::string_view reason,
                                  PathForm form = PathForm::kPosix);

}  // namespace tardimancer::request
