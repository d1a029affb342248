#include <gtest/gtest.h>

#include <string>

#include "listing/delay_listing.h"
#include "listing/string_memo.h"
#include "listing_text.h"

namespace tardimancer::listing {
namespace {

using testing::LineAt;
using testing::Lines;
using testing::MarchSeventh1999;
using testing::SplitLines;

std::string Listing(std::int16_t A, std::int16_t B, std::int16_t C, std::int16_t extra,
                    std::int32_t cycles, std::int16_t inner) {
    StringMemo memo;
    memo.ReplaceText("Procesando... Espere .... \r\nx\r\nx");
    const HeaderClock clock = MarchSeventh1999();
    DelayListing(memo, clock).WriteCode(A, B, C, extra, cycles, inner);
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

TEST(DelayListing, OneLoopForTwoThousandCycles) {
    EXPECT_EQ(Listing(249, 0, 0, 3, 2000, 8),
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

TEST(DelayListing, TwoLoopsWithoutInnerFillerStartTheExtraLabelsAtOne) {
    EXPECT_EQ(Listing(129, 4, 0, 4, 2089, 4),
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

TEST(DelayListing, ThreeLoopsWithoutExtraFillerReturnRightAfterTheLastJump) {
    EXPECT_EQ(Listing(159, 178, 242, 0, 123456789, 18),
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

TEST(DelayListing, FullPassesAreWrittenAsTwoFiftySix) {
    const auto lines = SplitLines(Listing(256, 256, 256, 35, 587465768, 35));
    EXPECT_EQ(LineAt(lines, 4), "DEMORA  movlw     .256      ; 1 set numero de repeticion  (C)");
    EXPECT_EQ(LineAt(lines, 8), "PLoop1  movlw     .256      ; 1 set numero de repeticion  (A)");
}

TEST(DelayListing, OneCycleOfInnerFillerIsAnUnlabelledClearWatchdog) {
    const auto lines = SplitLines(Listing(204, 0, 0, 4, 1029, 5));
    EXPECT_EQ(LineAt(lines, 6), "PLoop0  clrwdt              ; 1 clear watchdog");
    EXPECT_EQ(LineAt(lines, 7), "        clrwdt              ; 1 ciclo delay");
    EXPECT_EQ(LineAt(lines, 8), "        decfsz    Vako0, 1  ; 1 + (1) es el tiempo 0  ?");
    EXPECT_EQ(LineAt(lines, 10), "VakoL1  goto VakoL2         ; 2 ciclos delay");
}

TEST(DelayListing, ShortCountsAreStraightLineCodeWithoutRoutine) {
    const std::string footer = kFooterHead + Lines({"- no  ", ""});
    EXPECT_EQ(Listing(0, 0, 0, 5, 5, 0),
              Header("5") +
                  Lines({"VakoL1  goto VakoL2         ; 2 ciclos delay",
                         "VakoL2  goto VakoL3         ; 2 ciclos delay",
                         "VakoL3  clrwdt              ; 1 ciclo delay"}) +
                  footer);
    EXPECT_EQ(Listing(0, 0, 0, 1, 1, 0),
              Header("1") + Lines({"        clrwdt              ; 1 ciclo delay"}) + footer);
    EXPECT_EQ(Listing(0, 0, 0, -5, -5, 0), Header("-5") + footer);
    EXPECT_EQ(Listing(0, 0, 0, 0, 0, 0), Header("0") + footer);
    // The count, not ExtraCycles, decides the length, and no count wraps into a bogus fill.
    EXPECT_EQ(Listing(0, 0, 0, 7, -65535, 0), Header("-65535") + footer);
}

TEST(DelayListing, FullMemoStopsTheListingAtTheRefusedLine) {
    StringMemo memo(6);
    const HeaderClock clock = MarchSeventh1999();
    EXPECT_THROW(DelayListing(memo, clock).WriteCode(249, 0, 0, 3, 2000, 8), MemoRefusedLine);
    const auto lines = SplitLines(memo.Text());
    ASSERT_EQ(lines.size(), 6U);
    EXPECT_EQ(lines.back(), "        movwf     Vako0     ; 1 |");
}

}  // namespace
}  // namespace tardimancer::listing
