#include "request/verification.h"

#include <algorithm>
#include <stdexcept>

#include "listing/counter_placement.h"

namespace tardimancer::request {
namespace {

const listing::PartFacts& PartFor(const listing::FileOptions& options) {
    if (options.part != nullptr) {
        return *options.part;
    }
    return *listing::FindPart(DefaultVerifyPartName(options.family));
}

constexpr int kVerifiedUnitCounts[] = {1, 2, 3, 255, 0};

std::uint32_t CodeReach(const listing::PartFacts& facts) {
    switch (facts.family) {
        case listing::Family::Pic18:
            return facts.program_words * 2;
        case listing::Family::Baseline:
            // The reset vector is the last word of program memory (the oscillator's
            // calibration on parts that have one), from which the program counter wraps to 0.
            return std::min(facts.page_words, facts.program_words - 1);
        case listing::Family::Midrange:
        case listing::Family::Enhanced:
        case listing::Family::Count:
            break;
    }
    return std::min(facts.page_words, facts.program_words);
}

}  // namespace

VerifyPart VerifiedPart(const listing::PartFacts& facts) {
    // The table holds gpasm's processor name, "p16f877a"; `list p=` and the header take the
    // part's number.
    std::string_view gpasm_name = facts.gpasm_name;
    gpasm_name.remove_prefix(gpasm_name.starts_with("p") ? 1 : 0);
    return {std::string(gpasm_name),
            std::string(facts.name),
            facts.family,
            std::vector<listing::RamRange>(facts.gpr.begin(), facts.gpr.end()),
            facts.banks,
            facts.bank_size,
            facts.shared,
            CodeReach(facts)};
}

const listing::PartFacts* StandInFor(const listing::PartFacts& facts) {
    if (facts.gpsim_simulates) {
        return nullptr;
    }
    const auto same_ram = [&facts](const listing::PartFacts& other) {
        return std::equal(facts.gpr.begin(), facts.gpr.end(), other.gpr.begin(), other.gpr.end());
    };
    for (const listing::PartFacts& other : listing::AllParts()) {
        if (other.gpsim_simulates && other.family == facts.family && same_ram(other) &&
            other.shared == facts.shared && other.access == facts.access &&
            other.bank_size == facts.bank_size && other.banks == facts.banks &&
            other.page_words == facts.page_words && other.program_words >= facts.program_words) {
            return &other;
        }
    }
    return nullptr;
}

std::string_view DefaultVerifyPartName(listing::Family family) {
    switch (family) {
        case listing::Family::Midrange:
            // gpsim 0.31 has no PIC16F84A; the PIC16F84's RAM is the same.
            return "PIC16F84";
        case listing::Family::Enhanced:
            return "PIC16F1823";
        case listing::Family::Baseline:
            return "PIC10F200";
        case listing::Family::Pic18:
            return "PIC18F452";
        case listing::Family::Count:
            break;
    }
    return "";
}

VerifyPlan PlanVerification(std::span<const listing::DelayRequest> delays,
                            std::span<const std::string> times_given,
                            const listing::FileOptions& options) {
    VerifyPlan plan;
    plan.part = VerifiedPart(PartFor(options));
    if (const listing::PartFacts* stand_in = StandInFor(PartFor(options))) {
        plan.stand_in = VerifiedPart(*stand_in);
    }
    plan.form = options.module         ? VerifyForm::Module
                : options.include_form ? VerifyForm::Include
                                       : VerifyForm::Listing;
    for (std::size_t i = 0; i < delays.size(); ++i) {
        const listing::DelayRequest& delay = delays[i];
        const std::string time_given = i < times_given.size() ? times_given[i] : "";
        if (delay.per_unit) {
            // The edges of W and the first steps: every unit the same, 0 as 256.
            for (const int w : kVerifiedUnitCounts) {
                plan.routines.push_back(
                    {delay.name, delay.cycles * (w == 0 ? 256 : w), false, w, time_given});
            }
            continue;
        }
        // The listing writes a delay without loops as straight-line code, not a routine.
        plan.routines.push_back({delay.name, delay.cycles,
                                 plan.form == VerifyForm::Listing && delay.shape.counts.empty(),
                                 std::nullopt, time_given});
    }
    plan.clears_watchdog = options.clear_watchdog;
    plan.counters = listing::FileRegisters(delays, options);
    if (plan.counters.empty()) {
        return plan;
    }
    const listing::CounterPlace place = listing::PlaceCounters(options, plan.counters.size());
    const bool text_declares = plan.form != VerifyForm::Listing &&
                               options.declaration.kind == listing::Declaration::Kind::Cblock;
    if (!text_declares) {
        plan.declare_counters_at = place.first;
    }
    plan.caller_bank = place.bank;
    return plan;
}

void AddShortTwin(VerifyPlan& plan, std::span<const listing::DelayRequest> delays,
                  const listing::FileOptions& options, const listing::HeaderClock& clock) {
    // About half a second of gpsim: below it the calls from every bank cost less than a
    // second build.
    constexpr std::int64_t kLongBeyondTheFirstBank = 50'000'000;
    if (plan.part.banks <= 1 || plan.caller_bank) {
        return;
    }
    std::int64_t beyond = 0;
    for (const VerifyRoutine& routine : plan.routines) {
        beyond += routine.in_place ? 0 : std::int64_t{routine.cycles} * (plan.part.banks - 1);
    }
    if (beyond <= kLongBeyondTheFirstBank) {
        return;
    }
    std::vector<listing::DelayRequest> cut(delays.begin(), delays.end());
    ShortTwin twin;
    for (listing::DelayRequest& delay : cut) {
        // The twin's counts stand one for one beside the plan's routines, where a W-count
        // routine stands once for each W it is proved with; its own loop keeps its counts.
        if (delay.per_unit) {
            for (const int w : kVerifiedUnitCounts) {
                twin.cycles.push_back(delay.cycles * (w == 0 ? 256 : w));
            }
            continue;
        }
        if (!delay.shape.counts.empty()) {
            for (std::int32_t& count : delay.shape.counts) {
                count = std::min(count, 2);
            }
            const std::optional<std::int32_t> cycles = listing::LoopRoutineCycles(delay.shape);
            if (!cycles) {
                return;
            }
            delay.cycles = *cycles;
        }
        twin.cycles.push_back(delay.cycles);
    }
    if (twin.cycles.size() != plan.routines.size()) {
        return;
    }
    // A shape the writer takes only at its full counts has no twin: the banks are then
    // proved at full length, which is slow but sound.
    try {
        twin.text = listing::ListingText(cut, options, clock);
    } catch (const std::logic_error&) {
        return;
    }
    plan.short_twin = std::move(twin);
}

}  // namespace tardimancer::request
