#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/verify/interrupt_watch.h"

namespace tardimancer::verify {

// A tool that does not do what the verifier expects of it: it could not start, it stopped
// answering, it ended early. what() is one line.
class ToolFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One run of a tool: `program` (a full path) with fixed arguments, started directly (no
// shell) in `dir`, in a process group of its own so that Ctrl+C reaches only the verifier,
// which then stops it. Standard output and standard error come back through one pipe;
// standard input is a pipe the verifier writes, or /dev/null. The object kills and reaps the
// process if it is still running when it goes.
class ChildProcess {
  public:
    ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                 const std::filesystem::path& dir, bool takes_input);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Writes all of `text` to the tool's standard input, reading its output meanwhile (a
    // tool that answers a long batch would otherwise fill its pipe and stop reading), and
    // gives that output. Throws ToolFailure when the input is closed or the tool is silent
    // for `patience`, and Interrupted for a signal.
    std::string Write(std::string_view text, const InterruptWatch& watch,
                      std::chrono::milliseconds patience);
    // Waits for output: up to `patience` of silence, interrupted by a signal. Gives what came,
    // or nothing at the end of the output. Throws ToolFailure after the silence and
    // Interrupted for a signal.
    std::optional<std::string> Read(const InterruptWatch& watch,
                                    std::chrono::milliseconds patience);
    // Waits for the end; the exit status, or -1 when a signal ended it.
    int Wait();

  private:
    void Stop();
    // Waits until the output (or, with `writing`, the input) is ready; false for the input.
    bool AwaitOutput(const InterruptWatch& watch, std::chrono::milliseconds patience, bool writing);
    std::optional<std::string> ReadSome();

    std::string name_;
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
};

struct ToolRun {
    int status = -1;  // as ChildProcess::Wait gives it
    std::string output;
};

// Runs a tool that reads nothing to its end (gpasm, gplink) and gives everything it printed.
ToolRun RunToEnd(const std::filesystem::path& program, const std::vector<std::string>& args,
                 const std::filesystem::path& dir, const InterruptWatch& watch);

}  // namespace tardimancer::verify
