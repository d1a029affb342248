#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>

namespace tardimancer::verify {

// The share of the cycles run so far and the time left at the pace so far, on one line of a
// terminal that each update rewrites: at most four updates a second, the first after a quarter of a
// second (a short proof shows none), and the line wiped before anything else is written and when it
// goes (Ctrl+C too). Disabled, it writes nothing.
class ProgressLine {
  public:
    ProgressLine(std::ostream& out, bool enabled, std::int64_t total_cycles);
    ~ProgressLine() { Clear(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void Update(std::int64_t cycles_done);
    // Wipes the line, if one is shown, so that a verdict can take its place.
    void Clear();

  private:
    std::ostream& out_;
    const bool enabled_;
    const std::int64_t total_;
    const std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point next_;
    std::size_t shown_ = 0;  // the length of the line on the terminal
};

}  // namespace tardimancer::verify
