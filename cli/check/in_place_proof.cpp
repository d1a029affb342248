#include "cli/check/in_place_proof.h"

#include <set>
#include <string>

#include "cli/verify/gpsim_session.h"
#include "cli/verify/simulation.h"
#include "cli/verify/tool_output.h"
#include "cli/verify/verdict_text.h"
#include "listing/cycle_model.h"

namespace tardimancer::check {
namespace {

// The bank whose RAM alone holds every counter of the routine, where there is one (pic18's
// routines reach theirs through the access bank).
std::optional<std::uint32_t> CountersBank(const PlacedRoutine& routine,
                                          const listing::PartFacts& part) {
    std::optional<std::uint32_t> bank;
    for (const auto& counter : routine.counters) {
        const std::uint32_t address = counter.second;
        if (part.family == listing::Family::Pic18 || SameByte(address, part) != address ||
            (part.shared && part.shared->Holds(address)) ||
            (bank && *bank != address / part.bank_size)) {
            return std::nullopt;
        }
        bank = address / part.bank_size;
    }
    return bank;
}

}  // namespace

InPlaceProof ProveInPlace(const std::filesystem::path& gpsim_program,
                          const std::filesystem::path& dir, const verify::InterruptWatch& watch,
                          const listing::PartFacts& part, const std::vector<Decoded>& program,
                          const std::vector<PlacedRoutine>& routines,
                          const std::vector<std::string>& places, std::ostream& out) {
    verify::GpsimSession gpsim(gpsim_program, dir, watch);
    std::string gpasm_name(part.gpasm_name);
    gpasm_name.erase(0, gpasm_name.starts_with("p") ? 1 : 0);
    const std::string version = verify::GpsimVersion(gpsim.Banner());
    if (!verify::ListsProcessor(gpsim.Command("processor list\n"), gpasm_name)) {
        return {0, "gpsim " + version + " does not simulate the " + std::string(part.name) +
                       ": the routines cannot be proved in place"};
    }
    gpsim.Command("load s program.cod\n");
    verify::Simulation simulation(gpsim, {part.gpr.begin(), part.gpr.end()});
    const listing::InstructionCycles& costs = listing::CyclesOf(part.family);
    InPlaceProof proof;
    for (const PlacedRoutine& routine : routines) {
        const std::uint32_t entry = program[routine.entry].address;
        const std::uint32_t end = program[routine.last].address;
        const std::string head = places[routine.entry] + ": " + routine.routine.name + " at " +
                                 HexNumber(entry, 4) + " in gpsim " + version + ": ";
        // The routine's own jumps take their page from the page select bits, and its counters
        // their bank from the bank select bits, which its caller sets for the call: the bank
        // of its counters where they lie in one bank's RAM alone, else bank 0.
        const listing::CoreRegisters& core = listing::FactsOf(part.family).registers;
        if (core.page.width != 0) {
            gpsim.Command("reg(" + HexNumber(core.page.address, 2) + ") = " +
                          HexNumber((entry / part.page_words) << core.page.low_bit, 2) + "\n");
        }
        if (const auto bank = CountersBank(routine, part); bank && core.bank.width != 0) {
            gpsim.Command("reg(" + HexNumber(core.bank.address, 2) +
                          ") = " + HexNumber(*bank << core.bank.low_bit, 2) + "\n");
        }
        if (routine.routine.w_load) {
            gpsim.Command("W = " + HexNumber(static_cast<std::uint32_t>(*routine.routine.w_load), 2) +
                          "\n");
        }
        simulation.TakeWritten();
        if (!simulation.JumpTo(entry)) {
            return {proof.failed, "gpsim cannot set the program counter of the " +
                                      std::string(part.name) +
                                      ": the routines cannot be proved in place"};
        }
        const std::int64_t start = simulation.Cycles();
        const std::int64_t asked = routine.routine.cycles;
        const bool returned =
            simulation.RunTo(end, start + asked + 1000 + asked / 100, [](std::int64_t) {});
        // A W-count routine's usage counts the movlw before the call too.
        const std::int64_t took = simulation.Cycles() - start + costs.call + costs.ret +
                                  (routine.routine.w_load ? costs.movlw : 0);
        std::set<std::uint32_t> written = simulation.TakeWritten();
        for (const auto& counter : routine.counters) {
            written.erase(counter.second);
        }
        for (const std::uint32_t byte : std::set<std::uint32_t>(written)) {
            for (const auto& counter : routine.counters) {
                if (SameByte(byte, part) == counter.second) {
                    written.erase(byte);
                }
            }
        }
        std::string line;
        if (!returned) {
            line = head + "did not reach its return within " +
                   std::to_string(simulation.Cycles() - start) + " cycles";
        } else if (took != asked) {
            line = head + std::to_string(took) + " cycles in place, not " + std::to_string(asked) +
                   " as its usage line says";
        } else if (!written.empty()) {
            line = head + "writes " + verify::AddressRanges(written) + " beside its counters";
        }
        if (!line.empty()) {
            ++proof.failed;
            out << line << "\n";
        } else {
            out << head << std::to_string(took) << " cycles in place, as its usage line says, "
                << "no RAM written beside its counters\n";
        }
    }
    return proof;
}

}  // namespace tardimancer::check
