#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/verify/interrupt_watch.h"

namespace tardimancer::verify {

// A tool that does not do what the verifier expects of it: it could not start, it stopped
// answering, it ended early. what() is one line.
class ToolFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// How long a wait for a tool may last: until `at`, which is `allowed` after the wait began
// (the message says the latter). Every wait has one, so a tool that hangs or talks without
// end is noticed.
struct Deadline {
    std::chrono::steady_clock::time_point at;
    std::chrono::milliseconds allowed;

    static Deadline After(std::chrono::milliseconds allowed) {
        return {std::chrono::steady_clock::now() + allowed, allowed};
    }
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
    // gives that output. Throws ToolFailure when the input is closed or the deadline passes,
    // and Interrupted for a signal.
    std::string Write(std::string_view text, const InterruptWatch& watch, const Deadline& deadline);
    // Waits for output until the deadline, interrupted by a signal. Gives what came, or nothing
    // at the end of the output. Throws ToolFailure when the deadline passes and Interrupted
    // for a signal.
    std::optional<std::string> Read(const InterruptWatch& watch, const Deadline& deadline);
    // The tool's file name, for messages.
    const std::string& Name() const { return name_; }
    // Waits for the end; the exit status, or -1 when a signal ended it.
    int Wait();

  private:
    void Stop();
    // Waits until the output (or, with `writing`, the input) is ready; false for the input.
    bool AwaitOutput(const InterruptWatch& watch, const Deadline& deadline, bool writing);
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
// Throws ToolFailure when it runs past a minute or prints more than any of them would.
ToolRun RunToEnd(const std::filesystem::path& program, const std::vector<std::string>& args,
                 const std::filesystem::path& dir, const InterruptWatch& watch);

}  // namespace tardimancer::verify
