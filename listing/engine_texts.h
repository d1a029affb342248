#pragma once

#include "listing/texts.h"

namespace tardimancer::listing {

// Every text the compact form's shared loop and the W-count routines write, beside the
// listing's own (ListingTexts), one table a language. Places for values are {0}, {1}, ... as
// Filled takes them.
struct EngineTexts {
    // The shared loop's header block: its title, the cost formula of each tier and what the
    // cycles count. {0} the entry's fixed cycles, {1} the pass, {2} a turn of hi (long), the
    // last entry's steps last.
    Text engine_title;
    Text short_formula;  // {0} base, {1} pass, {2} last step
    Text long_formula;   // {0} base, {1} pass, {2} turn of hi, {3} last step
    Text formula_scope;
    // The loop's requirements.
    Text engine_size;       // {0} words, {1} registers
    Text watchdog_on_wrap;  // {0} the most cycles between two clrwdt

    // The cost comments of the loop's lines, after the cycles.
    Text short_chain_step;
    Text high_is_one;
    Text long_chain_step;
    Text low_down;
    Text low_not_zero;
    Text low_wrapped;
    Text low_wrapped_nop;
    Text high_down;

    // A delay's label that runs the loop.
    Text low_count;   // {0} the passes of lo
    Text high_count;  // {0} the turns of hi
    Text into_loop;   // {0} the steps of the chain
    Text runs_engine;  // {0} the loop's label
    Text own_words;    // {0} the label's words

    // A W-count routine.
    Text units_error;   // the header note: {0} the units, {1} their error in cycles
    Text unit_title;    // the description: {0} the cycles of a unit
    Text unit_contract;  // {0} the unit, {1} the call
    Text unit_size;      // {0} words, {1} registers
    Text unit_size_one_register;  // {0} words
    Text store_count;
    Text skip_first_pad;
    Text count_down;
    Text next_unit;
    Text usage_load;
    Text usage_call;  // {0} the unit, {1} the call, {2} the return
};

const EngineTexts& EngineTextsOf(Language language);

}  // namespace tardimancer::listing
