#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "listing/code_memo.h"
#include "listing/listing_file.h"
#include "tests/support/string_memo.h"
#include "listing_text.h"

namespace tardimancer::listing {
namespace {

using testing::LineAt;
using testing::Lines;
using testing::MarchSeventh1999;
using testing::SplitLines;
using tardimancer::testing::StringMemo;

// The listing of the routine `shape` for `cycles`, as the window's memo receives it after the
// busy notice and the ticks of a search.
std::string Listing(std::int32_t cycles, RoutineShape shape) {
    StringMemo memo;
    memo.ReplaceText("Procesando... Espere .... \r\nx\r\nx");
    const DelayRequest delay{std::string(kDefaultName), cycles, std::move(shape), {}};
    WriteLines(memo, ListingText({&delay, 1}, {}, MarchSeventh1999()));
    return memo.Text();
}

std::string Header(const char* count) {
    return Lines({";-------------------------------------------------------------",
                  "; Generado con VAKO ver SP  r 1.0  el 3/7/99 Hs 2:05:09 pm",
                  std::string("; Descripcion: Delay ") + count + " ciclos",
                  ";-------------------------------------------------------------"});
}

const std::string kFooterHead = Lines({
    ";-------------------------------------------------------------",
    "",
    "",
    "",
    "Requerimientos   ",
    "-----------------",
});

TEST(MemoListing, OneLoopForTwoThousandCycles) {
    EXPECT_EQ(Listing(2000, {{249}, 8, 3}),
              Header("2000") +
                  Lines({
                      "DEMORA  movlw     .249      ; 1 set numero de repeticion ",
                      "        movwf     Vako0     ; 1 |",
                      "PLoop0  clrwdt              ; 1 clear watchdog",
                      "VakoL1  goto VakoL2         ; 2 ciclos delay",
                      "VakoL2  goto VakoL3         ; 2 ciclos delay",
                      "VakoL3  ",
                      "        decfsz    Vako0, 1  ; 1 + (1) es el tiempo 0  ?",
                      "        goto      PLoop0    ; 2 no, loop",
                      "VakoL4  goto VakoL5         ; 2 ciclos delay",
                      "VakoL5  clrwdt              ; 1 ciclo delay",
                      "        return              ; 2+2 Fin.",
                  }) +
                  kFooterHead +
                  Lines({
                      "- Declaracion de Vako0 (registro)",
                      "- 1 nivel Stack",
                      "",
                      "Ejemplo de uso",
                      "--------------",
                      "call DEMORA      ; Delay 2000 ciclos (incluyen  call+return)",
                  }));
}

TEST(MemoListing, TwoLoopsWithoutInnerFillerStartTheExtraLabelsAtOne) {
    EXPECT_EQ(Listing(2089, {{4, 129}, 4, 4}),
              Header("2089") +
                  Lines({
                      "DEMORA  movlw     .4        ; 1 set numero de repeticion  (B)",
                      "        movwf     Vako0     ; 1 |",
                      "PLoop1  movlw     .129      ; 1 set numero de repeticion  (A)",
                      "        movwf     Vako1     ; 1 |",
                      "PLoop2  clrwdt              ; 1 clear watchdog",
                      "        decfsz    Vako1, 1  ; 1 + (1) es el tiempo 0  ? (A)",
                      "        goto      PLoop2    ; 2 no, loop",
                      "        decfsz    Vako0,  1 ; 1 + (1) es el tiempo 0  ? (B)",
                      "        goto      PLoop1    ; 2 no, loop",
                      "VakoL1  goto VakoL2         ; 2 ciclos delay",
                      "VakoL2  goto VakoL3         ; 2 ciclos delay",
                      "VakoL3  ",
                      "        return              ; 2+2 Fin.",
                  }) +
                  kFooterHead +
                  Lines({
                      "- Declaracion de Vako0 (registro)",
                      "- Declaracion oe Vako1 (registro)",
                      "- 1 nivel Stack",
                      "",
                      "Ejemplo de uso",
                      "--------------",
                      "call DEMORA      ; Delay 2089 ciclos (incluyen  call+return)",
                  }));
}

TEST(MemoListing, ThreeLoopsWithoutExtraFillerReturnRightAfterTheLastJump) {
    EXPECT_EQ(Listing(123456789, {{242, 178, 159}, 18, 0}),
              Header("123456789") +
                  Lines({
                      "DEMORA  movlw     .242      ; 1 set numero de repeticion  (C)",
                      "        movwf     Vako0     ; 1 |",
                      "PLoop0  movlw     .178      ; 1 set numero de repeticion  (B)",
                      "        movwf     Vako1     ; 1 |",
                      "PLoop1  movlw     .159      ; 1 set numero de repeticion  (A)",
                      "        movwf     Vako2     ; 1 |",
                      "PLoop2  clrwdt              ; 1 clear watchdog",
                      "VakoL1  goto VakoL2         ; 2 ciclos delay",
                      "VakoL2  goto VakoL3         ; 2 ciclos delay",
                      "VakoL3  goto VakoL4         ; 2 ciclos delay",
                      "VakoL4  goto VakoL5         ; 2 ciclos delay",
                      "VakoL5  goto VakoL6         ; 2 ciclos delay",
                      "VakoL6  goto VakoL7         ; 2 ciclos delay",
                      "VakoL7  goto VakoL8         ; 2 ciclos delay",
                      "VakoL8  ",
                      "        decfsz    Vako2, 1  ; 1 + (1) es el tiempo 0  ? (A)",
                      "        goto      PLoop2    ; 2 no, loop",
                      "        decfsz    Vako1,  1 ; 1 + (1) es el tiempo 0  ? (B)",
                      "        goto      PLoop1    ; 2 no, loop",
                      "        decfsz    Vako0,  1 ; 1 + (1) es el tiempo 0  ? (C)",
                      "        goto      PLoop0    ; 2 no, loop",
                      "        return              ; 2+2 Fin.",
                  }) +
                  kFooterHead +
                  Lines({
                      "- Declaracion de Vako0 (registro)",
                      "- Declaracion oe Vako1 (registro)",
                      "- Declaracion de Vako2 (registro)",
                      "- 1 nivel Stack",
                      "",
                      "Ejemplo de uso",
                      "--------------",
                      "call DEMORA      ; Delay 123456789 ciclos (incluyen  call+return)",
                  }));
}

TEST(MemoListing, FullPassesAreWrittenAsTwoFiftySix) {
    const auto lines = SplitLines(Listing(587465768, {{256, 256, 256}, 35, 35}));
    EXPECT_EQ(LineAt(lines, 4), "DEMORA  movlw     .256      ; 1 set numero de repeticion  (C)");
    EXPECT_EQ(LineAt(lines, 8), "PLoop1  movlw     .256      ; 1 set numero de repeticion  (A)");
}

TEST(MemoListing, OneCycleOfInnerFillerIsAnUnlabelledClearWatchdog) {
    const auto lines = SplitLines(Listing(1029, {{204}, 5, 4}));
    EXPECT_EQ(LineAt(lines, 6), "PLoop0  clrwdt              ; 1 clear watchdog");
    EXPECT_EQ(LineAt(lines, 7), "        clrwdt              ; 1 ciclo delay");
    EXPECT_EQ(LineAt(lines, 8), "        decfsz    Vako0, 1  ; 1 + (1) es el tiempo 0  ?");
    EXPECT_EQ(LineAt(lines, 10), "VakoL1  goto VakoL2         ; 2 ciclos delay");
}

TEST(MemoListing, ShortCountsAreStraightLineCodeWithoutRoutine) {
    const std::string footer = kFooterHead + Lines({"- no  ", ""});
    EXPECT_EQ(Listing(5, {{}, 0, 5}),
              Header("5") +
                  Lines({"VakoL1  goto VakoL2         ; 2 ciclos delay",
                         "VakoL2  goto VakoL3         ; 2 ciclos delay",
                         "VakoL3  clrwdt              ; 1 ciclo delay"}) +
                  footer);
    EXPECT_EQ(Listing(1, {{}, 0, 1}),
              Header("1") + Lines({"        clrwdt              ; 1 ciclo delay"}) + footer);
    EXPECT_EQ(Listing(0, {{}, 0, 0}), Header("0") + footer);
    // A negative count is no delay: the writer refuses it rather than write an empty one (no
    // count wraps into a bogus fill either: -65535 is 1 in 16 bits).
    EXPECT_THROW(Listing(-5, {{}, 0, -5}), std::logic_error);
    EXPECT_THROW(Listing(-65535, {{}, 0, -65535}), std::logic_error);
}

TEST(MemoListing, FullMemoStopsTheListingAtTheRefusedLine) {
    StringMemo memo(6);
    const DelayRequest delay{std::string(kDefaultName), 2000, {{249}, 8, 3}, {}};
    const std::string text = ListingText({&delay, 1}, {}, MarchSeventh1999());
    EXPECT_THROW(WriteLines(memo, text), MemoRefusedLine);
    const auto lines = SplitLines(memo.Text());
    ASSERT_EQ(lines.size(), 6U);
    EXPECT_EQ(lines.back(), "        movwf     Vako0     ; 1 |");
}

}  // namespace
}  // namespace tardimancer::listing
