// Include files inside programs written the usual way: the program's own cblock at its first
// RAM, the interrupt save bytes where Microchip's template for the part puts them, a timer
// interrupt every 256 cycles that fires during the delays, and the delays called from every
// bank. gpsim runs it: each call takes its count plus the interrupts' own time, and no byte of
// the program's changes but those its own code writes. Also the guards the include file holds
// against the program's interrupt save names, and the parts that start with XINST on.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "listing/counter_placement.h"
#include "listing/listing_file.h"
#include "listing/part_table.h"
#include "listing/ram_guard.h"
#include "tests/proof/delay_files.h"
#include "tests/proof/part_run.h"
#include "tests/proof/scratch_dir.h"
#include "tests/proof/sim_pieces.h"
#include "tests/proof/with_toolchain.h"

namespace tardimancer::proof {
namespace {

using listing::DelayRequest;
using listing::Family;

// One part's program: what differs from part to part by its data sheet and template.
struct RealProgram {
    const char* part;  // gpasm's name without the p
    const char* config;
    // The template's save bytes and the program's own variables: equ lines and a cblock.
    const char* data;
    std::vector<std::uint32_t> isr_bytes;  // what the interrupt routine writes: saves, ticks
    std::uint32_t ticks;                   // the byte the interrupt routine counts in
    const char* isr;                       // at the interrupt vector; none on baseline
    const char* timer;                     // TMR0 every 256 cycles, interrupts on
    // The cycles of the interrupt routine, retfie included, counted from `isr` by hand.
    std::int64_t isr_cycles;
    friend void PrintTo(const RealProgram& p, std::ostream* os) { *os << p.part; }
};

// What gpsim 0.31 counts for the hardware's call to the interrupt vector beyond the
// instruction it lets finish: one cycle at most.
constexpr std::int64_t kMostEntryCycles = 1;

constexpr const char* kMidrangeIsr =
    "        movwf   w_temp\r\n"
    "        movf    STATUS, w\r\n"
    "        movwf   status_temp\r\n"
    "        bcf     INTCON, T0IF\r\n"
    "        incf    ticks, f\r\n"
    "        movf    status_temp, w\r\n"
    "        movwf   STATUS\r\n"
    "        swapf   w_temp, f\r\n"
    "        swapf   w_temp, w\r\n"
    "        retfie\r\n";  // 9 + 2
// The PIC16F877A template's, which saves PCLATH too.
constexpr const char* kPclathIsr =
    "        movwf   w_temp\r\n"
    "        movf    STATUS, w\r\n"
    "        movwf   status_temp\r\n"
    "        movf    PCLATH, w\r\n"
    "        movwf   pclath_temp\r\n"
    "        bcf     INTCON, T0IF\r\n"
    "        incf    ticks, f\r\n"
    "        movf    pclath_temp, w\r\n"
    "        movwf   PCLATH\r\n"
    "        movf    status_temp, w\r\n"
    "        movwf   STATUS\r\n"
    "        swapf   w_temp, f\r\n"
    "        swapf   w_temp, w\r\n"
    "        retfie\r\n";  // 13 + 2
constexpr const char* kMidrangeTimer =
    "        bsf     STATUS, RP0\r\n"
    "        movlw   b'10001000'\r\n"  // TMR0 on the instruction clock, no prescaler
    "        movwf   OPTION_REG\r\n"
    "        bcf     STATUS, RP0\r\n"
    "        clrf    TMR0\r\n"
    "        movlw   b'10100000'\r\n"  // GIE, T0IE
    "        movwf   INTCON\r\n";
// Enhanced mid-range saves W, STATUS, BSR, FSRs and PCLATH itself.
constexpr const char* kEnhancedIsr =
    "        bcf     INTCON, TMR0IF\r\n"
    "        incf    ticks, f\r\n"
    "        retfie\r\n";  // 2 + 2
constexpr const char* kEnhancedTimer =
    "        banksel OPTION_REG\r\n"
    "        movlw   b'10001000'\r\n"
    "        movwf   OPTION_REG\r\n"
    "        movlb   0\r\n"
    "        clrf    TMR0\r\n"
    "        movlw   b'10100000'\r\n"
    "        movwf   INTCON\r\n";
constexpr const char* kPic18Isr =
    "        movwf   WREG_TEMP, ACCESS\r\n"
    "        movff   STATUS, STATUS_TEMP\r\n"
    "        movff   BSR, BSR_TEMP\r\n"
    "        bcf     INTCON, TMR0IF, ACCESS\r\n"
    "        incf    ticks, f, ACCESS\r\n"
    "        movff   BSR_TEMP, BSR\r\n"
    "        movf    WREG_TEMP, w, ACCESS\r\n"
    "        movff   STATUS_TEMP, STATUS\r\n"
    "        retfie\r\n";  // 1 + 2 + 2 + 1 + 1 + 2 + 1 + 2 + 2
constexpr const char* kPic18Timer =
    "        movlw   b'11001000'\r\n"  // TMR0ON, 8 bits, instruction clock, no prescaler
    "        movwf   T0CON, ACCESS\r\n"
    "        clrf    TMR0L, ACCESS\r\n"
    "        movlw   b'10100000'\r\n"
    "        movwf   INTCON, ACCESS\r\n";

const RealProgram kPrograms[] = {
    // Microchip's PIC16F628A template: w_temp 0x70, status_temp 0x71.
    {"16f628a", "        __config _CP_OFF & _WDT_OFF & _PWRTE_ON & _INTOSC_OSC_NOCLKOUT & _LVP_OFF",
     "w_temp  equ     0x70\r\nstatus_temp equ 0x71\r\nticks   equ     0x72\r\n"
     "        cblock  0x20\r\n        first, second, third\r\n        endc\r\n",
     {0x70, 0x71, 0x72}, 0x72, kMidrangeIsr, kMidrangeTimer, 11},
    // The PIC16F877A's: w_temp, status_temp, pclath_temp at 0x7D-0x7F.
    {"16f877a", "        __config _CP_OFF & _WDT_OFF & _PWRTE_ON & _XT_OSC & _LVP_OFF",
     "w_temp  equ     0x7D\r\nstatus_temp equ 0x7E\r\npclath_temp equ 0x7F\r\n"
     "ticks   equ     0x70\r\n"
     "        cblock  0x20\r\n        first, second, third\r\n        endc\r\n",
     {0x70, 0x7D, 0x7E, 0x7F}, 0x70, kPclathIsr, kMidrangeTimer, 15},
    // The PIC12F675's: w_temp 0x20, status_temp 0x21, the program's variables after them.
    {"12f675", "        __config _CP_OFF & _WDT_OFF & _PWRTE_ON & _INTRC_OSC_NOCLKOUT",
     "w_temp  equ     0x20\r\nstatus_temp equ 0x21\r\n"
     "        cblock  0x22\r\n        ticks, first, second\r\n        endc\r\n",
     {0x20, 0x21, 0x22}, 0x22, kMidrangeIsr, kMidrangeTimer, 11},
    // Enhanced templates: the program's variables at 0x20, the shared ones at 0x70.
    {"12f1822", "        __config _CONFIG1, _WDTE_OFF & _FOSC_INTOSC",
     "        cblock  0x20\r\n        first, second\r\n        endc\r\n"
     "        cblock  0x70\r\n        ticks\r\n        endc\r\n",
     {0x70}, 0x70, kEnhancedIsr, kEnhancedTimer, 4},
    {"16f1823", "        __config _CONFIG1, _WDTE_OFF & _FOSC_INTOSC",
     "        cblock  0x20\r\n        first, second\r\n        endc\r\n"
     "        cblock  0x70\r\n        ticks\r\n        endc\r\n",
     {0x70}, 0x70, kEnhancedIsr, kEnhancedTimer, 4},
    {"16f1788", "        __config _CONFIG1, _WDTE_OFF & _FOSC_INTOSC",
     "        cblock  0x20\r\n        first, second\r\n        endc\r\n"
     "        cblock  0x70\r\n        ticks\r\n        endc\r\n",
     {0x70}, 0x70, kEnhancedIsr, kEnhancedTimer, 4},
    // PIC18 templates: WREG_TEMP, STATUS_TEMP, BSR_TEMP from 0x00, the variables after them.
    {"18f452", "        config  WDT = OFF, LVP = OFF, OSC = XT",
     "WREG_TEMP equ   0x00\r\nSTATUS_TEMP equ 0x01\r\nBSR_TEMP equ    0x02\r\n"
     "        cblock  0x03\r\n        ticks, first, second\r\n        endc\r\n",
     {0x00, 0x01, 0x02, 0x03}, 0x03, kPic18Isr, kPic18Timer, 14},
    {"18f4550", "        config  WDT = OFF, LVP = OFF, FOSC = XT_XT",
     "WREG_TEMP equ   0x00\r\nSTATUS_TEMP equ 0x01\r\nBSR_TEMP equ    0x02\r\n"
     "        cblock  0x03\r\n        ticks, first, second\r\n        endc\r\n",
     {0x00, 0x01, 0x02, 0x03}, 0x03, kPic18Isr, kPic18Timer, 14},
    {"18f26k22", "        config  WDTEN = OFF, LVP = OFF, FOSC = INTIO67",
     "WREG_TEMP equ   0x00\r\nSTATUS_TEMP equ 0x01\r\nBSR_TEMP equ    0x02\r\n"
     "        cblock  0x03\r\n        ticks, first, second\r\n        endc\r\n",
     {0x00, 0x01, 0x02, 0x03}, 0x03, kPic18Isr, kPic18Timer, 14},
    // Baseline has no interrupts: the program's variables at the first RAM, calls from every
    // bank the FSR selects.
    {"10f200", "        __config _WDT_OFF & _CP_OFF & _MCLRE_OFF",
     "        cblock  0x10\r\n        first, second\r\n        endc\r\n", {}, 0, nullptr, nullptr,
     0},
    {"12f509", "        __config _WDT_OFF & _CP_OFF & _MCLRE_OFF & _IntRC_OSC",
     "        cblock  0x07\r\n        first, second\r\n        endc\r\n", {}, 0, nullptr, nullptr,
     0},
    {"16f505", "        __config _WDT_OFF & _CP_OFF & _MCLRE_OFF & _IntRC_OSC_RB4EN",
     "        cblock  0x08\r\n        first, second\r\n        endc\r\n", {}, 0, nullptr, nullptr,
     0},
};

const listing::PartFacts& FactsOf(const RealProgram& p) {
    const listing::PartFacts* facts = listing::FindPart(p.part);
    EXPECT_NE(facts, nullptr) << p.part;
    return *facts;
}

std::string SelectBank(const listing::PartFacts& part, std::uint32_t bank) {
    const auto bit = [](bool set, const char* reg, int b) {
        return std::string("        ") + (set ? "bsf" : "bcf") + "     " + reg + ", " +
               std::to_string(b) + "\r\n";
    };
    switch (part.family) {
        case Family::Baseline: {
            std::string code;
            for (std::uint32_t b = 0; (1U << b) < part.banks; ++b) {
                code += bit(((bank >> b) & 1U) != 0, "FSR", 5 + static_cast<int>(b));
            }
            return code;
        }
        case Family::Midrange:
            return bit((bank & 1U) != 0, "STATUS", 5) +
                   (part.banks > 2 ? bit((bank & 2U) != 0, "STATUS", 6) : "");
        case Family::Enhanced:
        case Family::Pic18:
        case Family::Count:
            break;
    }
    return "        movlb   ." + std::to_string(bank) + "\r\n";
}

std::vector<DelayRequest> Delays() {
    return {Solved("Wait1k", 1000), Solved("Wait2k", 2500)};
}

// Never 0, which the routines leave in their counters.
std::uint8_t Pattern(std::uint32_t address) {
    const auto byte = static_cast<std::uint8_t>(address * 0x3B + 0x5A);
    return byte == 0 ? 0xA5 : byte;
}

std::string Source(const RealProgram& p, const listing::PartFacts& part,
                   const std::vector<DelayRequest>& delays, std::vector<std::string>& marks) {
    const bool pic18 = part.family == Family::Pic18;
    std::string source = "        list    p=" + std::string(p.part) + "\r\n        #include <p" +
                         p.part + ".inc>\r\n" + p.config + "\r\n" + p.data +
                         "        org     0\r\n        goto    Main\r\n";
    if (p.isr != nullptr) {
        source += std::string("        org     ") + (pic18 ? "8" : "4") + "\r\n" + p.isr;
    } else {
        // Baseline: a call reaches the first 256 words only.
        source += "        #include \"delays.inc\"\r\n";
    }
    source += "Main\r\n";
    if (p.isr != nullptr) {
        source += std::string("        clrf    ticks") + (pic18 ? ", ACCESS" : "") + "\r\n" +
                  p.timer;
    }
    for (std::uint32_t bank = 0; bank < part.banks; ++bank) {
        source += SelectBank(part, bank);
        for (std::size_t d = 0; d < delays.size(); ++d) {
            const std::string at = std::to_string(bank) + "D" + std::to_string(d);
            marks.push_back("B" + at);
            marks.push_back("E" + at);
            // Two marks on neighbouring words make gpsim 0.31 report the first again at the
            // second: a nop keeps them apart.
            source += "B" + at + "\r\n        call    " + delays[d].name + "\r\nE" + at +
                      "    nop\r\n        nop\r\n";
        }
    }
    source += "Done    goto    Done\r\n";
    if (p.isr != nullptr) {
        source += "        #include \"delays.inc\"\r\n";
    }
    return source + "        end\r\n";
}

class RealisticProgram : public WithToolchain<RealProgram> {};

TEST_P(RealisticProgram, KeepsItsBytesAndEachDelayTakesItsCountPlusTheInterrupts) {
    const RealProgram& p = GetParam();
    const listing::PartFacts& part = FactsOf(p);
    const std::vector<DelayRequest> delays = Delays();
    listing::FileOptions options;
    options.family = part.family;
    options.part = &part;
    options.include_form = true;
    options.safety_notes = true;  // as --part asks

    PartProgram program;
    program.part = p.part;
    program.source = Source(p, part, delays, program.marks);
    program.files = {{"delays.inc", FileText(delays, options)}};
    program.cycle_limit = part.banks * 5000 + 1000;
    if (p.isr != nullptr) {
        program.watched = p.ticks;
    }
    std::set<std::uint32_t> gpr;
    for (const listing::RamRange& range : part.gpr) {
        for (std::uint32_t a = range.first; a <= range.last; ++a) {
            gpr.insert(a);
            program.fill[a] = Pattern(a);
        }
    }
    const PartRunResult run = RunOnPart(Tools(), program);
    ASSERT_EQ(run.failure, "") << Describe(program, run);
    ASSERT_EQ(run.watched.size(), p.isr != nullptr ? program.marks.size() : 0U);

    const std::size_t counters = listing::FileRegisters(delays, options).size();
    const listing::CounterPlace place = listing::PlaceCounters(options, counters);
    const std::set<std::uint32_t> isr_bytes(p.isr_bytes.begin(), p.isr_bytes.end());
    std::int64_t interrupts = 0;
    for (std::size_t i = 0; i + 1 < program.marks.size(); i += 2) {
        SCOPED_TRACE(program.marks[i]);
        const std::int64_t fired =
            p.isr != nullptr ? (run.watched[i + 1] - run.watched[i] + 256) % 256 : 0;
        interrupts += fired;
        // The routine's count and each interrupt's own cycles exactly, and its entry, which
        // gpsim counts as no cycle or one by where in an instruction the timer overflows.
        const std::int64_t beyond =
            run.cycles[i + 1] - run.cycles[i] - delays[(i / 2) % delays.size()].cycles;
        EXPECT_GE(beyond, fired * p.isr_cycles) << fired << " interrupts";
        EXPECT_LE(beyond, fired * (p.isr_cycles + kMostEntryCycles)) << fired << " interrupts";
    }
    // At the end, after every call from every bank: the file's counters and the bytes the
    // program's interrupt routine writes have changed, no other byte of the program's.
    for (const std::uint32_t a : gpr) {
        const bool counter = a >= place.first && a < place.first + counters;
        if (counter || isr_bytes.contains(a) || !run.filled.contains(a)) {
            continue;
        }
        ASSERT_TRUE(run.ended.contains(a));
        EXPECT_EQ(run.ended.at(a), Pattern(a)) << "the program's byte at " << a << " changed";
    }
    if (p.isr != nullptr) {
        EXPECT_GE(interrupts, static_cast<std::int64_t>(part.banks)) << "the timer fired";
    }
}

INSTANTIATE_TEST_SUITE_P(Proof, RealisticProgram, ::testing::ValuesIn(kPrograms),
                         [](const auto& tested) { return "p" + std::string(tested.param.part); });

// gpasm stops where the program puts an interrupt save name on a counter's byte, its mirror in
// another bank included, and takes the program where the name is elsewhere.
class SaveNameGuard : public WithToolchain<const char*> {};

TEST_P(SaveNameGuard, StopsTheAssemblyOnTheCountersBytes) {
    const listing::PartFacts& part = *listing::FindPart(GetParam());
    const std::vector<DelayRequest> delays = Delays();
    listing::FileOptions options;
    options.family = part.family;
    options.part = &part;
    options.include_form = true;
    options.safety_notes = true;
    const std::string include = FileText(delays, options);
    const listing::CounterPlace place =
        listing::PlaceCounters(options, listing::FileRegisters(delays, options).size());
    const bool pic18 = part.family == Family::Pic18;
    const std::uint32_t mirror = pic18 ? place.first + 1 : place.first + 1 + part.bank_size;
    const ScratchDir dir;
    WriteFile(dir.Path() / "delays.inc", include);
    for (const std::string_view save : listing::InterruptSaveNames()) {
        const std::string name(save);
        for (const auto& [address, stops] :
             {std::pair{place.first, true}, std::pair{mirror, true},
              std::pair{place.first - 1, false}}) {
            SCOPED_TRACE(name + " at " + std::to_string(address));
            WriteFile(dir.Path() / "p.asm",
                      "        list    p=" + std::string(part.gpasm_name.substr(1)) +
                          "\r\n        #include <" + std::string(part.gpasm_name) +
                          ".inc>\r\n" + name + " equ " + listing::AddressText(address) +
                          "\r\n        #include \"delays.inc\"\r\n        end\r\n");
            const int status =
                RunIn(dir.Path(), Quoted(Tools().gpasm.string()) + " p.asm", "gpasm.out");
            const std::string said = ReadFile(dir.Path() / "gpasm.out");
            EXPECT_EQ(status != 0, stops) << said;
            EXPECT_EQ(said.find(name + " esta en " + listing::AddressText(place.first) + " a " +
                                listing::AddressText(place.first + 1) +
                                ", registros de Wait1k, Wait2k") != std::string::npos,
                      stops)
                << said;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Proof, SaveNameGuard,
                         ::testing::Values("16f628a", "12f675", "16f1823", "18f4550", "12f509"),
                         [](const auto& tested) { return std::string("p") + tested.param; });

// The parts whose configuration gpasm defaults to XINST = ON, from gpasm's own device table.
class ExtendedSetDefault : public WithToolchain<int> {};

TEST_P(ExtendedSetDefault, IsGpasmsForEveryPic18Part) {
    const ScratchDir dir;
    for (const listing::PartFacts& part : listing::AllParts()) {
        if (part.family != Family::Pic18) {
            continue;
        }
        RunIn(dir.Path(),
              Quoted(Tools().gpasm.string()) + " -s -p " + std::string(part.gpasm_name.substr(1)),
              "gpasm.out");
        const std::vector<std::string> lines = SplitLines(ReadFile(dir.Path() / "gpasm.out"));
        bool on = false;
        bool seen = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find("Directive: XINST") == std::string::npos) {
                continue;
            }
            seen = true;
            for (std::size_t j = i + 1; j < lines.size() && j <= i + 2; ++j) {
                on = on || (lines[j].find("ON ") != std::string::npos &&
                            lines[j].find("(default)") != std::string::npos);
            }
        }
        EXPECT_EQ(listing::ExtendedSetByDefault(part), seen && on) << part.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Proof, ExtendedSetDefault, ::testing::Values(0),
                         [](const auto&) { return "AllPic18"; });

}  // namespace
}  // namespace tardimancer::proof
