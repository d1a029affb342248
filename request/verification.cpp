#include "request/verification.h"

#include <array>

namespace tardimancer::request {
namespace {

// From the parts' data sheets, each held to gpsim's register map by the verifier's tests.
// PIC16F84: 68 bytes at 0x0C, which bank 1 mirrors. PIC16F1823: 80 bytes in bank 0 and 16
// of common RAM (0x70, every bank's last 16), 32 in bank 1; BSR selects one of 32 banks.
// PIC10F200: 16 bytes, no banks. PIC18F452: 1536 bytes, banks 0 to 5 of the 16 BSR selects.
const std::array<VerifyPart, 4> kDefaultParts{{
    {"16f84", "PIC16F84", listing::Family::Midrange, {{0x0C, 0x4F}}, 2},
    {"16f1823", "PIC16F1823", listing::Family::Enhanced, {{0x20, 0x7F}, {0xA0, 0xBF}}, 32},
    {"10f200", "PIC10F200", listing::Family::Baseline, {{0x10, 0x1F}}, 1},
    {"18f452", "PIC18F452", listing::Family::Pic18, {{0x000, 0x5FF}}, 16},
}};

const VerifyPart& DefaultPart(listing::Family family) {
    for (const VerifyPart& part : kDefaultParts) {
        if (part.family == family) {
            return part;
        }
    }
    return kDefaultParts.front();
}

}  // namespace

std::string_view DefaultVerifyPartName(listing::Family family) {
    return DefaultPart(family).display_name;
}

VerifyPlan PlanVerification(std::span<const listing::DelayRequest> delays,
                            const listing::FileOptions& options) {
    VerifyPlan plan;
    plan.part = DefaultPart(options.family);
    plan.form = options.include_form ? VerifyForm::Include : VerifyForm::Listing;
    for (const listing::DelayRequest& delay : delays) {
        // The listing writes a delay without loops as straight-line code, not a routine.
        plan.routines.push_back(
            {delay.name, delay.cycles, !options.include_form && delay.shape.counts.empty()});
    }
    plan.counters = listing::FileRegisters(delays, options);
    const bool text_declares =
        options.include_form && options.declaration.kind == listing::Declaration::Kind::Cblock;
    if (!text_declares && !plan.counters.empty()) {
        plan.declare_counters_at = listing::FactsOf(options.family).default_cblock;
    }
    return plan;
}

}  // namespace tardimancer::request
