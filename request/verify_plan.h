#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "listing/family.h"
#include "listing/part_table.h"

namespace tardimancer::request {

// The part a written file is proved on, with what a test program around it needs to know.
struct VerifyPart {
    std::string gpasm_name;    // "16f84": what gpasm's `list p=` and the header p16f84.inc take
    std::string display_name;  // "PIC16F84"
    listing::Family family = listing::Family::Midrange;
    // Every byte of general-purpose RAM once, at the address of its own bank (a byte every
    // bank reaches is listed where bank 0 sees it, not again in the other banks).
    std::vector<listing::RamRange> ram;
    // The bank selections a caller can have made: STATUS RP bits (mid-range), BSR (enhanced
    // and PIC18), FSR bits 5 and 6 (baseline). 1 for a part without banks.
    std::uint32_t banks = 1;
    std::uint32_t bank_size = 0x80;
    // RAM every bank reaches as the same bytes, by its bank 0 addresses (none on PIC18).
    std::optional<listing::RamRange> shared;
    // The addresses from 0 that a program may fill and still reach anywhere in them with a
    // plain call or goto, in the assembler's units (bytes on PIC18): its first page, or all
    // of its program memory where that is smaller or the part has no pages.
    std::uint32_t code_reach = 0;

    friend bool operator==(const VerifyPart&, const VerifyPart&) = default;
};

// How the text holds its routines: the plain listing's code blocks (the rest of it is not
// assembly), an include file, or a relocatable module linked beside the test program.
enum class VerifyForm { Listing, Include, Module };

struct VerifyRoutine {
    std::string name;         // the routine's entry label; straight-line code has none and keeps it
                              // only to be named in the verdict
    std::int32_t cycles = 0;  // what it must take, the call and the return included
    bool in_place = false;    // straight-line code of the listing, timed where it stands
    // A W-count routine: the literal that `movlw` loads right before the call, inside the
    // timed span (0 stands for 256 units).
    std::optional<int> w_load = std::nullopt;
    std::string time_given;  // "1 ms at 4 MHz" where a time was asked for, else empty

    friend bool operator==(const VerifyRoutine&, const VerifyRoutine&) = default;
};

// The file written again with every loop cut to at most 2 passes: the same instructions in
// the same places, only the counts the loops load differ, so each runs the same instructions
// from every bank in a fraction of the time.
struct ShortTwin {
    std::string text;
    std::vector<std::int32_t> cycles;  // each routine's, in the plan's order

    friend bool operator==(const ShortTwin&, const ShortTwin&) = default;
};

// What --verify is to prove of the text the request wrote, in the order the text holds it.
struct VerifyPlan {
    VerifyPart part;
    // A part gpsim simulates with the same core, RAM map and banks (and at least the program
    // memory) as `part`, for a part gpsim lacks: the proof runs on it and names both.
    std::optional<VerifyPart> stand_in;
    VerifyForm form = VerifyForm::Listing;
    std::vector<VerifyRoutine> routines;
    // The registers the routines use, outermost loop first: the only RAM they may write.
    std::vector<std::string> counters;
    // Where the test program declares the counters because the text leaves them to its user:
    // a cblock there, or in a module's test program the shared section (udata_shr,
    // udata_acs on PIC18) at that address. Empty when the text declares them itself.
    std::optional<std::uint32_t> declare_counters_at;
    // The bank the text tells the caller to select (its counters lie in that bank's RAM
    // alone): the routines are called from it only. Empty: from every bank.
    std::optional<std::uint32_t> caller_bank;
    // Where the calls from every bank would take long: the twin's routines are called from
    // every bank and the text's own from the first alone. Sound because a bank can change
    // what a routine does only through the RAM its operands reach there (the instructions do
    // not read the bank select otherwise), and every instruction of the routine, on every
    // path of its loops (2 passes take the loop back and the exit), runs in the twin from
    // each bank: a routine whose cycles, bytes or kept state hang on the bank shows it there.
    std::optional<ShortTwin> short_twin;
    // false for a file that must leave the watchdog to its user (--no-clrwdt): then no
    // instruction of it may be clrwdt.
    bool clears_watchdog = true;
    // The clock the request named (--clock, or --mhz), in Hz: where a file that clears no
    // watchdog states how long the part's watchdog lets it run. Empty: 4 MHz is taken.
    std::optional<double> clock_hz;

    friend bool operator==(const VerifyPlan&, const VerifyPlan&) = default;
};

// --verify-file: the file a front end is to read and prove (the request reads no file), and
// what the command line says of it.
struct VerifyFileAsk {
    std::string path;
    // --part, or the default part of --family: what the file is proved on. Empty: the one
    // the file shows, or else the mid-range default.
    std::optional<VerifyPart> part;
    std::optional<VerifyPart> stand_in;
    // --expect NAME=CYCLES: the count each named routine must take (a W-count routine's per
    // unit), over what the file says.
    std::vector<std::pair<std::string, std::int32_t>> expect;

    friend bool operator==(const VerifyFileAsk&, const VerifyFileAsk&) = default;
};

}  // namespace tardimancer::request
