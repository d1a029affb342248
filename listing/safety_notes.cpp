#include "listing/safety_notes.h"

#include "listing/family.h"

namespace tardimancer::listing {
namespace {

void PageNotes(Family family, Placement placement, const RoutineTraits& routine,
               std::vector<std::string>& notes) {
    const std::uint32_t words = FactsOf(family).page_words;
    if (words == 0) {
        return;
    }
    if (placement == Placement::Linked) {
        // gputils' linker scripts give every page a CODEPAGE of its own, and gplink never
        // splits a section between two of them.
        notes.emplace_back("- gplink la deja dentro de una pagina (un CODEPAGE por pagina)");
    } else {
        notes.push_back("- No debe cruzar un limite de pagina (cada " + std::to_string(words) +
                        " palabras)");
    }
    if (placement == Placement::Included) {
        notes.emplace_back(family == Family::Baseline
                               ? "- Si lo cruza o empieza pasadas 256 palabras, gpasm se detiene "
                                 "con un error"
                               : "- Si lo cruza, gpasm se detiene con un error");
    }
    if (routine.called) {
        notes.push_back("- Desde otra pagina: pagesel " + std::string(routine.name) +
                        " antes del call y pagesel $ despues");
    }
}

void WatchdogNote(const RoutineTraits& routine, std::vector<std::string>& notes) {
    if (!routine.watchdog_note.empty()) {
        notes.emplace_back(routine.watchdog_note);
    } else if (routine.clears_watchdog) {
        notes.emplace_back(routine.loops
                               ? "- Borra el watchdog (clrwdt) en cada pasada del lazo interno"
                               : "- Borra el watchdog (clrwdt)");
    } else if (routine.watchdog_nops) {
        notes.emplace_back("- No borra el watchdog: nop en lugar de clrwdt (mismos ciclos)");
    } else {
        notes.emplace_back("- No borra el watchdog");
    }
}

}  // namespace

std::vector<std::string> SafetyNotes(Family family, Placement placement,
                                     const RoutineTraits& routine) {
    if (placement == Placement::Unstated) {
        return {};
    }
    std::vector<std::string> notes;
    PageNotes(family, placement, routine, notes);
    WatchdogNote(routine, notes);
    notes.emplace_back("- Una interrupcion alarga la demora en lo que tarde su atencion");
    if (routine.loops) {
        notes.emplace_back(
            "- Una interrupcion no debe llamar a una rutina que use estos registros mientras esta "
            "corre");
    }
    return notes;
}

}  // namespace tardimancer::listing
