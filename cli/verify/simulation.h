#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "cli/verify/gpsim_session.h"
#include "request/verify_plan.h"

namespace tardimancer::verify {

// A loaded program in gpsim, run from address to address in chunks of cycles, each ended by
// a cycle breakpoint: no run can go on past its limit, and the progress line moves between
// chunks. Each chunk's answer must come within a bound of its cycles at the speed gpsim has
// shown so far (ToolFailure otherwise), so a gpsim that stops answering is noticed in seconds.
class Simulation {
  public:
    // After `load`: takes the counter and the program counter where they are, and fills the
    // bytes of `ram` that gpsim has with their pattern values (gpsim's model of some parts
    // lacks RAM the part has; those bytes cannot be watched).
    Simulation(GpsimSession& gpsim, const std::vector<listing::RamRange>& ram);

    std::int64_t Cycles() const { return cycles_; }

    // Runs until the program is about to execute `address` (true) or the cycle counter has
    // reached `limit` or the watchdog has reset the part (false). `progress` hears the
    // counter after every chunk.
    // With `dump`, gpsim's register file where it stopped goes there (as Dump gives it), in
    // the same exchange as the run.
    bool RunTo(std::uint32_t address, std::int64_t limit,
               const std::function<void(std::int64_t)>& progress,
               std::map<std::uint32_t, std::uint8_t>* dump = nullptr);
    // The cycle counter when the watchdog last reset the part, if it has.
    std::optional<std::int64_t> WatchdogReset() const { return watchdog_reset_; }
    // Goes on at `address` (after a routine that did not return); false where gpsim cannot
    // set the program counter of the part.
    bool JumpTo(std::uint32_t address);

    // Sets a register to `value` before the next run.
    void Poke(std::uint32_t address, std::uint8_t value);

    // gpsim's register file as it is now, special registers and RAM: address to byte, the
    // cells gpsim does not show left out.
    std::map<std::uint32_t, std::uint8_t> Dump();
    // The watched bytes that differ from their pattern in `dump` (a byte missing from it
    // counts as written), given their pattern value again.
    std::set<std::uint32_t> TakeWritten(const std::map<std::uint32_t, std::uint8_t>& dump);
    // The same of a dump taken now.
    std::set<std::uint32_t> TakeWritten() { return TakeWritten(Dump()); }

    // The first of `banks` in which gpsim does not show the bytes of `shared` (bank 0
    // addresses, every `bank_size` bytes again) as bank 0 holds them; the shared RAM of some
    // parts is missing from gpsim's model in some banks.
    std::optional<std::uint32_t> BankWithoutShared(const listing::RamRange& shared,
                                                   std::uint32_t bank_size,
                                                   const std::vector<std::uint32_t>& banks);

  private:
    // Sends the commands queued so far (breakpoints to clear, bytes to restore) and these,
    // whose answer must come within `allowed`.
    std::string Send(const std::string& commands,
                     std::chrono::milliseconds allowed = GpsimSession::kAnswerBound);
    void Restore(std::uint32_t address);

    GpsimSession& gpsim_;
    std::vector<std::uint32_t> watched_;
    std::string queued_;
    std::int64_t cycles_ = 0;
    std::uint32_t pc_ = 0;
    std::set<std::int64_t> cycle_breaks_;  // set and not yet reached
    double rate_;
    std::optional<std::int64_t> watchdog_reset_;  // cycles a second, as the last timed run went
};

// The value each byte of RAM holds before a call: never 0 (where every loop counter ends),
// and different from its neighbours'.
std::uint8_t PatternAt(std::uint32_t address);

}  // namespace tardimancer::verify
