#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Shapes worked by hand from the cycle equation of routine_shape.h.
const RoutineShape k2000{{249}, 8, 3};     // 8*249 + 3 + 5
const RoutineShape k2089{{4, 129}, 4, 4};  // (4*129 + 4)*4 + 4 + 5
const RoutineShape k123456789{{242, 178, 159}, 18, 0};

DelayRequest Delay(std::string name, std::int32_t cycles, RoutineShape shape) {
    return DelayRequest{std::move(name), cycles, std::move(shape), {}};
}

std::string File(const std::vector<DelayRequest>& delays, const FileOptions& options) {
    return ListingText(delays, options, MarchSeventh1999());
}

FileOptions Include() {
    FileOptions options;
    options.include_form = true;
    return options;
}

// What the window's memo holds after the text is written into it over a search's ticks.
std::string MemoText(const std::string& text) {
    StringMemo memo;
    memo.ReplaceText("Procesando... Espere .... \r\nx\r\nx");
    WriteLines(memo, text);
    return memo.Text();
}

// The window's memo receives the default form line by line and ends up with exactly its text.
TEST(ListingFile, DefaultMemoFormIsTheWindowsListing) {
    for (const DelayRequest& delay :
         {Delay("DEMORA", 2000, k2000), Delay("DEMORA", 2089, k2089),
          Delay("DEMORA", 123456789, k123456789), Delay("DEMORA", 5, {{}, 0, 5})}) {
        const std::string text = File({delay}, {});
        EXPECT_EQ(MemoText(text), text);
    }
}

// The window's listing of 2000 cycles has its routine on lines 4 to 14; every other line
// becomes a comment, unless it is one already.
TEST(ListingFile, IncludeFormDeclaresTheCountersAndCommentsAllButTheRoutine) {
    std::vector<std::string> expected{
        "; Registros de las rutinas de este archivo (nunca corren a la vez)",
        "        cblock    0x20",
        "        Vako0",
        "        endc",
    };
    const auto memo = SplitLines(File({Delay("DEMORA", 2000, k2000)}, {}));
    ASSERT_EQ(memo.size(), 27U);
    for (std::size_t i = 0; i < memo.size(); ++i) {
        const std::string& line = memo[i];
        const bool kept = (i >= 4 && i <= 14) || line.starts_with(";");
        expected.push_back(kept ? line : line.empty() ? ";" : "; " + line);
    }
    EXPECT_EQ(SplitLines(File({Delay("DEMORA", 2000, k2000)}, Include())), expected);
    EXPECT_EQ(LineAt(expected, 18), "        return              ; 2+2 Fin.");
    EXPECT_EQ(LineAt(expected, 30),
              "; call DEMORA      ; Delay 2000 ciclos (incluyen  call+return)");
}

TEST(ListingFile, IncludeFormLoadsFullPassesAsZeroAndSaysSo) {
    const auto lines = SplitLines(File({Delay("DEMORA", 2061, {{256}, 8, 8})}, Include()));
    EXPECT_EQ(LineAt(lines, 8),
              "DEMORA  movlw     .0        ; 1 set numero de repeticion  (.0 = 256 pasadas)");
    const auto memo = SplitLines(File({Delay("DEMORA", 2061, {{256}, 8, 8})}, {}));
    EXPECT_EQ(LineAt(memo, 4), "DEMORA  movlw     .256      ; 1 set numero de repeticion ");
}

