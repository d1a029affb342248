#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "listing/family.h"
#include "listing/part_table.h"
#include "listing/texts.h"

namespace tardimancer::listing {

// Where an include file's counters sit, as the lines that keep the program off them need it.
struct CounterBytes {
    std::uint32_t first = 0;
    std::size_t count = 0;
    // The bank-size mask gpasm compares a symbol's address under: the offset in the bank where
    // the counters are in RAM every bank reaches (so a program's 0xFA is the 0x7A of the file),
    // all the bits where they are RAM of one bank.
    std::uint32_t mask = 0;
};

// The usual names of interrupt save bytes, as templates and tutorials spell them.
std::span<const std::string_view> InterruptSaveNames();

// The constants a program can test, <routine>_RAM_FIRST and <routine>_RAM_LAST for each
// routine in `routines` (those that use the counters), and for each interrupt save name a
// guard: where the program has defined it on a counter's byte, gpasm stops with an error
// naming it, the counters' bytes and the routines. Directives only: no word, no cycle.
std::vector<std::string> CollisionGuardLines(const CounterBytes& bytes,
                                             std::span<const std::string> routines,
                                             const ListingTexts& texts);

// The labels CollisionGuardLines defines for `routine`, so that the file's label checks see
// them.
std::vector<std::string> GuardConstants(const std::string& routine);

// The requirement lines of an include file with guards: the bytes an interrupt routine must
// not use, and how to guard any other symbol of the program with the constants of `routine`.
std::vector<std::string> InterruptByteNotes(const CounterBytes& bytes, const std::string& routine,
                                            const ListingTexts& texts);

// PIC18: what the extended instruction set does to the counters' operands, and on a part whose
// configuration enables it unless the program turns it off, that the program must.
std::vector<std::string> ExtendedSetNotes(const PartFacts* part, const ListingTexts& texts);

// Whether the part's configuration, left as gputils defaults it, enables the extended set.
bool ExtendedSetByDefault(const PartFacts& part);

}  // namespace tardimancer::listing
