#include "listing/delay_listing.h"

#include <string>
#include <vector>

#include "listing/listing_file.h"
#include "listing/routine_writer.h"

namespace tardimancer::listing {

void DelayListing::WriteHeaders(bool Header, std::int32_t Cycles) {
    if (Header) {
        const std::vector<std::string> lines = HeaderLines(Cycles, clock_, {});
        memo_.ReplaceText(lines.front() + "\r\n");
        for (std::size_t i = 1; i < lines.size(); ++i) {
            memo_.AppendLine(lines[i]);
        }
        return;
    }
    for (const std::string& line : FooterHeadLines()) {
        memo_.AppendLine(line);
    }
}

void DelayListing::WriteCode(std::int16_t A, std::int16_t B, std::int16_t C,
                             std::int16_t ExtraCycles, std::int32_t Cycles,
                             std::int16_t InnerCycles) {
    RoutineShape shape{{}, InnerCycles, ExtraCycles};
    if (C != 0) {
        shape.counts = {C, B, A};
    } else if (B != 0) {
        shape.counts = {B, A};
    } else if (A != 0) {
        shape.counts = {A};
    }
    static const std::vector<std::string> kRegisters{"Vako0", "Vako1", "Vako2"};
    const RoutineListing listing = WriteRoutine(
        {FactsOf(Family::Midrange), kDefaultName, kRegisters, false, Cycles, shape, {}}, clock_);
    // The first line replaces whatever the memo held (the busy notice, the ticks).
    memo_.ReplaceText(listing.lines.front().text + "\r\n");
    for (std::size_t i = 1; i < listing.lines.size(); ++i) {
        memo_.AppendLine(listing.lines[i].text);
    }
}

}  // namespace tardimancer::listing
