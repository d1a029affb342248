#include "listing/texts_tables.h"

namespace tardimancer::listing {

// The same files for a reader of English, as a firmware writer would word them.
constinit const ListingTexts kEnglishTexts{
    .code = "en",

    .generated = "Generated with VAKO ver SP  r 1.0  on {0} at {1}",
    .description = "Description: delay of {0} cycles",

    .requested_time = "Requested time: {0}",
    .requested_count = "Requested: {0}",
    .clock = "Clock: {0}",
    .count = "Count: {0} cycles",
    .rounded_from = " ({0} from {1})",
    .rounded_nearest = "rounded to nearest",
    .rounded_up = "rounded up",
    .rounded_down = "rounded down",
    .achieved_time = "Achieved time: {0}",
    .error = "Error: {0} cycles, {1} ppm",
    .about = "about ",

    .load_count = "load the pass count{0}",
    .full_passes = " (.0 = 256 passes)",
    .clear_watchdog = "clear the watchdog",
    .watchdog_nop = "nop, the watchdog is not cleared",
    .count_down = "+ ({0}) when it reaches 0: done?{1}",
    .loop_back = "no, loop again",
    .routine_end = "End.",
    .filler_cycle = "delay cycle",
    .filler_cycles = "delay cycles",

    .requirements = "Requirements     ",
    .requirements_underline = "-----------------",
    .first_counter = "- Declare {0} (a file register)",
    .second_counter = "- Declare {0} (a file register)",
    .other_counter = "- Declare {0} (a file register)",
    .stack_level = "- 1 stack level",
    .in_place = "- none",
    .usage_heading = "Example of use",
    .usage_underline = "--------------",
    .usage_comment = "; Delay of {0} cycles ({1} and {2} included)",

    .enhanced_ram = "- Counters in common RAM (0x70 to 0x7F): no bank to select",
    .pic18_ram = "- Counters in access RAM (operand a = 0)",
    .baseline_notes = {"- retlw 0 returns with W = 0", "- A 2-level stack",
                       "- call reaches only the first 256 words of a page"},
    .pic18_notes = {"- rcall reaches +-1024 words; farther away, call (same cycles)"},

    .file_counters = "; Counters of this file's routines (they never run at once)",
    .file_counters_undeclared = "; Counters this file uses and does not declare: {0}",
    .byte_range = "{0} to {1}",
    .counter_at = "- Counter at {0}",
    .counters_at = "- Counters at {0}",
    .at_access_ram = ", access RAM (operand a = 0): {0}",
    .at_any_bank_ram = ", RAM every bank reaches: {0}",
    .at_bank_ram = ", RAM of bank {0}: select bank {0} before the call ({1})",
    .in_several_banks = ": in more than one bank, no bank selection reaches them all",
    .any_fsr = "FSR may hold any value",
    .any_bsr = "BSR may hold any value",
    .no_bank_selection = "no bank to select",
    .advice_access_ram = "- Counters in access RAM ({0}, operand a = 0): {1}",
    .advice_any_bank_ram = "- Counters in RAM every bank reaches ({0}): {1}",
    .advice_bank_ram = "- Counters in the RAM of one bank, selected before the call (bank {0}: "
                       "{1})",

    .module_head = "; Relocatable module: gpasm -c (processor given with -p) and gplink; "
                   "routines global",
    .module_counters = "; Counters of this module's routines (they never run at once)",
    .module_counters_undeclared = "; Counters this module uses and does not declare: {0}",
    .module_shared_access = "- Counters in udata_acs (access RAM, operand a = 0): BSR may hold "
                            "any value",
    .module_shared = "- Counters in udata_shr (RAM every bank reaches): no bank to select",
    .module_extern_access = "- Counters of the program (extern): in access RAM (operand a = 0)",
    .module_extern = "- Counters of the program (extern): in RAM every bank reaches, or with "
                     "their bank selected before the call",

    .page_linked = "- gplink keeps it inside one page (a CODEPAGE for each page)",
    .page_rule = "- It must not cross a page boundary (every {0} words)",
    .page_guarded = "- If it does, gpasm stops with an error",
    .page_guarded_baseline =
        "- If it does, or starts past the first 256 words, gpasm stops with an error",
    .page_call = "- From another page: pagesel {0} before the call and pagesel $ after it",
    .watchdog_cleared_each_pass =
        "- Clears the watchdog (clrwdt) on every pass of the innermost loop",
    .watchdog_cleared = "- Clears the watchdog (clrwdt)",
    .watchdog_nops = "- Leaves the watchdog alone: nop in place of clrwdt (same cycles)",
    .watchdog_untouched = "- Leaves the watchdog alone",
    .interrupt_lengthens = "- An interrupt lengthens the delay by the time its handler takes",
    .interrupt_shares = "- An interrupt handler must not call a routine that uses these "
                        "counters while this one runs",

    .module_pinned = " (udata_shr at a fixed address)",
    .guard_heading = "; The counters' bytes, and gpasm stopping where the program saves an interrupt "
                     "there",
    .guard_save_name = "{0} is at {1}, the counters of {2}: move it or declare the counters "
                       "elsewhere",
    .interrupt_bytes = "- An interrupt handler must not use {0} (w_temp, status_temp...): gpasm "
                       "stops where those names fall there",
    .guard_any_symbol = "- Any other symbol X of the program: if X >= {0} && X <= {1}, error (before "
                        "the include)",
    .extended_set = "- With XINST = ON an operand a = 0 below 0x60 is [FSR2 + f]: the counters "
                    "fail, XINST = OFF",
    .extended_default = "- The {0} starts with XINST = ON: the program must set CONFIG XINST = OFF",

    .guard_crosses_page = "{0} crosses a page boundary (every {1} words): move it with org so "
                          "that it fits in one page",
    .guard_past_call_reach = "{0} starts past the first 256 words of its page, where call does "
                             "not reach: move it with org",
};

}  // namespace tardimancer::listing
