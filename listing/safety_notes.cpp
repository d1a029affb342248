#include "listing/safety_notes.h"

#include "listing/family.h"
#include "listing/texts.h"

namespace tardimancer::listing {
namespace {

void PageNotes(Family family, Placement placement, const RoutineTraits& routine,
               const ListingTexts& texts, std::vector<std::string>& notes) {
    const std::uint32_t words = FactsOf(family).page_words;
    if (words == 0) {
        return;
    }
    if (placement == Placement::Linked) {
        // gputils' linker scripts give every page a CODEPAGE of its own, and gplink never
        // splits a section between two of them.
        notes.emplace_back(texts.page_linked);
    } else {
        notes.push_back(Filled(texts.page_rule, {std::to_string(words)}));
    }
    if (placement == Placement::Included) {
        notes.emplace_back(family == Family::Baseline ? texts.page_guarded_baseline
                                                      : texts.page_guarded);
    }
    if (routine.called) {
        notes.push_back(Filled(texts.page_call, {routine.name}));
    }
}

void WatchdogNote(const RoutineTraits& routine, const ListingTexts& texts,
                  std::vector<std::string>& notes) {
    if (!routine.watchdog_note.empty()) {
        notes.emplace_back(routine.watchdog_note);
    } else if (routine.clears_watchdog) {
        notes.emplace_back(routine.loops ? texts.watchdog_cleared_each_pass
                                         : texts.watchdog_cleared);
    } else if (routine.watchdog_nops) {
        notes.emplace_back(texts.watchdog_nops);
    } else {
        notes.emplace_back(texts.watchdog_untouched);
    }
}

}  // namespace

std::vector<std::string> SafetyNotes(Family family, Placement placement,
                                     const RoutineTraits& routine, const ListingTexts& texts) {
    if (placement == Placement::Unstated) {
        return {};
    }
    std::vector<std::string> notes;
    PageNotes(family, placement, routine, texts, notes);
    WatchdogNote(routine, texts, notes);
    notes.emplace_back(texts.interrupt_lengthens);
    if (routine.loops) {
        notes.emplace_back(texts.interrupt_shares);
    }
    return notes;
}

}  // namespace tardimancer::listing
