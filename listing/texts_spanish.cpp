#include "listing/texts_tables.h"

namespace tardimancer::listing {

// The listing's own language, in its plain-ASCII style (no accents, no enye). The window and
// the default outputs carry these texts byte for byte, odd spacing and "oe" included: users'
// sources and their diffs rely on them.
constinit const ListingTexts kSpanishTexts{
    .code = "es",

    .generated = "Generado con VAKO ver SP  r 1.0  el {0} Hs {1}",
    .description = "Descripcion: Delay {0} ciclos",

    .requested_time = "Tiempo pedido: {0}",
    .requested_count = "Pedido: {0}",
    .clock = "Reloj: {0}",
    .count = "Cuenta: {0} ciclos",
    .rounded_from = " ({0} desde {1})",
    .rounded_nearest = "redondeada al mas cercano",
    .rounded_up = "redondeada hacia arriba",
    .rounded_down = "redondeada hacia abajo",
    .achieved_time = "Tiempo logrado: {0}",
    .error = "Error: {0} ciclos, {1} ppm",
    .about = "aprox. ",

    .load_count = "set numero de repeticion {0}",
    .full_passes = " (.0 = 256 pasadas)",
    .clear_watchdog = "clear watchdog",
    .watchdog_nop = "nop, sin clear watchdog",
    .count_down = "+ ({0}) es el tiempo 0  ?{1}",
    .loop_back = "no, loop",
    .routine_end = "Fin.",
    .filler_cycle = "ciclo delay",
    .filler_cycles = "ciclos delay",

    .requirements = "Requerimientos   ",
    .requirements_underline = "-----------------",
    .first_counter = "- Declaracion de {0} (registro)",
    .second_counter = "- Declaracion oe {0} (registro)",
    .other_counter = "- Declaracion de {0} (registro)",
    .stack_level = "- 1 nivel Stack",
    .in_place = "- no  ",
    .usage_heading = "Ejemplo de uso",
    .usage_underline = "--------------",
    .usage_comment = "; Delay {0} ciclos (incluyen  {1}+{2})",

    .enhanced_ram = "- Registros en RAM comun (0x70 a 0x7F): sin seleccion de banco",
    .pic18_ram = "- Registros en access RAM (operando a = 0)",
    .baseline_notes = {"- retlw 0 devuelve W = 0", "- Stack de 2 niveles",
                       "- call alcanza solo las primeras 256 palabras de una pagina"},
    .pic18_notes = {"- rcall llega a +-1024 palabras; mas lejos, call (mismos ciclos)"},

    .file_counters = "; Registros de las rutinas de este archivo (nunca corren a la vez)",
    .file_counters_undeclared = "; Registros que este archivo usa y no declara: {0}",
    .byte_range = "{0} a {1}",
    .counter_at = "- Registro en {0}",
    .counters_at = "- Registros en {0}",
    .at_access_ram = ", access RAM (operando a = 0): {0}",
    .at_any_bank_ram = ", RAM que todo banco alcanza: {0}",
    .at_bank_ram = ", RAM del banco {0}: al llamar, banco {0} seleccionado ({1})",
    .in_several_banks = ": en mas de un banco, ninguna seleccion de banco los alcanza todos",
    .any_fsr = "FSR con cualquier valor",
    .any_bsr = "BSR con cualquier valor",
    .no_bank_selection = "sin seleccion de banco",
    .advice_access_ram = "- Registros en access RAM ({0}, operando a = 0): {1}",
    .advice_any_bank_ram = "- Registros en RAM que todo banco alcanza ({0}): {1}",
    .advice_bank_ram = "- Registros en la RAM de un banco, seleccionado al llamar (banco {0}: {1})",

    .module_head = "; Modulo reubicable: gpasm -c (procesador con -p) y gplink; rutinas global",
    .module_counters = "; Registros de las rutinas de este modulo (nunca corren a la vez)",
    .module_counters_undeclared = "; Registros que este modulo usa y no declara: {0}",
    .module_shared_access =
        "- Registros en udata_acs (access RAM, operando a = 0): BSR con cualquier valor",
    .module_shared =
        "- Registros en udata_shr (RAM que todo banco alcanza): sin seleccion de banco",
    .module_extern_access = "- Registros del programa (extern): en access RAM (operando a = 0)",
    .module_extern = "- Registros del programa (extern): en RAM que todo banco alcanza, o con su "
                     "banco seleccionado al llamar",

    .page_linked = "- gplink la deja dentro de una pagina (un CODEPAGE por pagina)",
    .page_rule = "- No debe cruzar un limite de pagina (cada {0} palabras)",
    .page_guarded = "- Si lo cruza, gpasm se detiene con un error",
    .page_guarded_baseline =
        "- Si lo cruza o empieza pasadas 256 palabras, gpasm se detiene con un error",
    .page_call = "- Desde otra pagina: pagesel {0} antes del call y pagesel $ despues",
    .watchdog_cleared_each_pass = "- Borra el watchdog (clrwdt) en cada pasada del lazo interno",
    .watchdog_cleared = "- Borra el watchdog (clrwdt)",
    .watchdog_nops = "- No borra el watchdog: nop en lugar de clrwdt (mismos ciclos)",
    .watchdog_untouched = "- No borra el watchdog",
    .interrupt_lengthens = "- Una interrupcion alarga la demora en lo que tarde su atencion",
    .interrupt_shares = "- Una interrupcion no debe llamar a una rutina que use estos registros "
                        "mientras esta corre",

    .module_pinned = " (udata_shr fijo)",
    .guard_heading = "; Los bytes de los registros, y el alto de gpasm si el programa guarda ahi una "
                     "interrupcion",
    .guard_save_name = "{0} esta en {1}, registros de {2}: moverlo o declarar los registros en "
                       "otra direccion",
    .interrupt_bytes = "- Una interrupcion no debe usar {0} (w_temp, status_temp...): gpasm se "
                       "detiene si esos nombres caen ahi",
    .guard_any_symbol = "- Otro simbolo X del programa: if X >= {0} && X <= {1}, error (antes del "
                        "include)",
    .extended_set = "- Con XINST = ON un operando a = 0 bajo 0x60 es [FSR2 + f]: los registros "
                    "fallan, XINST = OFF",
    .extended_default = "- El {0} arranca con XINST = ON: el programa debe poner CONFIG XINST = OFF",

    .guard_crosses_page = "{0} cruza un limite de pagina (cada {1} palabras): moverla con org "
                          "para que quepa en una pagina",
    .guard_past_call_reach = "{0} empieza pasadas las primeras 256 palabras de su pagina, donde "
                             "call no llega: moverla con org",
};

}  // namespace tardimancer::listing
