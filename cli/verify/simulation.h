#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "cli/verify/gpsim_session.h"
#include "request/verify_plan.h"

namespace tardimancer::verify {

// A loaded program in gpsim, run from address to address in chunks of cycles, each ended by
// a cycle breakpoint: no run can go on past its limit, and the progress line moves between
// chunks.
class Simulation {
  public:
    // After `load`: takes the counter and the program counter where they are.
    explicit Simulation(GpsimSession& gpsim);

    std::int64_t Cycles() const { return cycles_; }

    // Runs until the program is about to execute `address` (true) or the cycle counter has
    // reached `limit` (false). `progress` hears the counter after every chunk.
    bool RunTo(std::uint32_t address, std::int64_t limit,
               const std::function<void(std::int64_t)>& progress);
    // Goes on at `address` (after a routine that did not return).
    void JumpTo(std::uint32_t address);

    // Every byte of `ram` given its pattern value (sent with the next exchange).
    void Fill(const std::vector<request::RamRange>& ram);
    // The bytes of `ram` that differ from their pattern, given their pattern value again.
    // Throws ToolFailure for a byte gpsim does not have.
    std::set<std::uint32_t> TakeWritten(const std::vector<request::RamRange>& ram);

  private:
    // Sends the commands queued so far (breakpoints to clear, bytes to restore) and these.
    std::string Send(const std::string& commands);

    GpsimSession& gpsim_;
    std::string queued_;
    std::int64_t cycles_ = 0;
    std::uint32_t pc_ = 0;
    std::set<std::int64_t> cycle_breaks_;  // set and not yet reached
};

// The value each byte of RAM holds before a call: never 0 (where every loop counter ends),
// and different from its neighbours'.
std::uint8_t PatternAt(std::uint32_t address);

}  // namespace tardimancer::verify
