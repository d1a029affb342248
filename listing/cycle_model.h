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

namespace tardimancer::listing {

// The loop that the delays of a compact file share (listing/engine_writer.h):
//     Lazo   decfsz lo      ; lo not yet 0: decfsz, jump to Sigue, jump back
//            goto   Sigue
//            clrwdt         ; lo reached 0: skip, clrwdt, decfsz hi, jump back
//            decfsz hi
//     Sigue  goto   Lazo    ; skipped when hi reaches 0 too
//            return
// entered through a chain of `movwf` (one cycle each) that loads hi (the long entries) or lo
// (the short ones, which then load hi = 1 and run the whole long chain). With lo = L and
// hi = H (1 to 256, 0 meaning 256) the loop from Lazo to the return takes
//     pass * L + wrap * (H - 1) + (last - pass + ret)
// where wrap = 256 * pass + (lo_wraps - pass): a pass in which lo wraps clears the watchdog.
struct EngineCosts {
    int pass = 0;      // lo not reaching 0
    int lo_wraps = 0;  // lo reaching 0, hi not
    int last = 0;      // both reaching 0, before the return
    int wrap = 0;      // one more turn of hi
    int tail = 0;      // last - pass + ret
    int step = 0;      // one more movwf of an entry chain
    // From the call to Lazo, with the shortest chain, less nothing: the long entry loads lo
    // and the high count's W and jumps; the short one loads W and jumps, and its chain ends in
    // movlw 1 and the whole long chain.
    int long_entry = 0;
    int short_entry = 0;

    friend bool operator==(const EngineCosts&, const EngineCosts&) = default;
};

// The chains: the long one of 6 entries (a step for every cycle of the pass, and one more for
// the one count that a wrap's extra cycle leaves between two values of H), the short one of 5.
inline constexpr int kLongEntries = 6;
inline constexpr int kShortEntries = 5;

constexpr EngineCosts EngineCostsOf(const InstructionCycles& c) {
    EngineCosts e;
    e.pass = c.decfsz + c.jump + c.jump;
    e.lo_wraps = c.decfsz_skip + c.clrwdt + c.decfsz + c.jump;
    e.last = c.decfsz_skip + c.clrwdt + c.decfsz_skip;
    e.wrap = 256 * e.pass + (e.lo_wraps - e.pass);
    e.tail = e.last - e.pass + c.ret;
    e.step = c.movwf;
    e.long_entry = c.call + c.movlw + c.movwf + c.movlw + c.jump + c.movwf + e.tail;
    e.short_entry =
        c.call + c.movlw + c.jump + c.movwf + c.movlw + kLongEntries * c.movwf + e.tail;
    return e;
}

// Whether `costs_of` gives every family what it gives the mid-range: one writer and one
// solver serve them all only then.
template <typename Costs>
consteval bool SameOnEveryFamily(Costs (*costs_of)(const InstructionCycles&)) {
    for (const InstructionCycles& cycles : kInstructionCycles) {
        if (costs_of(cycles) != costs_of(CyclesOf(Family::Midrange))) {
            return false;
        }
    }
    return true;
}

inline constexpr EngineCosts kEngineCosts = EngineCostsOf(CyclesOf(Family::Midrange));
static_assert(SameOnEveryFamily(EngineCostsOf),
              "the shared loop takes the same cycles on every family");

// A routine of W units (listing/engine_writer.h):
//     NAME   movwf c; goto E
//     T      filler of `skipped` cycles (the first pass jumps over it)
//     E      the body
//            decfsz c; goto T
//            return
// With `movlw n` before the call: movlw + call + movwf + jump + n * body + (n - 1) * (skipped
// + decfsz + jump) + decfsz_skip + ret, which is n * unit when body = unit - fixed and the
// filler cancels the rest: skipped = movlw + call + movwf + jump + decfsz_skip + ret - decfsz
// - jump.
struct UnitLoopCosts {
    int skipped = 0;  // the filler on top of every pass but the first
    int fixed = 0;    // what a unit spends beside its body: skipped + decfsz + jump

    friend bool operator==(const UnitLoopCosts&, const UnitLoopCosts&) = default;
};

constexpr UnitLoopCosts UnitLoopCostsOf(const InstructionCycles& c) {
    const int skipped = c.movlw + c.call + c.movwf + c.jump + c.decfsz_skip + c.ret - c.decfsz -
                        c.jump;
    return {skipped, skipped + c.decfsz + c.jump};
}

inline constexpr UnitLoopCosts kUnitLoopCosts = UnitLoopCostsOf(CyclesOf(Family::Midrange));
static_assert(SameOnEveryFamily(UnitLoopCostsOf), "a unit takes the same cycles on every family");

}  // namespace tardimancer::listing
