// --check-program through its library on programs written the usual way for parts of each
// family, each with an include file of this program's: silent on the clean ones, and each
// planted hazard found on its line (a write to a counter, the same byte through another bank,
// an interrupt that calls a routine sharing counters with the main loop's, a call from
// another page without pagesel, a baseline call past its reach). The expected addresses and
// lines are worked out by hand from the data sheets' register maps.

#include "cli/check/check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/verify/child_process.h"
#include "cli/verify/interrupt_watch.h"
#include "cli/verify/tool_output.h"
#include "cli/verify/tool_search.h"
#include "request/request.h"
#include "tests/proof/scratch_dir.h"
#include "tests/support/fixed_host.h"

namespace tardimancer::check {
namespace {

// The include file a command line writes.
std::string IncludeFile(const std::vector<std::string>& words) {
    std::vector<std::string_view> args(words.begin(), words.end());
    const request::Host host = tardimancer::testing::FixedEpochHost();
    const request::Result result = request::Run(args, host);
    EXPECT_EQ(result.status, 0) << result.error;
    return result.output;
}

struct Report {
    int status = -1;
    std::string out;
    std::string err;
};

Report Check(
    const std::filesystem::path& program,
    const request::Environment& environment = [](const char* name) { return std::getenv(name); }) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = CheckProgram(program.string(), environment, out, err);
    return {status, out.str(), err.str()};
}

struct Case {
    std::string name;
    std::vector<std::string> include;  // the command line of delay.inc
    std::string program;               // main.asm, which includes it
    int status;
    // Lines the report must hold, each as a part of one line; none for a clean program.
    std::vector<std::string> found;
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases{
        // PIC16F877A: the counter in common RAM, 0x70, which every bank reaches.
        {"midrange_clean",
         {"--include", "--part", "16f877a", "--declare", "cblock=0x70", "--cycles", "1000"},
         "        list p=16f877a\n"
         "        #include <p16f877a.inc>\n"
         "        cblock 0x20\n"
         "        count\n"
         "        endc\n"
         "        org 0\n"
         "        goto start\n"
         "        org 4\n"
         "        retfie\n"
         "start   bsf STATUS, RP0\n"
         "        bsf INTCON, GIE\n"
         "        clrf TRISB\n"
         "        clrf 0xF1\n"  // bank 1's own byte beside the shared one
         "        bcf STATUS, RP0\n"
         "        clrf count\n"
         "loop    call DEMORA\n"
         "        incf count, f\n"
         "        goto loop\n"
         "        #include \"delay.inc\"\n"
         "        end\n",
         0,
         {}},
        {"midrange_hazards",
         {"--include", "--part", "16f877a", "--declare", "cblock=0x70", "--cycles", "1000"},
         "        list p=16f877a\n"
         "        #include <p16f877a.inc>\n"
         "        org 0\n"
         "        goto start\n"
         "        org 4\n"
         "        call DEMORA\n"
         "        retfie\n"
         "start   movwf Vako0\n"
         "        bsf INTCON, GIE\n"
         "        bsf STATUS, RP0\n"
         "        movf 0xF0, w\n"  // the same byte as 0x70
         "        bcf STATUS, RP0\n"
         "loop    call DEMORA\n"
         "        goto loop\n"
         "        #include \"delay.inc\"\n"
         "        end\n",
         6,
         {"main.asm:8: movwf Vako0 writes Vako0 at 0x70, a counter of DEMORA",
          "main.asm:11: movf 0xF0, w reads Vako0 at 0x70, a counter of DEMORA",
          "main.asm:6: the interrupt reaches DEMORA, which shares Vako0 (0x70) with DEMORA"}},
        // A routine at the interrupt vector of a program that never lets interrupts in.
        {"midrange_interrupts_off",
         {"--include", "--part", "16f877a", "--declare", "cblock=0x70", "--cycles", "1000"},
         "        list p=16f877a\n"
         "        #include <p16f877a.inc>\n"
         "        org 0\n"
         "        goto start\n"
         "        org 4\n"
         "        call DEMORA\n"
         "        retfie\n"
         "start   bcf INTCON, GIE\n"
         "loop    call DEMORA\n"
         "        goto loop\n"
         "        #include \"delay.inc\"\n"
         "        end\n",
         0,
         {}},
        // The routine in page 1: called from page 0 once with pagesel and once without, and
        // from the interrupt, which may come while page 1 is selected.
        {"midrange_cross_page",
         {"--include", "--part", "16f877a", "--declare", "cblock=0x70", "--cycles", "1000"},
         "        list p=16f877a\n"
         "        #include <p16f877a.inc>\n"
         "        org 0\n"
         "        goto start\n"
         "        org 4\n"
         "        call DEMORA\n"
         "        retfie\n"
         "start   pagesel DEMORA\n"
         "        bsf INTCON, GIE\n"
         "        call DEMORA\n"
         "        pagesel $\n"
         "loop    call DEMORA\n"
         "        goto loop\n"
         "        org 0x800\n"
         "        #include \"delay.inc\"\n"
         "        end\n",
         6,
         {"main.asm:6: call DEMORA calls DEMORA in page 1 from page 0 without pagesel: the page "
          "bits are not known here",
          "main.asm:12: call DEMORA goes to page 0, not to DEMORA in page 1: pagesel DEMORA"}},
        // PIC16F628A with Microchip's template: its interrupt saves W and STATUS at 0x70 and
        // 0x71, where these counters are (under names of the program's own, which no guard of
        // the include file knows); banksel and a routine that selects banks between.
        {"midrange_template_interrupt",
         {"--include", "--part", "16f628a", "--declare", "cblock=0x70", "--cycles", "5000"},
         "        list p=16f628a\n"
         "        #include <p16f628a.inc>\n"
         "isr_w       EQU 0x70\n"
         "isr_status  EQU 0x71\n"
         "        cblock 0x20\n"
         "        ticks\n"
         "        endc\n"
         "        org 0\n"
         "        goto main\n"
         "        org 4\n"
         "        movwf isr_w\n"
         "        movf STATUS, w\n"
         "        movwf isr_status\n"
         "        bcf INTCON, T0IF\n"
         "        incf ticks, f\n"
         "        movf isr_status, w\n"
         "        movwf STATUS\n"
         "        swapf isr_w, f\n"
         "        swapf isr_w, w\n"
         "        retfie\n"
         "main    banksel TRISB\n"
         "        clrf TRISB\n"
         "        call setup\n"
         "        clrf ticks\n"
         "loop    call DEMORA\n"
         "        comf PORTB, f\n"
         "        goto loop\n"
         "setup   banksel OPTION_REG\n"
         "        movlw 0x07\n"
         "        movwf OPTION_REG\n"
         "        banksel INTCON\n"
         "        bsf INTCON, T0IE\n"
         "        bsf INTCON, GIE\n"
         "        return\n"
         "        #include \"delay.inc\"\n"
         "        end\n",
         6,
         {"main.asm:11: movwf isr_w writes Vako0 at 0x70, a counter of DEMORA\n",
          "main.asm:13: movwf isr_status writes Vako1 at 0x71, a counter of DEMORA\n",
          "main.asm:16: movf isr_status, w reads Vako1 at 0x71, a counter of DEMORA\n",
          "main.asm:18: swapf isr_w, f writes Vako0 at 0x70, a counter of DEMORA\n",
          "main.asm:19: swapf isr_w, w reads Vako0 at 0x70, a counter of DEMORA\n",
          "main.asm: 5 hazards found\n"}},
        // PIC16F877A, counters at the start of bank 0: a byte of bank 1 at the same offset is
        // another byte; where the bank is not known, it may be the counter.
        {"midrange_banked",
         {"--include", "--declare", "cblock=0x20", "--cycles", "1000"},
         "        list p=16f877a\n"
         "        #include <p16f877a.inc>\n"
         "        org 0\n"
         "        bsf STATUS, RP0\n"
         "        clrf 0xA0\n"
         "        bcf STATUS, RP0\n"
         "        call DEMORA\n"
         "        call setbank\n"
         "        clrf 0x20\n"
         "loop    goto loop\n"
         "setbank movwf STATUS\n"
         "        return\n"
         "        #include \"delay.inc\"\n"
         "        end\n",
         6,
         {"main.asm:9: clrf 0x20 may write Vako0 at 0x20, a counter of DEMORA: the bank is "
          "not known here"}},
        // Counters in bank 1 alone: bank 1's 0xA0 is the counter, bank 0's 0x20 another
        // byte; the routine is proved in place from bank 1, where its caller selects it.
        {"midrange_bank1",
         {"--include", "--declare", "cblock=0xA0", "--cycles", "1000"},
         "        list p=16f877a\n"
         "        #include <p16f877a.inc>\n"
         "        org 0\n"
         "        banksel TRISB\n"
         "        call DEMORA\n"
         "        clrf 0xA0\n"
         "        banksel PORTB\n"
         "        clrf 0x20\n"
         "loop    goto loop\n"
         "        #include \"delay.inc\"\n"
         "        end\n",
         6,
         {"main.asm:6: clrf 0xA0 writes Vako0 at 0xA0, a counter of DEMORA\n",
          "main.asm: 1 hazard found\n"}},
        // A jump table after a write to PCL: each entry followed with the bank it is entered
        // with. In bank 0, 0xA0 is 0x20, the counter (gpasm keeps the operand's low 7 bits).
        {"midrange_jump_table",
         {"--include", "--declare", "cblock=0x20", "--cycles", "1000"},
         "        list p=16f877a\n"
         "        #include <p16f877a.inc>\n"
         "        org 0\n"
         "        movlw 1\n"
         "        call dispatch\n"
         "loop    goto loop\n"
         "dispatch\n"
         "        addwf PCL, f\n"
         "        goto first\n"
         "        goto second\n"
         "first   clrf 0xA0\n"
         "        return\n"
         "second  bsf STATUS, RP0\n"
         "        clrf 0x20\n"
         "        bcf STATUS, RP0\n"
         "        call DEMORA\n"
         "        return\n"
         "        #include \"delay.inc\"\n"
         "        end\n",
         6,
         {"main.asm:11: clrf 0xA0 writes Vako0 at 0x20, a counter of DEMORA\n",
          "main.asm: 1 hazard found\n"}},
        // PIC16F84: bank 1 mirrors all of bank 0's RAM.
        {"midrange_mirrored",
         {"--include", "--part", "16f84", "--declare", "cblock=0x0C", "--cycles", "500"},
         "        list p=16f84\n"
         "        #include <p16f84.inc>\n"
         "        org 0\n"
         "        bsf STATUS, RP0\n"
         "        clrf 0x8C\n"
         "        bcf STATUS, RP0\n"
         "        call DEMORA\n"
         "loop    goto loop\n"
         "        #include \"delay.inc\"\n"
         "        end\n",
         6,
         {"main.asm:5: clrf 0x8C writes Vako0 at 0x0C"}},
        // PIC16F1825: common RAM 0x70 from bank 2; movlp as pagesel writes it.
        {"enhanced_clean",
         {"--include", "--part", "16f1825", "--declare", "cblock=0x70", "--delay",
          "wait=2000cycles"},
         "        list p=16f1825\n"
         "        #include <p16f1825.inc>\n"
         "        org 0\n"
         "        goto start\n"
         "        org 4\n"
         "        retfie\n"
         "start   movlb 1\n"
         "        clrf 0x20\n"
         "        movlb 0\n"
         "        pagesel wait\n"
         "        call wait\n"
         "        pagesel $\n"
         "loop    goto loop\n"
         "        org 0x800\n"
         "        #include \"delay.inc\"\n"
         "        end\n",
         0,
         {}},
        // In English: the same routines found by the language's own lines.
        {"enhanced_hazards",
         {"--include", "--lang", "en", "--part", "16f1825", "--declare", "cblock=0x70", "--delay",
          "wait=2000cycles"},
         "        list p=16f1825\n"
         "        #include <p16f1825.inc>\n"
         "        org 0\n"
         "        goto start\n"
         "        org 4\n"
         "        call wait\n"
         "        retfie\n"
         "start   movlb 2\n"
         "        bsf INTCON, GIE\n"
         "        incf 0x70, f\n"
         "        call wait\n"
         "loop    goto loop\n"
         "        org 0x800\n"
         "        #include \"delay.inc\"\n"
         "        end\n",
         6,
         {"main.asm:10: incf 0x70, f writes Vako0 at 0x70, a counter of wait",
          "main.asm:6: call wait goes to page 0, not to wait in page 1",
          "main.asm:11: call wait goes to page 0, not to wait in page 1"}},
        // PIC12F509: two pages of 512 words, call reaches the first 256 of each.
        {"baseline_clean",
         {"--include", "--part", "12f509", "--declare", "cblock=0x07", "--cycles", "300"},
         "        list p=12f509\n"
         "        #include <p12f509.inc>\n"
         "        org 0\n"
         "        bsf STATUS, PA0\n"
         "        call DEMORA\n"
         "        bcf STATUS, PA0\n"
         "loop    goto loop\n"
         "        org 0x200\n"
         "        #include \"delay.inc\"\n"
         "        end\n",
         0,
         {}},
        {"baseline_hazards",
         {"--include", "--part", "12f509", "--declare", "cblock=0x07", "--cycles", "300"},
         "        list p=12f509\n"
         "        #include <p12f509.inc>\n"
         "        org 0\n"
         "        call DEMORA\n"
         "        movwf Vako0\n"
         "loop    goto loop\n"
         "        org 0x200\n"
         "        #include \"delay.inc\"\n"
         "        end\n",
         6,
         {"main.asm:4: call DEMORA goes to page 0, not to DEMORA in page 1",
          "main.asm:5: movwf Vako0 writes Vako0 at 0x07"}},
        // PIC18F452: the counters in the access RAM; bank 1's 0x100 is another byte.
        {"pic18_clean",
         {"--include", "--lang", "en", "--part", "18f452", "--declare", "cblock=0x00", "--cycles",
          "5000"},
         "        list p=18f452\n"
         "        #include <p18f452.inc>\n"
         "        org 0\n"
         "        goto start\n"
         "        org 8\n"
         "        retfie FAST\n"
         "start   movlb 1\n"
         "        clrf 0x00, BANKED\n"
         "        rcall DEMORA\n"
         "loop    bra loop\n"
         "        #include \"delay.inc\"\n"
         "        end\n",
         0,
         {}},
        {"pic18_hazards",
         {"--include", "--part", "18f452", "--declare", "cblock=0x00", "--cycles", "5000"},
         "        list p=18f452\n"
         "        #include <p18f452.inc>\n"
         "        org 0\n"
         "        goto start\n"
         "        org 8\n"
         "        rcall DEMORA\n"
         "        retfie FAST\n"
         "start   movff PORTB, Vako1\n"
         "        bsf INTCON, GIE\n"
         "        lfsr 0, 0x20\n"
         "        clrf POSTINC0\n"
         "        rcall DEMORA\n"
         "loop    bra loop\n"
         "        #include \"delay.inc\"\n"
         "        end\n",
         6,
         {"main.asm:8: movff PORTB, Vako1 writes Vako1 at 0x01, a counter of DEMORA",
          "main.asm:6: the interrupt reaches DEMORA, which shares Vako0 (0x00)",
          "main.asm:11: 1 indirect write (FSR/INDF), this one, is not checked"}},
        // A compact file: its delays run on into the shared loop, whose counters are theirs,
        // and a W-count routine, proved with W = 1 (1000 cycles, the movlw included).
        {"compact_clean",
         {"--include", "--compact", "--part", "16f877a", "--clock", "4MHz", "--delay",
          "Wait1ms=1ms", "--delay", "Wait100ms=100ms", "--delay", "Wait14=14cycles",
          "--delay-w", "Wms=1ms"},
         "        list p=16f877a\n"
         "        #include <p16f877a.inc>\n"
         "        org 0\n"
         "start   call Wait1ms\n"
         "        call Wait100ms\n"
         "        call Wait14\n"
         "        movlw .25\n"
         "        call Wms\n"
         "        goto start\n"
         "        #include \"delay.inc\"\n"
         "        end\n",
         0,
         {"Wait100ms at 0x0008 in gpsim", "Wms at 0x0013 in gpsim"}},
        // The program writes the loop's low counter (0x71), and the interrupt calls a delay
        // of the loop that the main loop calls too.
        {"compact_hazards",
         {"--include", "--compact", "--part", "16f877a", "--delay", "Wait=5000cycles", "--declare",
          "cblock=0x70"},
         "        list p=16f877a\n"
         "        #include <p16f877a.inc>\n"
         "        org 0\n"
         "        goto start\n"
         "        org 4\n"
         "        call Wait\n"
         "        retfie\n"
         "start   clrf Vako1\n"
         "        bsf INTCON, GIE\n"
         "loop    call Wait\n"
         "        goto loop\n"
         "        #include \"delay.inc\"\n"
         "        end\n",
         6,
         {"main.asm:8: clrf Vako1 writes Vako1 at 0x71, a counter of Wait",
          "main.asm:6: the interrupt reaches Wait, which shares Vako0 (0x70) with Wait"}},
    };
    return cases;
}

class CheckProgramTest : public ::testing::TestWithParam<Case> {};

TEST_P(CheckProgramTest, FindsWhatWasPlantedAndNothingElse) {
    const Case& c = GetParam();
    const proof::ScratchDir dir;
    proof::WriteFile(dir.Path() / "delay.inc", IncludeFile(c.include));
    proof::WriteFile(dir.Path() / "main.asm", c.program);
    const Report report = Check(dir.Path() / "main.asm");
    EXPECT_EQ(report.status, c.status) << report.out << report.err;
    EXPECT_EQ(report.err, "");
    for (const std::string& part : c.found) {
        EXPECT_NE(report.out.find(part), std::string::npos) << part << "\n" << report.out;
    }
    // Every routine proved where it stands.
    EXPECT_NE(report.out.find("cycles in place, as its usage line says"), std::string::npos)
        << report.out;
    if (c.status == 0) {
        EXPECT_NE(report.out.find("main.asm: nothing found"), std::string::npos) << report.out;
    }
    // Nothing written beside the user's files.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"delay.inc", "main.asm"}));
}

INSTANTIATE_TEST_SUITE_P(Programs, CheckProgramTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return param.param.name;
                         });

