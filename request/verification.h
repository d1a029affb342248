#pragma once

#include <span>
#include <string_view>

#include "listing/family.h"
#include "listing/listing_file.h"
#include "listing/part_table.h"
#include "request/verify_plan.h"

namespace tardimancer::request {

// The part each family's file is proved on when the request names none: one that gpsim 0.31
// simulates and on which the family's default counters are sound whatever bank is selected.
std::string_view DefaultVerifyPartName(listing::Family family);

// A row of the part table as the verifier needs it.
VerifyPart VerifiedPart(const listing::PartFacts& facts);

// A part that gpsim 0.31 simulates and on which a routine runs as on `facts` (same family,
// RAM map, shared RAM, banks and pages, at least its program memory), for a part it does not
// simulate (PIC16F84 for PIC16F84A); nothing when `facts` is simulated or none fits.
const listing::PartFacts* StandInFor(const listing::PartFacts& facts);

// What --verify proves of the file that `delays` and `options` wrote: every delay's routine
// (or straight-line code) with its count, on the part of the options or else the family's
// default part. `times_given` holds, for each delay, the time it was asked as ("1 ms at 4
// MHz"), empty for a count; its verdicts name it.
VerifyPlan PlanVerification(std::span<const listing::DelayRequest> delays,
                            std::span<const std::string> times_given,
                            const listing::FileOptions& options);

// Gives `plan` a short twin where calling its routines from every bank at full length would
// take long (above some 50 million cycles beyond the first bank's): the file of `delays` and
// `options` again, each loop cut to at most 2 passes.
void AddShortTwin(VerifyPlan& plan, std::span<const listing::DelayRequest> delays,
                  const listing::FileOptions& options, const listing::HeaderClock& clock);

}  // namespace tardimancer::request
