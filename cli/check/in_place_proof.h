#pragma once

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "cli/check/findings.h"
#include "cli/check/tool_texts.h"
#include "cli/verify/interrupt_watch.h"
#include "listing/part_table.h"

namespace tardimancer::check {

struct InPlaceProof {
    std::size_t failed = 0;  // routines that took another count, wrote beside their counters
                             // or did not return
    std::string why_not;     // why the proof could not be made, when it could not
};

// Each routine run in gpsim (`gpsim_program`, in `dir`, which holds program.cod) where the
// program holds it: entered at its label with its page selected and the bank of its counters
// (bank 0 where they lie in no one bank alone), run to its return, the call's and the
// return's cycles added, all RAM watched. One line per routine to `out`.
InPlaceProof ProveInPlace(const std::filesystem::path& gpsim_program,
                          const std::filesystem::path& dir, const verify::InterruptWatch& watch,
                          const listing::PartFacts& part, const std::vector<Decoded>& program,
                          const std::vector<PlacedRoutine>& routines,
                          const std::vector<std::string>& places, std::ostream& out);

}  // namespace tardimancer::check