// A program gplink linked from the user's object and a module of this program's: its .cod,
// .hex and .map read as they stand, nothing written beside them. The program writes the
// module's counter through bank 1's view of the shared RAM, where the linker put it (linked
// once to learn where, then again with the write).
TEST(CheckProgram, ReadsALinkedProgram) {
    const proof::ScratchDir dir;
    proof::WriteFile(dir.Path() / "delay.asm",
                     IncludeFile({"--module", "--part", "16f877a", "--delay", "Wait=1000cycles"}));
    const char* path = std::getenv("PATH");
    const auto gpasm = verify::FindTool("gpasm", path);
    const auto gplink = verify::FindTool("gplink", path);
    ASSERT_TRUE(gpasm && gplink);
    const verify::InterruptWatch watch;
    const auto link = [&](const std::string& write) {
        proof::WriteFile(dir.Path() / "main.asm",
                         "        list p=16f877a\n"
                         "        #include <p16f877a.inc>\n"
                         "        extern Wait\n"
                         "rst     code 0\n"
                         "        pagesel start\n"
                         "        goto start\n"
                         "        code\n"
                         "start   bsf STATUS, RP0\n"
                         "        " +
                             write +
                             "\n"
                             "        bcf STATUS, RP0\n"
                             "        pagesel Wait\n"
                             "        call Wait\n"
                             "        pagesel $\n"
                             "loop    goto loop\n"
                             "        end\n");
        for (const auto& [tool, args] :
             std::vector<std::pair<std::filesystem::path, std::vector<std::string>>>{
                 {*gpasm, {"-c", "main.asm"}},
                 {*gpasm, {"-c", "-p", "16f877a", "delay.asm"}},
                 {*gplink, {"-m", "-o", "program.hex", "main.o", "delay.o"}}}) {
            const verify::ToolRun run = verify::RunToEnd(tool, args, dir.Path(), watch);
            ASSERT_EQ(run.status, 0) << run.output;
        }
    };
    link("nop");
    const auto symbols = verify::MapFileSymbols(proof::ReadFile(dir.Path() / "program.map"));
    ASSERT_TRUE(symbols.contains("Vako0"));
    const std::uint32_t counter = symbols.at("Vako0");
    char write[32];
    std::snprintf(write, sizeof write, "movwf 0x%X", counter | 0x80U);
    char expected[96];
    std::snprintf(expected, sizeof expected,
                  "main.asm:9: %s writes Vako0 at 0x%02X, a counter of Wait\n", write, counter);
    link(write);
    std::vector<std::string> before;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        before.push_back(entry.path().filename().string());
    }
    const Report report = Check(dir.Path() / "program.cod");
    EXPECT_EQ(report.status, request::kExitCheckHazard) << report.out << report.err;
    EXPECT_NE(report.out.find(expected), std::string::npos) << expected << report.out;
    EXPECT_NE(report.out.find(": Wait at 0x"), std::string::npos) << report.out;
    EXPECT_NE(report.out.find("1000 cycles in place, as its usage line says"), std::string::npos)
        << report.out;
    std::vector<std::string> after;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        after.push_back(entry.path().filename().string());
    }
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
}

