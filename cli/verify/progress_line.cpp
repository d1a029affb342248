#include "cli/verify/progress_line.h"

#include <algorithm>
#include <string>

namespace tardimancer::verify {
namespace {

constexpr std::chrono::milliseconds kInterval{250};

}  // namespace

ProgressLine::ProgressLine(std::ostream& out, bool enabled, std::int64_t total_cycles)
    : out_(out),
      enabled_(enabled),
      total_(total_cycles > 0 ? total_cycles : 1),
      started_(std::chrono::steady_clock::now()),
      next_(started_ + kInterval) {}

void ProgressLine::Update(std::int64_t cycles_done) {
    const auto now = std::chrono::steady_clock::now();
    if (!enabled_ || now < next_) {
        return;
    }
    next_ = now + kInterval;
    const std::int64_t percent = std::min<std::int64_t>(100, cycles_done * 100 / total_);
    std::string line =
        "verify: " + std::to_string(percent) + "% of " + std::to_string(total_) + " cycles run";
    // The time left at the pace so far.
    if (cycles_done > 0 && cycles_done < total_) {
        const std::chrono::duration<double> taken = now - started_;
        const double left = taken.count() * static_cast<double>(total_ - cycles_done) /
                            static_cast<double>(cycles_done);
        line += left < 1 ? std::string(", under 1 s left")
                         : ", about " + std::to_string(static_cast<std::int64_t>(left + 0.5)) +
                               " s left";
    }
    out_ << '\r' << line << std::string(shown_ > line.size() ? shown_ - line.size() : 0, ' ')
         << std::flush;
    shown_ = line.size();
}

void ProgressLine::Clear() {
    if (shown_ > 0) {
        out_ << '\r' << std::string(shown_, ' ') << '\r' << std::flush;
        shown_ = 0;
    }
}

}  // namespace tardimancer::verify