// Below 12 cycles the memo has straight-line code; an include file still has a routine to
// call, its call and return taking 4 of the cycles.
TEST(ListingFile, IncludeFormMakesShortCountsCallable) {
    const auto lines = SplitLines(File({Delay("DEMORA", 7, {{}, 0, 7})}, Include()));
    ASSERT_GE(lines.size(), 8U);
    EXPECT_EQ(std::vector(lines.begin() + 4, lines.begin() + 8),
              (std::vector<std::string>{"DEMORA  ", "VakoL1  goto VakoL2         ; 2 ciclos delay",
                                        "VakoL2  clrwdt              ; 1 ciclo delay",
                                        "        return              ; 2+2 Fin."}));
    EXPECT_EQ(LineAt(lines, 0), ";-------------------------------------------------------------")
        << "no counter to declare";
    EXPECT_EQ(lines.back(), "; call DEMORA      ; Delay 7 ciclos (incluyen  call+return)");

    const auto four = SplitLines(File({Delay("DEMORA", 4, {{}, 0, 4})}, Include()));
    EXPECT_EQ(LineAt(four, 5), "        return              ; 2+2 Fin.");

    try {
        File({Delay("DEMORA", 2000, k2000), Delay("Short", 3, {{}, 0, 3})}, Include());
        ADD_FAILURE() << "3 cycles were taken";
    } catch (const InvalidRequest& e) {
        EXPECT_STREQ(e.what(),
                     "a delay below 4 cycles cannot be a routine to call (the call and the "
                     "return take 4): write it in place");
        EXPECT_EQ(e.request(), 1U);
    }
    EXPECT_NO_THROW(File({Delay("DEMORA", 3, {{}, 0, 3})}, {})) << "the memo form writes it";
}

TEST(ListingFile, NamesDeriveEveryLabelAndLongLabelsKeepOneBlank) {
    const auto lines = SplitLines(File(
        {Delay("Wait1s", 123456789, k123456789), Delay("Wait1msLong", 2089, k2089)}, Include()));
    const std::vector<std::string> expected{
        "Wait1s  movlw     .242      ; 1 set numero de repeticion  (C)",
        "        movwf     Vako0     ; 1 |",
        "Wait1s_P0 movlw     .178      ; 1 set numero de repeticion  (B)",
        "        movwf     Vako1     ; 1 |",
        "Wait1s_P1 movlw     .159      ; 1 set numero de repeticion  (A)",
        "        movwf     Vako2     ; 1 |",
        "Wait1s_P2 clrwdt              ; 1 clear watchdog",
        "Wait1s_L1 goto Wait1s_L2      ; 2 ciclos delay",
    };
    ASSERT_GE(lines.size(), 20U);
    EXPECT_EQ(std::vector(lines.begin() + 8, lines.begin() + 16), expected);
    EXPECT_EQ(LineAt(lines, 24), "        goto      Wait1s_P2 ; 2 no, loop");
    const std::string file(File({Delay("Wait1msLong", 2089, k2089)}, Include()));
    EXPECT_NE(file.find("\r\nWait1msLong movlw     .4        ; 1 set numero de repeticion  (B)"),
              std::string::npos);
    EXPECT_NE(file.find("\r\n        goto      Wait1msLong_P2 ; 2 no, loop\r\n"),
              std::string::npos);
    EXPECT_NE(file.find("\r\n; call Wait1msLong ; Delay 2089 ciclos"), std::string::npos);
}

struct Refusal {
    const char* name;
    std::vector<DelayRequest> delays;
    std::vector<std::string> registers;
    const char* message;
    std::optional<std::size_t> request;
};

