#include "request/exact_notes.h"

namespace tardimancer::request {
namespace {

std::string Figure(const timing::Decimal& decimal, const listing::ListingTexts& texts) {
    return (decimal.exact ? "" : std::string(texts.about)) + decimal.digits;
}

listing::Text RoundingWords(timing::Rounding rounding, const listing::ListingTexts& texts) {
    switch (rounding) {
        case timing::Rounding::Up:
            return texts.rounded_up;
        case timing::Rounding::Down:
            return texts.rounded_down;
        case timing::Rounding::Nearest:
            break;
    }
    return texts.rounded_nearest;
}

}  // namespace

std::vector<std::string> ExactNotes(const timing::ExactQuantity& delay,
                                    const std::optional<timing::ExactQuantity>& clock,
                                    timing::Rounding rounding, const timing::ExactCount& count,
                                    const listing::ListingTexts& texts) {
    using listing::Filled;
    std::vector<std::string> notes;
    notes.push_back(Filled(timing::IsCycles(delay) ? texts.requested_count : texts.requested_time,
                           {delay.number + " " + delay.unit}));
    if (clock) {
        notes.push_back(Filled(texts.clock, {clock->number + " " + clock->unit}));
    }
    std::string count_line = Filled(texts.count, {std::to_string(count.cycles)});
    if (count.rounded_from) {
        count_line += Filled(texts.rounded_from, {std::string(RoundingWords(rounding, texts)),
                                                  Figure(*count.rounded_from, texts)});
    }
    notes.push_back(count_line);
    if (count.achieved) {
        notes.push_back(Filled(texts.achieved_time,
                               {Figure(*count.achieved, texts) + " " + count.achieved_unit}));
    }
    notes.push_back(Filled(texts.error, {Figure(count.error_cycles, texts),
                                         Figure(count.error_ppm, texts)}));
    return notes;
}

}  // namespace tardimancer::request
