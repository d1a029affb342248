#pragma once

#include "listing/family_id.h"

namespace tardimancer::listing {

// What each instruction a delay routine uses costs, in instruction cycles, on each family:
// the one source of the solver's equations, of the cost comments of the listing and of the
// tests' interpreter. Measured with gpasm 1.4 and gpsim, and held to them by the proof tests.
struct InstructionCycles {
    int movlw = 0;
    int movwf = 0;
    int clrwdt = 0;
    int nop = 0;
    int decfsz = 0;           // the count does not reach 0: no skip
    int decfsz_skip = 0;      // it reaches 0 and skips a one-word instruction
    int decfsz_skip_two = 0;  // ... a two-word one: goto on pic18 (no other family has any)
    int jump = 0;             // the family's jump: goto, or bra on pic18
    int call = 0;             // call, or rcall on pic18
    int ret = 0;              // return, or retlw on baseline
};

// A skipping decfsz over pic18's two-word goto takes 3, one more than a loop exit may cost:
// that is why pic18 routines jump with the one-word bra.
inline constexpr auto kInstructionCycles = FamilyTable<InstructionCycles>({
    {Family::Midrange, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2}},
    {Family::Enhanced, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2}},
    {Family::Baseline, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2}},
    {Family::Pic18, {1, 1, 1, 1, 1, 2, 3, 2, 2, 2}},
});

constexpr const InstructionCycles& CyclesOf(Family family) {
    return kInstructionCycles[static_cast<std::size_t>(family)];
}

// The parts of a routine's equation (listing/routine_shape.h), from the instructions' costs.
// The last pass of a loop skips its jump, which saves `exit_saving` against the other passes.
struct RoutineCosts {
    int exit_saving = 0;
    int shortest_inner_pass = 0;  // clrwdt, decfsz and jump, no filler
    int loop_overhead = 0;        // an enclosing loop's reload, decfsz and jump, per pass
    int call_overhead = 0;        // the call, the entry reload and the return
    int call_and_return = 0;      // what a routine without loops adds to its filler

    friend bool operator==(const RoutineCosts&, const RoutineCosts&) = default;
};

constexpr RoutineCosts CostsOf(const InstructionCycles& c) {
    const int exit_saving = c.decfsz + c.jump - c.decfsz_skip;
    return {exit_saving, c.clrwdt + c.decfsz + c.jump,
            c.movlw + c.movwf + c.decfsz + c.jump - exit_saving,
            c.call + c.movlw + c.movwf + c.ret - exit_saving, c.call + c.ret};
}

// The solver finds one routine for a count whatever the family, so the parts of the equation
// must cost the same on every family.
inline constexpr RoutineCosts kRoutineCosts = CostsOf(CyclesOf(Family::Midrange));

consteval bool SameCostsOnEveryFamily() {
    for (const InstructionCycles& cycles : kInstructionCycles) {
        if (CostsOf(cycles) != kRoutineCosts) {
            return false;
        }
    }
    return true;
}
static_assert(SameCostsOnEveryFamily(), "a routine takes the same cycles on every family");

}  // namespace tardimancer::listing