TEST(ListingFile, RefusesWhatWouldNotAssemble) {
    const std::string symbol_rule = "a name is letters, digits and _, not starting with a digit";
    const std::string name32(32, 'N');
    const std::string name30(30, 'N');
    const Refusal cases[] = {
        {"empty name", {Delay("", 2000, k2000)}, {}, symbol_rule.c_str(), 0},
        {"digit first", {Delay("9Wait", 2000, k2000)}, {}, symbol_rule.c_str(), 0},
        {"hyphen",
         {Delay("DEMORA", 2000, k2000), Delay("Wait-1", 2000, k2000)},
         {},
         symbol_rule.c_str(),
         1},
        {"non-ASCII letter", {Delay("Espera\xC3\xB1", 2000, k2000)}, {}, symbol_rule.c_str(), 0},
        {"33 characters",
         {Delay(name32 + "N", 2000, k2000)},
         {},
         "a name is at most 32 characters",
         0},
        // Its labels run to ..._L5 and ..._P0: 3 characters more than the name.
        {"derived label too long",
         {Delay(name30, 2000, k2000)},
         {},
         "this delay adds up to 3 characters to its name for its labels, which are at most 32: "
         "its name may have at most 29",
         0},
        {"two DEMORA",
         {Delay("DEMORA", 2000, k2000), Delay("DEMORA", 7, {{}, 0, 7})},
         {},
         "two delays of one file, or a delay and a register, use the label DEMORA: give each "
         "delay its own name",
         1},
        {"a name that is a derived label",
         {Delay("Wait", 2000, k2000), Delay("Wait_P0", 2000, k2000)},
         {},
         "two delays of one file, or a delay and a register, use the label Wait_P0: give each "
         "delay its own name",
         1},
        {"a name that is a register",
         {Delay("Vako0", 2000, k2000)},
         {},
         "two delays of one file, or a delay and a register, use the label Vako0: give each "
         "delay its own name",
         0},
        {"too few registers",
         {Delay("DEMORA", 2089, k2089)},
         {"R0"},
         "1 registers given, but a routine of this file has 2 loops and needs one for each",
         std::nullopt},
        {"register twice",
         {Delay("DEMORA", 2089, k2089)},
         {"R0", "R0"},
         "each loop needs a register of its own: R0 is given twice",
         std::nullopt},
        {"register not a symbol",
         {Delay("DEMORA", 2089, k2089)},
         {"R0", "0x21"},
         "a register is letters, digits and _, not starting with a digit, at most 32 characters",
         std::nullopt},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        FileOptions options = Include();
        options.registers = c.registers;
        try {
            File(c.delays, options);
            ADD_FAILURE() << "taken";
        } catch (const InvalidRequest& e) {
            EXPECT_STREQ(e.what(), c.message);
            if (c.request) {
                EXPECT_EQ(e.request(), c.request);
            }
        }
    }
    EXPECT_NO_THROW(File({Delay(name30, 4, {{}, 0, 4})}, Include()))
        << "a routine without filler labels leaves room for a longer name";
}

