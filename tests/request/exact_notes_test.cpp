#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "request/exact_notes.h"

namespace tardimancer::request {
namespace {

using Notes = std::vector<std::string>;
using timing::ReadClock;
using timing::ReadDelay;
using timing::Rounding;

Notes NotesOf(const char* delay, std::optional<const char*> clock, Rounding rounding,
              listing::Language language) {
    const timing::ExactQuantity time = ReadDelay(delay);
    const std::optional<timing::ExactQuantity> frequency =
        clock ? std::optional(ReadClock(*clock)) : std::nullopt;
    return ExactNotes(time, frequency, rounding, timing::CountCycles(time, frequency, rounding),
                      listing::TextsOf(language));
}

// Worked by hand: 1 s x 3.579545 MHz / 4 = 894886.25 cycles; 894886 x 4 / 3.579545 MHz =
// 0.99999972067... s; -0.25 / 894886.25 = -0.2793651... ppm.
TEST(ExactNotes, TellRequestCountAchievedTimeAndErrorInEnglish) {
    const auto english = listing::Language::English;
    EXPECT_EQ(NotesOf("1s", "3.579545MHz", Rounding::Nearest, english),
              (Notes{"Requested time: 1 s", "Clock: 3.579545 MHz",
                     "Count: 894886 cycles (rounded to nearest from 894886.25)",
                     "Achieved time: about 0.999999721 s",
                     "Error: -0.25 cycles, about -0.279365 ppm"}));
    EXPECT_EQ(NotesOf("1.5 ms", "20 MHz", Rounding::Up, english),
              (Notes{"Requested time: 1.5 ms", "Clock: 20 MHz", "Count: 7500 cycles",
                     "Achieved time: 1.5 ms", "Error: 0 cycles, 0 ppm"}));
    EXPECT_EQ(NotesOf("33us", "7.3728MHz", Rounding::Down, english),
              (Notes{"Requested time: 33 us", "Clock: 7.3728 MHz",
                     "Count: 60 cycles (rounded down from 60.8256)",
                     "Achieved time: about 32.552083333 us",
                     "Error: -0.8256 cycles, about -13573.232323 ppm"}));
    // A count asked in cycles: the achieved time in the unit it reaches.
    EXPECT_EQ(NotesOf("7cycles", "4MHz", Rounding::Nearest, english),
              (Notes{"Requested: 7 cycles", "Clock: 4 MHz", "Count: 7 cycles",
                     "Achieved time: 7 us", "Error: 0 cycles, 0 ppm"}));
    EXPECT_EQ(NotesOf("3cycles", "3kHz", Rounding::Nearest, english)[3], "Achieved time: 4 ms");
    EXPECT_EQ(NotesOf("1cycles", "10000MHz", Rounding::Nearest, english)[3],
              "Achieved time: 0.4 ns");
    EXPECT_EQ(NotesOf("7.5cycles", std::nullopt, Rounding::Nearest, english),
              (Notes{"Requested: 7.5 cycles", "Count: 8 cycles (rounded to nearest from 7.5)",
                     "Error: 0.5 cycles, about 66666.666667 ppm"}));
}

TEST(ExactNotes, SpanishIsTheDefaultLanguageOfTheFiles) {
    EXPECT_EQ(NotesOf("1s", "3.579545MHz", Rounding::Nearest, listing::Language::Spanish),
              (Notes{"Tiempo pedido: 1 s", "Reloj: 3.579545 MHz",
                     "Cuenta: 894886 ciclos (redondeada al mas cercano desde 894886.25)",
                     "Tiempo logrado: aprox. 0.999999721 s",
                     "Error: -0.25 ciclos, aprox. -0.279365 ppm"}));
    EXPECT_EQ(NotesOf("33us", "7.3728MHz", Rounding::Down, listing::Language::Spanish)[2],
              "Cuenta: 60 ciclos (redondeada hacia abajo desde 60.8256)");
    EXPECT_EQ(NotesOf("7cycles", std::nullopt, Rounding::Up, listing::Language::Spanish)[0],
              "Pedido: 7 cycles");
}

}  // namespace
}  // namespace tardimancer::request
