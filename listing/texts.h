#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listing/family_id.h"

namespace tardimancer::listing {

// The languages a file can be written in. The code, the labels, the counters and the columns
// are the same in each; only the comments, notes and messages to gpasm's user differ.
enum class Language {
    Spanish,
    English,
    Count  // not a language: how many there are
};

inline constexpr std::size_t kLanguageCount = static_cast<std::size_t>(Language::Count);

// The language a command-line code names ("es", "en"); nothing for an unknown code.
std::optional<Language> LanguageNamed(std::string_view code);

// Every language's code, in the order of the enumeration, for help texts and messages.
std::string LanguageCodes(std::string_view separator);

// One text of a file. It has no default, so a table that leaves a text out does not compile:
// every language has every text.
class Text {
  public:
    // From a literal only, implicitly, so that a table reads as the file does.
    template <std::size_t N>
    constexpr Text(const char (&text)[N]) : text_(text, N - 1) {}
    constexpr std::string_view view() const { return text_; }
    operator std::string() const { return std::string(text_); }

  private:
    std::string_view text_;
};

// Every text the files of one language carry. Where a text has places for values, they are
// {0}, {1}, ... in the order Filled takes them, so a language may put them in its own order.
struct ListingTexts {
    Text code;  // as --lang names it

    // The header block.
    Text generated;    // {0} the date, {1} the time
    Text description;  // {0} the cycles

    // The exact road's header lines: how the count was reached.
    Text requested_time;   // {0} the time as written, with its unit
    Text requested_count;  // {0} a count in cycles as written
    Text clock;            // {0} the clock as written
    Text count;            // {0} the cycles
    Text rounded_from;     // {0} how it rounded, {1} the exact count
    Text rounded_nearest;
    Text rounded_up;
    Text rounded_down;
    Text achieved_time;  // {0} the time
    Text error;          // {0} in cycles, {1} in ppm
    Text about;          // before a number that is not exact

    // The routine's cost comments, after the cycles.
    Text load_count;       // the movlw of a loop's count; {0} its letter, " (A)", or nothing
    Text full_passes;      // after load_count where .0 stands for 256 passes
    Text clear_watchdog;   // the innermost loop's clrwdt
    Text watchdog_nop;     // its nop with --no-clrwdt
    Text count_down;       // decfsz: {0} the cycles its skip adds, {1} its letter
    Text loop_back;        // the jump back to a loop's head
    Text routine_end;      // the return
    Text filler_cycle;     // a one-cycle filler instruction
    Text filler_cycles;    // a filler jump; {0} its cycles

    // The requirements and the usage example.
    Text requirements;        // the heading, padded as the listing has it
    Text requirements_underline;
    Text first_counter;       // {0} the outermost counter
    Text second_counter;      // {0} the next one
    Text other_counter;       // {0} each further one
    Text stack_level;
    Text in_place;            // the requirement of straight-line code: none
    Text usage_heading;
    Text usage_underline;
    Text usage_comment;  // {0} the cycles, {1} the call, {2} the return

    // The families' own requirement lines.
    Text enhanced_ram;
    Text pic18_ram;
    std::array<Text, 3> baseline_notes;
    std::array<Text, 1> pic18_notes;

    // An include file's counters.
    Text file_counters;             // the comment over the cblock
    Text file_counters_undeclared;  // {0} the counters the user declares

    // Where the counters are, for the requirements: "{0} a {1}" for a range of bytes, the
    // opening with the counters' bytes, and what follows it.
    Text byte_range;              // {0} the first byte, {1} the last
    Text counter_at;              // {0} the byte
    Text counters_at;             // {0} the bytes
    Text at_access_ram;           // {0} what the caller may leave selected
    Text at_any_bank_ram;         // {0} the same
    Text at_bank_ram;             // {0} the bank, {1} how to select it
    Text in_several_banks;
    Text any_fsr;
    Text any_bsr;
    Text no_bank_selection;
    Text advice_access_ram;       // {0} the bytes, {1} what the caller may leave selected
    Text advice_any_bank_ram;     // {0} the bytes, {1} the same
    Text advice_bank_ram;         // {0} the bank, {1} its bytes

    // A module's head and its counters' requirement lines.
    Text module_head;
    Text module_counters;
    Text module_counters_undeclared;  // {0} the counters
    Text module_shared_access;
    Text module_shared;
    Text module_extern_access;
    Text module_extern;

    // The notes on pages, the watchdog and interrupts.
    Text page_linked;
    Text page_rule;             // {0} the words of a page
    Text page_guarded;
    Text page_guarded_baseline;
    Text page_call;             // {0} the routine
    Text watchdog_cleared_each_pass;
    Text watchdog_cleared;
    Text watchdog_nops;
    Text watchdog_untouched;
    Text interrupt_lengthens;
    Text interrupt_shares;

    // What keeps the program and its interrupts off the counters.
    Text module_pinned;     // after a module's counters' bytes: their section is at an address
    Text guard_heading;     // the comment over an include file's guards
    Text guard_save_name;   // {0} the program's symbol, {1} the counters' bytes, {2} the routines
    Text interrupt_bytes;   // {0} the counters' bytes
    Text guard_any_symbol;  // {0} the constant of the first byte, {1} of the last
    Text extended_set;      // what XINST does to an access-RAM operand
    Text extended_default;  // {0} a part whose configuration starts with XINST on

    // The page guards' messages, which gpasm shows as it stops.
    Text guard_crosses_page;  // {0} the routine, {1} the words of a page
    Text guard_past_call_reach;  // {0} the routine
};

const ListingTexts& TextsOf(Language language);

// The requirement lines a family adds after the stack's: where its counters belong, when
// nothing more is known of them (`ram_note`: no part, the family's own address), then its
// own rules.
std::vector<std::string> FamilyNotes(Family family, const ListingTexts& texts, bool ram_note);

// `pattern` with {0}, {1}, ... replaced by `values` in that order of number.
std::string Filled(Text pattern, std::initializer_list<std::string_view> values);

}  // namespace tardimancer::listing