// gpasm reads its instructions, pseudo-instructions and directives whatever their case, and
// the headers' symbols only as they are spelt; each refused word is held to gpasm by the proof.
TEST(ListingFile, RefusesNamesGpasmReadsAsItsOwn) {
    const std::string instruction = "a PIC instruction, which gpasm does not take as a label";
    const std::string directive = "a gpasm directive, which it does not take as a label";
    const std::string pseudo =
        "one of gpasm's pseudo-instructions, which it does not take as a label";
    const std::string symbol =
        "a symbol that the parts' header files define (a register, a bit or an operand), so "
        "gpasm would find it defined twice";
    const struct {
        const char* name;
        std::vector<std::string> registers;
        std::string message;
    } cases[] = {
        {"nop", {}, "the name 'nop' is " + instruction},
        {"NoP", {}, "the name 'NoP' is " + instruction},
        {"rcall", {}, "the name 'rcall' is " + instruction},
        {"B", {}, "the name 'B' is " + pseudo},
        {"SKPZ", {}, "the name 'SKPZ' is " + pseudo},
        {"end", {}, "the name 'end' is " + directive},
        {"Cblock", {}, "the name 'Cblock' is " + directive},
        {"high", {}, "the name 'high' is " + directive},
        {"STATUS", {}, "the name 'STATUS' is " + symbol},
        {"Wait", {"X", "Y", "Z"}, "the register name 'Z' is " + symbol},
        {"Wait", {"W", "X"}, "the register name 'W' is " + symbol},
        {"Wait", {"Outer", "movfw"}, "the register name 'movfw' is " + pseudo},
        {"Wait", {"list"}, "the register name 'list' is " + directive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileOptions options = Include();
        options.registers = c.registers;
        try {
            File({Delay("Wait0", 2000, k2000), Delay(c.name, 2000, k2000)}, options);
            ADD_FAILURE() << "taken";
        } catch (const InvalidRequest& e) {
            EXPECT_EQ(e.what(), c.message);
            EXPECT_EQ(e.request(), c.registers.empty() ? std::optional<std::size_t>(1)
                                                       : std::nullopt);
        }
    }
    FileOptions free = Include();
    free.registers = {"status", "c", "w", "Nop1"};
    EXPECT_NO_THROW(File({Delay("end_", 2000, k2000), Delay("Bz2", 2000, k2000)}, free))
        << "a symbol in another case, and words that only begin like reserved ones, are free";
    EXPECT_THROW(File({Delay("nop", 5, {{}, 0, 5})}, {}), InvalidRequest)
        << "the memo form is pasted into a source as well";
}

TEST(ListingFile, NeverWritesAShapeUnderACountItDoesNotTake) {
    const RoutineShape short_inner_pass{{249}, 3, 11};  // 3*249 + 11 + 5 = 763
    const RoutineShape too_many_passes{{257}, 4, 0};    // 4*257 + 5 = 1033
    EXPECT_THROW(File({Delay("DEMORA", 2001, k2000)}, {}), std::logic_error);
    EXPECT_THROW(File({Delay("DEMORA", 763, short_inner_pass)}, {}), std::logic_error);
    EXPECT_THROW(File({Delay("DEMORA", 1033, too_many_passes)}, {}), std::logic_error);
    EXPECT_NO_THROW(File({Delay("DEMORA", 2061, {{256}, 8, 8})}, {}));
}

// Shapes no solver makes, each of which an unchecked sum would write under the wrong count.
TEST(ListingFile, NeverWritesAMalformedShape) {
    // 61 loops of 2 passes take ((4*2 + 4)*2 + 4)... = 2^64 - 8 + 103 + 5 cycles, which a
    // 64-bit sum wraps to 100; an 8388609-cycle inner pass of 256 passes and 2^31 - 2 cycles of
    // filler wrap a 32-bit one to 259.
    const RoutineShape wraps_to_100{std::vector<std::int32_t>(61, 2), 4, 103};
    const RoutineShape wraps_to_259{{256}, 8388609, 2147483646};
    const struct {
        std::int32_t cycles;
        RoutineShape shape;
        bool include_form;
    } cases[] = {
        {100, wraps_to_100, false},
        {259, wraps_to_259, false},
        {2147483647, {{256, 256, 256, 256, 256, 256, 256, 256}, 2147483647, 2147483647}, false},
        {100000, {{}, 0, 100000}, false},  // straight-line code of more than 32,767 cycles
        {100000, {{}, 0, 100000}, true},
        {32768, {{}, 0, 32768}, false},  // one past the longest
        {32768, {{}, 0, 32768}, true},
        {7, {{}, 0, 5}, false},  // filler that is not the count
        {7, {{}, 0, 5}, true},
        {-5, {{}, 0, -5}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cycles);
        FileOptions options;
        options.include_form = c.include_form;
        EXPECT_THROW(File({Delay("DEMORA", c.cycles, c.shape)}, options), std::logic_error);
    }
    EXPECT_NO_THROW(File({Delay("DEMORA", 32767, {{}, 0, 32767})}, {}));
    EXPECT_NO_THROW(File({Delay("DEMORA", 0, {{}, 0, 0})}, {}));
}

TEST(ListingFile, RegistersAreSharedAndDeclaredOnce) {
    FileOptions options = Include();
    options.registers = {"Outer", "Middle", "Inner", "Spare"};
    const std::string file =
        File({Delay("Wait1", 2089, k2089), Delay("Wait2", 123456789, k123456789),
              Delay("Wait3", 7, {{}, 0, 7})},
             options);
    const auto lines = SplitLines(file);
    EXPECT_EQ(std::vector(lines.begin(), lines.begin() + 4),
              (std::vector<std::string>{
                  "; Registros de las rutinas de este archivo (nunca corren a la vez)",
                  "        cblock    0x20", "        Outer, Middle, Inner", "        endc"}));
    EXPECT_EQ(file.find("cblock", file.find("endc")), std::string::npos);
    EXPECT_NE(file.find("\r\n        decfsz    Middle, 1 ; 1 + (1) es el tiempo 0  ? (A)\r\n"),
              std::string::npos)
        << "the two-loop routine counts its inner loop in the second register";
    EXPECT_NE(file.find("\r\n        decfsz    Inner, 1  ; 1 + (1) es el tiempo 0  ? (A)\r\n"),
              std::string::npos);
    EXPECT_NE(file.find("\r\n; - Declaracion oe Middle (registro)\r\n"), std::string::npos);
    EXPECT_EQ(file.find("Spare"), std::string::npos);
}

TEST(ListingFile, DeclarationAtAGivenAddressOrLeftToTheUser) {
    FileOptions options = Include();
    options.declaration.address = 0x4C;
    EXPECT_EQ(LineAt(SplitLines(File({Delay("DEMORA", 2089, k2089)}, options)), 1),
              "        cblock    0x4C");
    options.declaration = {Declaration::Kind::None, std::nullopt};
    const auto lines = SplitLines(File({Delay("DEMORA", 2089, k2089)}, options));
    EXPECT_EQ(LineAt(lines, 0), "; Registros que este archivo usa y no declara: Vako0, Vako1");
    EXPECT_EQ(LineAt(lines, 1), ";-------------------------------------------------------------");
}

TEST(ListingFile, NotesFollowTheDescriptionOnLinesOfTheirOwn) {
    DelayRequest delay = Delay("DEMORA", 2000, k2000);
    delay.notes = {"Pedido: 1 ms a 8 MHz", "Error: 0 ciclos\r\n(0 ppm)\t"};
    const auto lines = SplitLines(File({delay}, {}));
    ASSERT_GE(lines.size(), 7U);
    EXPECT_EQ(std::vector(lines.begin() + 2, lines.begin() + 6),
              (std::vector<std::string>{
                  "; Descripcion: Delay 2000 ciclos", "; Pedido: 1 ms a 8 MHz",
                  "; Error: 0 ciclos  (0 ppm) ",
                  ";-------------------------------------------------------------"}));
    EXPECT_EQ(LineAt(lines, 6), "DEMORA  movlw     .249      ; 1 set numero de repeticion ");
}

// A fourth loop goes on the three-loop pattern: the next register, letter and head label.
TEST(ListingFile, FourLoopsGoOnThePattern) {
    // ((6*4 + 4)*3 + 4)*256 + 4 = 22532; *2 + 1 + 5 = 45070.
    const auto lines = SplitLines(File({Delay("DEMORA", 45070, {{2, 256, 3, 4}, 6, 1})}, {}));
    const std::vector<std::string> expected{
        "DEMORA  movlw     .2        ; 1 set numero de repeticion  (D)",
        "        movwf     Vako0     ; 1 |",
        "PLoop0  movlw     .256      ; 1 set numero de repeticion  (C)",
        "        movwf     Vako1     ; 1 |",
        "PLoop1  movlw     .3        ; 1 set numero de repeticion  (B)",
        "        movwf     Vako2     ; 1 |",
        "PLoop2  movlw     .4        ; 1 set numero de repeticion  (A)",
        "        movwf     Vako3     ; 1 |",
        "PLoop3  clrwdt              ; 1 clear watchdog",
        "VakoL1  goto VakoL2         ; 2 ciclos delay",
        "VakoL2  ",
        "        decfsz    Vako3, 1  ; 1 + (1) es el tiempo 0  ? (A)",
        "        goto      PLoop3    ; 2 no, loop",
        "        decfsz    Vako2,  1 ; 1 + (1) es el tiempo 0  ? (B)",
        "        goto      PLoop2    ; 2 no, loop",
        "        decfsz    Vako1,  1 ; 1 + (1) es el tiempo 0  ? (C)",
        "        goto      PLoop1    ; 2 no, loop",
        "        decfsz    Vako0,  1 ; 1 + (1) es el tiempo 0  ? (D)",
        "        goto      PLoop0    ; 2 no, loop",
        "        clrwdt              ; 1 ciclo delay",
        "        return              ; 2+2 Fin.",
    };
    ASSERT_GE(lines.size(), 4 + expected.size());
    EXPECT_EQ(std::vector(lines.begin() + 4, lines.begin() + 4 + 21), expected);
    EXPECT_EQ(LineAt(lines, 34), "- Declaracion de Vako3 (registro)");
}

// Every name compared with every other would take hours here (a command line's 32,766 took
// 5.4 s); the check is one pass, so the test's time limit is never near.
TEST(ListingFile, ManyRegistersAreCheckedInOnePass) {
    FileOptions options;
    for (int i = 0; i < 300000; ++i) {
        options.registers.push_back("R" + std::to_string(i));
    }
    EXPECT_NO_THROW(CheckRequests({}, options));
    options.registers.push_back("R299998");
    try {
        CheckRequests({}, options);
        ADD_FAILURE() << "taken";
    } catch (const InvalidRequest& e) {
        EXPECT_STREQ(e.what(), "each loop needs a register of its own: R299998 is given twice");
    }
}

}  // namespace
}  // namespace tardimancer::listing
