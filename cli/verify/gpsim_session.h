#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "cli/verify/child_process.h"
#include "cli/verify/interrupt_watch.h"

namespace tardimancer::verify {

// gpsim in its command-line mode, fed commands through a pipe, one batch at a time: each
// batch ends with an echo of a mark of the session's own, and its answer is everything gpsim
// printed before the mark. Every `run` the verifier sends stops at a cycle breakpoint, so an
// answer always comes; one that does not come within its bound is a hung gpsim (ToolFailure).
class GpsimSession {
  public:
    // What gpsim may take to introduce itself on starting (it does in a tenth of a second).
    static constexpr std::chrono::milliseconds kBannerBound{2000};
    // What a batch without a run may take.
    static constexpr std::chrono::milliseconds kAnswerBound{5000};

    // Starts gpsim in `dir`. Throws ToolFailure when it does not print its banner, with a
    // version in it, within kBannerBound.
    GpsimSession(const std::filesystem::path& gpsim, const std::filesystem::path& dir,
                 const InterruptWatch& watch);
    GpsimSession(const GpsimSession&) = delete;
    GpsimSession& operator=(const GpsimSession&) = delete;

    // What gpsim printed on starting (its version among it).
    const std::string& Banner() const { return banner_; }
    // Sends `commands` (lines ended by '\n') and gives their output, which must come within
    // `allowed`. Throws ToolFailure and Interrupted.
    std::string Command(std::string_view commands,
                        std::chrono::milliseconds allowed = kAnswerBound);

  private:
    std::string ReadToMark(const std::string& mark, const Deadline& deadline);

    const InterruptWatch& watch_;
    ChildProcess process_;
    std::string pending_;  // what came after the last mark
    std::string banner_;
    unsigned marks_ = 0;
};

}  // namespace tardimancer::verify
