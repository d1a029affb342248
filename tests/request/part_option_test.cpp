// --part on the command line: the family it sets, what it refuses, and that it changes only
// the lines that say where the counters are.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "request/request.h"
#include "run_args.h"

namespace tardimancer::request {
namespace {

using testing::Lines;
using testing::RunArgs;

void ExpectBadInput(const Result& r, std::string_view message) {
    EXPECT_EQ(r.status, kExitBadInput) << r.error;
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.error, "tardimancer-cli: " + std::string(message) + "\n");
}


struct Changes {
    std::vector<std::string> removed;
    std::vector<std::string> added;
};

// The lines `with` drops from `without` and those it adds, by their longest common run.
Changes Diff(const std::string& without, const std::string& with) {
    const std::vector<std::string> a = Lines(without);
    const std::vector<std::string> b = Lines(with);
    std::vector<std::vector<std::size_t>> common(a.size() + 1,
                                                 std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = a.size(); i-- > 0;) {
        for (std::size_t j = b.size(); j-- > 0;) {
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1
                                        : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    Changes changes;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            ++i;
            ++j;
        } else if (j < b.size() && (i == a.size() || common[i][j + 1] >= common[i + 1][j])) {
            changes.added.push_back(b[j++]);
        } else {
            changes.removed.push_back(a[i++]);
        }
    }
    return changes;
}

// What every routine with loops says of the watchdog and interrupts once --part names a part.
constexpr std::string_view kWatchdogAndInterrupts =
    "- Borra el watchdog (clrwdt) en cada pasada del lazo interno\r\n"
    "- Una interrupcion alarga la demora en lo que tarde su atencion\r\n"
    "- Una interrupcion no debe llamar a una rutina que use estos registros mientras esta "
    "corre\r\n";

TEST(PartOption, SetsTheFamilyAndAddsOnlyWhereTheCountersBelongAndTheNotes) {
    const std::string family = RunArgs({"--cycles", "2061", "--family", "pic18"}).output;
    for (const std::string_view name : {"18f4550", "pic18f4550", "PIC18F4550", "p18f4550"}) {
        const Result r = RunArgs({"--cycles", "2061", "--part", name});
        EXPECT_EQ(r.status, kExitListing) << r.error;
        // The family's line about access RAM gives way to the part's; the notes on the
        // watchdog and interrupts come with --part (PIC18 has no pages).
        const std::string general = "- Registros en access RAM (operando a = 0)\r\n";
        std::string expected = family;
        expected.replace(expected.find(general), general.size(),
                         "- Registros en access RAM (0x00 a 0x5F, operando a = 0): BSR con "
                         "cualquier valor\r\n- Con XINST = ON un operando a = 0 bajo 0x60 es "
                         "[FSR2 + f]: los registros fallan, XINST = OFF\r\n");
        const std::string stack_end = "mas lejos, call (mismos ciclos)\r\n";
        expected.insert(expected.find(stack_end) + stack_end.size(), kWatchdogAndInterrupts);
        EXPECT_EQ(r.output, expected) << name;
    }
    const Result agreeing = RunArgs({"--cycles", "2061", "--family", "pic18", "--part", "18f4550"});
    EXPECT_EQ(agreeing.output, RunArgs({"--cycles", "2061", "--part", "18f4550"}).output);

    // A mid-range part: the family's text and one line more.
    const Changes changes = Diff(RunArgs({"--cycles", "2061"}).output,
                                 RunArgs({"--cycles", "2061", "--part", "16f877a"}).output);
    EXPECT_TRUE(changes.removed.empty());
    EXPECT_EQ(changes.added,
              (std::vector<std::string>{
                  "- Registros en RAM que todo banco alcanza (0x70 a 0x7F): sin seleccion de banco",
                  "- No debe cruzar un limite de pagina (cada 2048 palabras)",
                  "- Desde otra pagina: pagesel DEMORA antes del call y pagesel $ despues",
                  "- Borra el watchdog (clrwdt) en cada pasada del lazo interno",
                  "- Una interrupcion alarga la demora en lo que tarde su atencion",
                  "- Una interrupcion no debe llamar a una rutina que use estos registros mientras "
                  "esta corre"}));
}

TEST(PartOption, TheIncludeFilePlacesTheCountersForThePart) {
    const Changes changes =
        Diff(RunArgs({"--include", "--cycles", "2061"}).output,
             RunArgs({"--include", "--cycles", "2061", "--part", "16f877a"}).output);
    EXPECT_EQ(changes.removed, std::vector<std::string>{"        cblock    0x20"});
    // The guards against the program's interrupt save names, one block of five lines each,
    // are proved in gpasm; here they are counted and set aside.
    std::vector<std::string> added;
    std::size_t guards = 0;
    std::size_t endifs = 0;  // two closing each guard, one the page guard
    for (const std::string& line : changes.added) {
        if (line == "        endif") {
            ++endifs;
            continue;
        }
        const bool guard = line.starts_with("        ifdef     ") ||
                           (line.starts_with("        if        (") && line.find("_temp") != std::string::npos) ||
                           (line.starts_with("        if        (") && line.find("_TEMP") != std::string::npos) ||
                           line.find(" esta en 0x7B a 0x7C, registros de DEMORA") != std::string::npos;
        guards += guard ? 1U : 0U;
        if (!guard) {
            added.push_back(line);
        }
    }
    EXPECT_EQ(guards, 18U * 3U);
    EXPECT_EQ(endifs, 18U * 2U + 1U);
    EXPECT_EQ(added,
              (std::vector<std::string>{
                  "        cblock    0x7B",
                  "; Los bytes de los registros, y el alto de gpasm si el programa guarda ahi una "
                  "interrupcion",
                  "DEMORA_RAM_FIRST equ       0x7B",
                  "DEMORA_RAM_LAST equ       0x7C",
                  "        if        (DEMORA >> .11) != (($ - 1) >> .11)",
                  "        error     \"DEMORA cruza un limite de pagina (cada 2048 palabras): "
                  "moverla con org para que quepa en una pagina\"",
                  "; - Registros en 0x7B a 0x7C, RAM que todo banco alcanza: sin seleccion de "
                  "banco",
                  "; - Una interrupcion no debe usar 0x7B a 0x7C (w_temp, status_temp...): gpasm "
                  "se detiene si esos nombres caen ahi",
                  "; - Otro simbolo X del programa: if X >= DEMORA_RAM_FIRST && X <= "
                  "DEMORA_RAM_LAST, error (antes del include)",
                  "; - No debe cruzar un limite de pagina (cada 2048 palabras)",
                  "; - Si lo cruza, gpasm se detiene con un error",
                  "; - Desde otra pagina: pagesel DEMORA antes del call y pagesel $ despues",
                  "; - Borra el watchdog (clrwdt) en cada pasada del lazo interno",
                  "; - Una interrupcion alarga la demora en lo que tarde su atencion",
                  "; - Una interrupcion no debe llamar a una rutina que use estos registros "
                  "mientras esta corre"}));
}

TEST(PartOption, WorksOnEveryRoad) {
    for (const std::vector<std::string_view>& road :
         {std::vector<std::string_view>{"--cycles", "2000"},
          std::vector<std::string_view>{"--mhz", "4", "--ms", "2"},
          std::vector<std::string_view>{"--clock", "4MHz", "--delay", "2ms"}}) {
        for (const bool include : {false, true}) {
            std::vector<std::string_view> args = road;
            args.insert(args.end(), {"--part", "12f509"});
            if (include) {
                args.push_back("--include");
            }
            const Result r = RunArgs(args);
            EXPECT_EQ(r.status, kExitListing) << road[0] << " " << r.error;
            EXPECT_NE(r.output.find("retlw"), std::string::npos) << road[0];
            EXPECT_NE(r.output.find("0x0F"), std::string::npos) << road[0];
        }
    }
}

TEST(PartOption, RefusesWhatDoesNotFitThePart) {
    ExpectBadInput(RunArgs({"--cycles", "2000", "--part", "16f877a", "--family", "enhanced"}),
                   "--part PIC16F877A is a midrange part, not enhanced as --family says");
    ExpectBadInput(RunArgs({"--cycles", "2000", "--family", "baseline", "--part", "18f452"}),
                   "--part PIC18F452 is a pic18 part, not baseline as --family says");
    ExpectBadInput(RunArgs({"--cycles", "2000", "--part", "16f8777a"}),
                   "--part '16f8777a' is no part this program knows; nearest: PIC16F877A, "
                   "PIC16F873A, PIC16F874A");
    ExpectBadInput(RunArgs({"--cycles", "2000", "--part", "pic18f45k2"}),
                   "--part 'pic18f45k2' is no part this program knows; nearest: PIC18F45K22, "
                   "PIC18F452, PIC18C452");
    ExpectBadInput(
        RunArgs({"--include", "--cycles", "2061", "--part", "16f877a", "--declare", "cblock=0x20"}),
        "--declare cblock=0x20 puts the counters on 0x20 to 0x21, RAM of one bank, but "
        "the routine selects none: on the PIC16F877A use 0x70 to 0x7F, the RAM every "
        "bank reaches");
    ExpectBadInput(
        RunArgs(
            {"--include", "--cycles", "600000", "--family", "pic18", "--declare", "cblock=0x60"}),
        "--declare cblock=0x60 puts the counters on 0x60 to 0x62, outside 0x00 to 0x5F, the "
        "access RAM every PIC18 has and the routine addresses (a = 0); --part may allow more");
    // The part's own access RAM reaches further.
    EXPECT_EQ(
        RunArgs({"--include", "--cycles", "600000", "--part", "18f452", "--declare", "cblock=0x60"})
            .status,
        kExitListing);
    ExpectBadInput(RunArgs({"--cycles", "2000", "--part"}), "--part needs a value");
    ExpectBadInput(RunArgs({"--cycles", "2000", "--part", "16f84", "--part", "16f84"}),
                   "--part given twice");
}

}  // namespace
}  // namespace tardimancer::request
