#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/verify/kept_state.h"
#include "request/verify_plan.h"

namespace tardimancer::verify {

// What one call of a routine did in gpsim.
struct CallOutcome {
    std::uint32_t bank = 0;
    std::optional<std::int64_t> cycles;  // none: it had not returned when stopped at `limit`
    std::int64_t limit = 0;
    std::set<std::uint32_t> written;   // the general-purpose RAM whose bytes it changed
    std::vector<StateChange> changed;  // the caller's state it did not keep
    // Where it did not return because the watchdog reset the part: the cycles into the call.
    std::optional<std::int64_t> watchdog_reset;
};

// Where the verdicts are found: the part's name and the simulator's version.
struct Bench {
    std::string_view part;  // "PIC16F84"
    std::string_view gpsim_version;
    std::uint32_t banks = 1;
    std::optional<std::uint32_t> caller_bank;  // the only bank the routines are called from
};

struct Verdict {
    bool passed = false;
    std::string line;  // without its line end
};

// The routine passes when every call returned after exactly its count, wrote nothing but the
// counters' bytes, and wrote the same bytes from every bank. The line says what was seen:
//   verify: Wait1ms took 1000 cycles on PIC16F877A (gpsim 0.31): exact; RAM written:
//   0x70-0x71, the same from all 4 banks
//
// With `twin` (the calls of the same routine with its loops cut to at most 2 passes, from
// every bank, while `calls` holds the text's own from one), the banks are judged by the twin:
// the same cycles from each, and the same bytes and kept state as the text's own call.
Verdict JudgeRoutine(const request::VerifyRoutine& routine, std::span<const CallOutcome> calls,
                     const std::set<std::uint32_t>& counters, const Bench& bench,
                     std::span<const CallOutcome> twin = {});

// The verdict of a routine of a file that is to clear no watchdog, told where its code holds
// clrwdt: "; clrwdt: none", or the addresses, and then it fails.
Verdict WithoutClrwdt(Verdict verdict, const std::set<std::uint32_t>& clrwdt);

// "0x20-0x22, 0x30", or "none".
std::string AddressRanges(const std::set<std::uint32_t>& addresses);

}  // namespace tardimancer::verify
