#include "listing/engine_texts.h"

#include <array>

namespace tardimancer::listing {
namespace {

// In the listing's plain-ASCII Spanish, as its own texts.
constinit const EngineTexts kSpanish{
    .engine_title = "Lazo compartido de las demoras de este archivo",
    .short_formula =
        "Corta: W = L (1..256, .0 = 256), entrada C0..C{2} (r pasos): ciclos = {0} + r + {1} L",
    .long_formula = "Larga: lo = L, hi = H (1..256, .0 = 256), entrada L0..L{3} (r pasos): "
                    "ciclos = {0} + r + {1} L + {2} (H - 1)",
    .formula_scope = "Ciclos desde el call hasta despues del return, ambos incluidos",
    .engine_size = "- El lazo: {0} palabras, {1} registros",
    .watchdog_on_wrap =
        "- Borra el watchdog (clrwdt) cada vez que el contador lo llega a 0: al menos cada {0} "
        "ciclos",
    .short_chain_step = "lo = W (corta)",
    .high_is_one = "hi = 1",
    .long_chain_step = "hi = W",
    .low_down = "+ (1) lo llego a 0  ?",
    .low_not_zero = "no",
    .low_wrapped = "si: clear watchdog",
    .low_wrapped_nop = "si: nop, sin clear watchdog",
    .high_down = "+ (1) hi llego a 0  ?",
    .low_count = "pasadas de lo: {0}",
    .high_count = "vueltas de hi: {0}",
    .into_loop = "al lazo compartido, {0} pasos",
    .runs_engine = "- Corre el lazo compartido {0} (al final del archivo)",
    .own_words = "- {0} palabras propias",
    .units_error = "Error en {0} unidades: {1} ciclos",
    .unit_title = "Descripcion: Delay W x {0} ciclos (W = 1..255; W = 0: 256)",
    .unit_contract = "- Desde un movlw n (o movf x,w) justo antes del {1} hasta la instruccion "
                     "que le sigue: exactamente n x {0} ciclos, para todo n de 1 a 256 (W = 0: "
                     "256)",
    .unit_size = "- {0} palabras, {1} registros",
    .unit_size_one_register = "- {0} palabras, 1 registro",
    .store_count = "W = unidades (0 = 256)",
    .skip_first_pad = "la primera unidad salta el relleno",
    .count_down = "+ (1) ultima unidad  ?",
    .next_unit = "no, otra unidad",
    .usage_load = "; W = unidades",
    .usage_call = "; W x {0} ciclos (incluyen  movlw+{1}+{2})",
};

constinit const EngineTexts kEnglish{
    .engine_title = "The loop the delays of this file share",
    .short_formula = "Short: W = L (1..256, .0 = 256), entry C0..C{2} (r steps): cycles = {0} + "
                     "r + {1} L",
    .long_formula = "Long: lo = L, hi = H (1..256, .0 = 256), entry L0..L{3} (r steps): cycles "
                    "= {0} + r + {1} L + {2} (H - 1)",
    .formula_scope = "Cycles from the call to after the return, both included",
    .engine_size = "- The loop: {0} words, {1} registers",
    .watchdog_on_wrap =
        "- Clears the watchdog (clrwdt) each time the counter lo reaches 0: at least every {0} "
        "cycles",
    .short_chain_step = "lo = W (short)",
    .high_is_one = "hi = 1",
    .long_chain_step = "hi = W",
    .low_down = "+ (1) lo reached 0?",
    .low_not_zero = "no",
    .low_wrapped = "yes: clear watchdog",
    .low_wrapped_nop = "yes: nop, no clear watchdog",
    .high_down = "+ (1) hi reached 0?",
    .low_count = "passes of lo: {0}",
    .high_count = "turns of hi: {0}",
    .into_loop = "into the shared loop, {0} steps",
    .runs_engine = "- Runs the shared loop {0} (at the end of the file)",
    .own_words = "- {0} words of its own",
    .units_error = "Error over {0} units: {1} cycles",
    .unit_title = "Description: Delay of W x {0} cycles (W = 1..255; W = 0: 256)",
    .unit_contract = "- From a movlw n (or movf x,w) right before the {1} to the instruction "
                     "after it: exactly n x {0} cycles, for every n from 1 to 256 (W = 0: 256)",
    .unit_size = "- {0} words, {1} registers",
    .unit_size_one_register = "- {0} words, 1 register",
    .store_count = "W = units (0 = 256)",
    .skip_first_pad = "the first unit skips the padding",
    .count_down = "+ (1) last unit?",
    .next_unit = "no, another unit",
    .usage_load = "; W = units",
    .usage_call = "; W x {0} cycles (movlw, {1} and {2} included)",
};

constexpr std::array<const EngineTexts*, kLanguageCount> kTables{&kSpanish, &kEnglish};

}  // namespace

const EngineTexts& EngineTextsOf(Language language) {
    return *kTables.at(static_cast<std::size_t>(language));
}

}  // namespace tardimancer::listing
