#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "listing/listing_file.h"
#include "tests/proof/pic_sim.h"

namespace tardimancer::proof {

// The request for `cycles` with the shape the solver finds (with any_count as asked); a count
// the solver refuses gets no loops, so the proof of it fails visibly.
listing::DelayRequest Solved(std::string name, std::int32_t cycles, bool any_count = false);

// The whole text the writer gives, with a fixed header date.
std::string FileText(std::span<const listing::DelayRequest> delays,
                     const listing::FileOptions& options);

// A source that includes `include_text` as "delay.inc" behind its code, as a user's firmware
// does, and times `call name` (or `rcall` on pic18).
Program CallFromInclude(const std::string& include_text, const std::string& name, const Part& part,
                        listing::Family family);

// What the command line writes for `args`, its header dated at SOURCE_DATE_EPOCH 0; a request
// that fails is a failure of the test.
std::string CommandOutput(const std::vector<std::string_view>& args);

// The part of each family the proof runs on.
Part PartOf(listing::Family family);

}  // namespace tardimancer::proof
