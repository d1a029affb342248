// The readers of gpasm's and gplink's output, on excerpts of what gputils 1.4 (Debian 12) and
// 1.5 (Debian 13) write for the same program.

#include "cli/verify/tool_output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace tardimancer::verify {
namespace {

using Symbols = std::map<std::string, std::uint32_t, std::less<>>;

// The program both list files are of: a CBLOCK byte, a constant, a set variable, a negative
// constant, two labels, and #defines with and without a value.
const Symbols kExpected = {{"Vako0", 0x20},   {"Count", 0x30},      {"v", 7},
                           {"neg", 0xFFFFFFFF}, {"start", 0},       {"loop", 2},
                           {"_CP_OFF", 0x3FFF}};

constexpr const char kGputils14[] =
    "gpasm-1.4.0 #1107 (Jan  1 2021) t.asm   1-3-2027  04:34:42         PAGE  1\n"
    "\n"
    "\n"
    "LOC  OBJECT CODE     LINE SOURCE TEXT\n"
    "  VALUE\n"
    "\n"
    "                      00008 #define SPEED 4\n"
    "0000   3005           00010 start   movlw 5\n"
    "0001   00A0           00011         movwf Vako0\n"
    "0002   0BA0           00012 loop    decfsz Vako0, f\n"
    "0003   2802           00013         goto loop\n"
    "gpasm-1.4.0 #1107 (Jan  1 2021) t.asm   1-3-2027  04:34:42         PAGE  2\n"
    "\n"
    "\n"
    "SYMBOL TABLE\n"
    "  LABEL                             VALUE \n"
    "\n"
    "Count                             00000030\n"
    "EMPTY                             \n"
    "SPEED                             4\n"
    "HEXY                              0x12\n"
    "TEXT                              movlw 3\n"
    "Vako0                             00000020\n"
    "_CP_OFF                           00003FFF\n"
    "loop                              00000002\n"
    "mac                               \n"
    "neg                               FFFFFFFF\n"
    "start                             00000000\n"
    "v                                 00000007\n"
    "\n"
    "Errors   :     0\n";

constexpr const char kGputils15[] =
    "gpasm-1.5.2 #1325 (Jan  7 2025)         t.asm   01/03/27  04:34:42          PAGE  1\n"
    "\n"
    "\n"
    "LOC    OBJECT CODE    LINE  SOURCE TEXT\n"
    "  VALUE\n"
    "\n"
    "  00000020            00004         Vako0\n"
    "                      00008 #define SPEED 4\n"
    "0000   3005           00010 start   movlw 5\n"
    "0001   00A0           00011         movwf Vako0\n"
    "0002   0BA0           00012 loop    decfsz Vako0, f\n"
    "0003   2802           00013         goto loop\n"
    "gpasm-1.5.2 #1325 (Jan  7 2025)         t.asm   01/03/27  04:34:42          PAGE  2\n"
    "\n"
    "\n"
    "SYMBOL TABLE\n"
    "  LABEL                              TYPE        VALUE         VALUE          VALUE\n"
    "                                                 (hex)         (dec)          (text)\n"
    "\n"
    "Count                             CONSTANT      00000030             48\n"
    "EMPTY                             DEFINITION\n"
    "SPEED                             DEFINITION    00000004              4    4\n"
    "HEXY                              DEFINITION    00000012             18    0x12\n"
    "TEXT                              DEFINITION                               movlw 3\n"
    "Vako0                             CBLOCK        00000020             32\n"
    "_CP_OFF                           CONSTANT      00003FFF          16383\n"
    "gpasm-1.5.2 #1325 (Jan  7 2025)         t.asm   01/03/27  04:34:42          PAGE  3\n"
    "\n"
    "\n"
    "SYMBOL TABLE\n"
    "  LABEL                              TYPE        VALUE         VALUE          VALUE\n"
    "                                                 (hex)         (dec)          (text)\n"
    "\n"
    "loop                              ADDRESS       00000002              2\n"
    "mac                               MACRO     \n"
    "neg                               CONSTANT      FFFFFFFF             -1\n"
    "start                             ADDRESS       00000000              0\n"
    "v                                 VARIABLE      00000007              7\n"
    "\n"
    "Errors   :     0\n";

TEST(ListFileSymbols, ReadsTheSymbolTableOfEitherGputils) {
    EXPECT_EQ(ListFileSymbols(kGputils14), kExpected);
    EXPECT_EQ(ListFileSymbols(kGputils15), kExpected);
}

TEST(ListFileSymbols, TakesNoRowWhoseColumnsDisagree) {
    const Symbols none;
    // Before the table: a listing line is no symbol, whatever it looks like.
    EXPECT_EQ(ListFileSymbols("Vako0                             00000020\n"), none);
    EXPECT_EQ(ListFileSymbols("SYMBOL TABLE\n"
                              "Vako0    CBLOCK    00000020    33\n"    // decimal not the hex
                              "Vako1    CBLOCK    0000020     32\n"    // seven digits
                              "Vako2    00000022  CBLOCK\n"            // three columns
                              "Vako3    CBLOCK    0000002X    32\n"     // no hex number
                              "HEXY     0x123456\n"),                   // a #define's text
              none);
}

// gplink's map file, which gputils 1.4 and 1.5 write alike.
TEST(MapFileSymbols, ReadsTheSymbolsSortedByName) {
    constexpr const char kMap[] =
        "                              Symbols - Sorted by Name\n"
        "                     Name    Address   Location    Storage File\n"
        "                ---------  ---------  ---------  --------- ---------\n"
        "                      Cnt   0x000020       data     static r.asm\n"
        "                    Delay   0x000000    program     extern r.asm\n"
        "\n"
        "                              Symbols - Sorted by Address\n"
        "                     Name    Address   Location    Storage File\n"
        "                ---------  ---------  ---------  --------- ---------\n"
        "                    Delay   0x000000    program     extern r.asm\n"
        "                      Cnt   0x000020       data     static r.asm\n";
    EXPECT_EQ(MapFileSymbols(kMap), (Symbols{{"Cnt", 0x20}, {"Delay", 0}}));
}

// What a relocatable module's code takes: past its last instruction, in words (bytes on
// PIC18, where a two-word instruction shows both); its RAM (res) and the symbol table are no
// code. Excerpts of gpasm -c's list files of a delay module.
TEST(ToolOutput, ReadsWhereAModulesCodeEnds) {
    constexpr const char kMidrange[] =
        "  0000                00002         global    D1\n"
        "0000                  00005 Vako0   res       1\n"
        "0000   30F8           00011 D1      movlw     .248      ; 1\n"
        "0001   00??           00012         movwf     Vako0     ; 1 |\n"
        "0004   2???           00015         goto      D1_P0     ; 2\n"
        "0007   0008           00018         return              ; 2+2\n"
        "SYMBOL TABLE\n"
        "D1_P0                             00000009\n";
    EXPECT_EQ(ListedCodeEnd(kMidrange, false), 8U);
    constexpr const char kPic18[] =
        "000000                00005 Vako0   res       1\n"
        "000000 0EF8           00011 D1      movlw     .248\n"
        "00000E EF?? F0??      00018         goto      D1_P0\n";
    EXPECT_EQ(ListedCodeEnd(kPic18, true), 0x12U);
    EXPECT_EQ(ListedCodeEnd("", false), 0U);
}

}  // namespace
}  // namespace tardimancer::verify