// What keeps the check from being made: one line on standard error and its status.
TEST(CheckProgram, SaysWhyTheCheckCannotBeMade) {
    const proof::ScratchDir dir;
    proof::WriteFile(dir.Path() / "plain.asm",
                     "        list p=16f84\n        org 0\nloop    goto loop\n        end\n");
    proof::WriteFile(dir.Path() / "broken.asm",
                     "        list p=16f84\n        #include \"delay.inc\"\n        nonsense 3\n"
                     "        end\n");
    proof::WriteFile(dir.Path() / "delay.inc", IncludeFile({"--include", "--cycles", "100"}));
    const struct {
        std::string program;
        int status;
        std::string line;
    } rows[] = {
        {"missing.asm", request::kExitBadInput, "tardimancer-cli: --check-program: cannot read"},
        {"plain.asm", request::kExitCheckUnavailable,
         "tardimancer-cli: --check-program: no file written by tardimancer-cli is part of"},
        {"broken.asm", request::kExitCheckUnavailable,
         "tardimancer-cli: --check-program: the program did not assemble: "},
    };
    for (const auto& row : rows) {
        const Report report = Check(dir.Path() / row.program);
        EXPECT_EQ(report.status, row.status) << row.program << "\n" << report.err;
        EXPECT_EQ(report.out, "") << row.program;
        EXPECT_TRUE(report.err.starts_with(row.line)) << report.err;
        EXPECT_EQ(std::count(report.err.begin(), report.err.end(), '\n'), 1) << report.err;
    }
    // No tools on PATH: the packages to install.
    const Report bare = Check(dir.Path() / "plain.asm", [](const char* name) -> const char* {
        return std::string_view(name) == "PATH" ? "/nonexistent" : std::getenv(name);
    });
    EXPECT_EQ(bare.status, request::kExitCheckUnavailable);
    EXPECT_EQ(bare.err,
              "tardimancer-cli: --check-program: needs gpasm, gpvc, gpdasm, gpsim on PATH: install "
              "the Debian packages gputils and gpsim\n");
}

}  // namespace
}  // namespace tardimancer::check
