#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing/family.h"
#include "listing/listing_file.h"
#include "listing_text.h"

namespace tardimancer::listing {
namespace {

using testing::MarchSeventh1999;
using testing::SplitLines;

TEST(Family, NamesRoundTripAndUnknownNamesAreNone) {
    for (const Family f : {Family::Midrange, Family::Enhanced, Family::Baseline, Family::Pic18}) {
        EXPECT_EQ(FamilyNamed(FactsOf(f).name), f);
    }
    EXPECT_EQ(FamilyNames(", "), "midrange, enhanced, baseline, pic18");
    EXPECT_EQ(FamilyNamed("Midrange"), std::nullopt);
    EXPECT_EQ(FamilyNamed(""), std::nullopt);
}

struct FamilyCase {
    Family family;
    const char* cblock;
    std::vector<std::string> routine;  // the code lines of a two-loop routine
    std::vector<std::string> trailer;  // the requirements from the stack line on
};

// 3121 cycles: (6*129 + 4)*4 + 4 + 5, the inner pass with 2 cycles of filler to show its jump.
// Costs as gpasm and gpsim give them: every jump and return 2, decfsz skipping one word 2.
TEST(Family, EachFamilyWritesItsInstructionsDeclarationAndNotes) {
    const FamilyCase cases[] = {
        {Family::Midrange,
         "0x20",
         {"        decfsz    Vako1, 1  ; 1 + (1) es el tiempo 0  ? (A)",
          "        goto      PLoop2    ; 2 no, loop",
          "VakoL1  goto VakoL2         ; 2 ciclos delay", "        return              ; 2+2 Fin."},
         {"- 1 nivel Stack", "", "Ejemplo de uso", "--------------",
          "call DEMORA      ; Delay 3121 ciclos (incluyen  call+return)"}},
        {Family::Enhanced,
         "0x70",
         {"        decfsz    Vako1, 1  ; 1 + (1) es el tiempo 0  ? (A)",
          "        goto      PLoop2    ; 2 no, loop",
          "VakoL1  goto VakoL2         ; 2 ciclos delay", "        return              ; 2+2 Fin."},
         {"- 1 nivel Stack", "- Registros en RAM comun (0x70 a 0x7F): sin seleccion de banco", "",
          "Ejemplo de uso", "--------------",
          "call DEMORA      ; Delay 3121 ciclos (incluyen  call+return)"}},
        {Family::Baseline,
         "0x10",
         {"        decfsz    Vako1, 1  ; 1 + (1) es el tiempo 0  ? (A)",
          "        goto      PLoop2    ; 2 no, loop",
          "VakoL1  goto VakoL2         ; 2 ciclos delay", "        retlw     0         ; 2+2 Fin."},
         {"- 1 nivel Stack", "- retlw 0 devuelve W = 0", "- Stack de 2 niveles",
          "- call alcanza solo las primeras 256 palabras de una pagina", "", "Ejemplo de uso",
          "--------------", "call DEMORA      ; Delay 3121 ciclos (incluyen  call+retlw)"}},
        {Family::Pic18,
         "0x00",
         {"        decfsz    Vako1, 1, 0 ; 1 + (1) es el tiempo 0  ? (A)",
          "        bra       PLoop2    ; 2 no, loop",
          "VakoL1  bra VakoL2          ; 2 ciclos delay", "        return              ; 2+2 Fin."},
         {"- 1 nivel Stack", "- Registros en access RAM (operando a = 0)",
          "- rcall llega a +-1024 palabras; mas lejos, call (mismos ciclos)", "", "Ejemplo de uso",
          "--------------", "rcall DEMORA     ; Delay 3121 ciclos (incluyen  rcall+return)"}},
    };
    const DelayRequest delay{"DEMORA", 3121, {{4, 129}, 6, 4}, {}};
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(FactsOf(c.family).name);
        FileOptions options;
        options.family = c.family;
        const std::string memo = ListingText({&delay, 1}, options, MarchSeventh1999());
        for (const std::string& line : c.routine) {
            EXPECT_NE(memo.find("\r\n" + line + "\r\n"), std::string::npos) << line;
        }
        const auto lines = SplitLines(memo);
        ASSERT_GE(lines.size(), c.trailer.size());
        EXPECT_EQ(
            std::vector(lines.end() - static_cast<std::ptrdiff_t>(c.trailer.size()), lines.end()),
            c.trailer);
        options.include_form = true;
        const std::string include = ListingText({&delay, 1}, options, MarchSeventh1999());
        EXPECT_EQ(testing::LineAt(SplitLines(include), 1),
                  "        cblock    " + std::string(c.cblock));
        const std::string access = c.family == Family::Pic18 ? ", 0" : "";
        EXPECT_NE(include.find("\r\n        movwf     Vako0" + access), std::string::npos);
    }
}

}  // namespace
}  // namespace tardimancer::listing
