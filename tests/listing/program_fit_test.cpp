// What a file says and does beyond the listing's own text so that it fits a real program: the
// relocatable module, nop in place of clrwdt, the notes on pages, the watchdog and interrupts,
// and the page guards of an include file. The proof tests run all of it in gpasm and gpsim.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "listing/listing_file.h"
#include "listing/part_table.h"
#include "listing_text.h"

namespace tardimancer::listing {
namespace {

using testing::LineAt;
using testing::MarchSeventh1999;
using testing::SplitLines;

// Shapes worked by hand from the cycle equation of routine_shape.h.
const RoutineShape k2000{{249}, 8, 3};     // 8*249 + 3 + 5, a clrwdt in the extra filler
const RoutineShape k2089{{4, 129}, 4, 4};  // (4*129 + 4)*4 + 4 + 5

DelayRequest Delay(std::string name, std::int32_t cycles, RoutineShape shape) {
    return DelayRequest{std::move(name), cycles, std::move(shape), {}};
}

std::string File(const std::vector<DelayRequest>& delays, const FileOptions& options) {
    return ListingText(delays, options, MarchSeventh1999());
}

FileOptions Module(Family family = Family::Midrange) {
    FileOptions options;
    options.family = family;
    options.module = true;
    return options;
}

FileOptions Include(Family family = Family::Midrange) {
    FileOptions options;
    options.family = family;
    options.include_form = true;
    return options;
}

bool HasLine(const std::string& text, const std::string& line) {
    return text.find("\r\n" + line + "\r\n") != std::string::npos ||
           text.starts_with(line + "\r\n");
}

// The lines of `text` from the first that starts with `from` up to the one before `to`.
std::vector<std::string> Between(const std::string& text, const std::string& from,
                                 const std::string& to) {
    const auto lines = SplitLines(text);
    std::vector<std::string> part;
    bool in = false;
    for (const std::string& line : lines) {
        in = (in || line.starts_with(from)) && !line.starts_with(to);
        if (in) {
            part.push_back(line);
        }
    }
    return part;
}

TEST(Module, OpensWithItsGlobalsCountersAndCodeSectionAndEndsItsSource) {
    FileOptions options = Module();
    options.registers = {"Outer", "Inner"};
    const std::vector<DelayRequest> delays{Delay("Wait1", 2089, k2089),
                                           Delay("Wait2", 7, {{}, 0, 7})};
    const std::string module = File(delays, options);
    const auto lines = SplitLines(module);
    ASSERT_GE(lines.size(), 8U);
    EXPECT_EQ(
        std::vector(lines.begin(), lines.begin() + 8),
        (std::vector<std::string>{
            "; Modulo reubicable: gpasm -c (procesador con -p) y gplink; rutinas global",
            "        global    Wait1", "        global    Wait2",
            "; Registros de las rutinas de este modulo (nunca corren a la vez)",
            "        udata_shr", "Outer   res       1", "Inner   res       1", "        code"}));
    EXPECT_EQ(lines.back(), "        end");

    // After its head the module is the include file line for line, but for the notes that
    // only a linked routine has.
    const auto include = SplitLines(File(delays, [] {
        FileOptions o = Include();
        o.registers = {"Outer", "Inner"};
        return o;
    }()));
    std::vector<std::string> body(lines.begin() + 8, lines.end() - 1);
    std::erase_if(body, [](const std::string& line) {
        return line.starts_with("; - Registros en udata_shr") || line.starts_with("; - gplink") ||
               line.starts_with("; - Desde otra") || line.starts_with("; - Borra") ||
               line.starts_with("; - Una interrupcion");
    });
    EXPECT_EQ(body, std::vector(include.begin() + 4, include.end()));
}

TEST(Module, TakesItsSectionFromTheFamilyOrItsCountersFromTheProgram) {
    const std::string pic18 = File({Delay("DEMORA", 2089, k2089)}, Module(Family::Pic18));
    EXPECT_TRUE(HasLine(pic18, "        udata_acs")) << pic18;
    EXPECT_TRUE(HasLine(pic18,
                        "; - Registros en udata_acs (access RAM, operando a = 0): BSR con "
                        "cualquier valor"));
    EXPECT_FALSE(HasLine(pic18, "; - Registros en access RAM (operando a = 0)"))
        << "the section's line stands in for the family's";
    EXPECT_TRUE(HasLine(File({Delay("DEMORA", 2089, k2089)}, Module(Family::Enhanced)),
                        "        udata_shr"));

    FileOptions undeclared = Module();
    undeclared.declaration = {Declaration::Kind::None, std::nullopt};
    const std::string module = File({Delay("DEMORA", 2089, k2089)}, undeclared);
    const auto lines = SplitLines(module);
    EXPECT_EQ(LineAt(lines, 2), "; Registros que este modulo usa y no declara: Vako0, Vako1");
    EXPECT_EQ(LineAt(lines, 3), "        extern    Vako0, Vako1");
    EXPECT_EQ(LineAt(lines, 4), "        code");
    EXPECT_EQ(module.find("udata_shr"), std::string::npos) << "no section of its own";
    EXPECT_TRUE(HasLine(module,
                        "; - Registros del programa (extern): en RAM que todo banco "
                        "alcanza, o con su banco seleccionado al llamar"));

    const auto filler = SplitLines(File({Delay("DEMORA", 7, {{}, 0, 7})}, Module()));
    EXPECT_EQ(LineAt(filler, 2), "        code") << "no counters to declare";
}

TEST(Module, RefusesWhatTheLinkerCannotPlaceSoundly) {
    const struct {
        FileOptions options;
        const char* message;
    } cases[] = {
        {Module(Family::Baseline),
         "a baseline routine cannot be a module: gplink may place it past the first 256 words of "
         "a page, where call does not reach (write an include file)"},
        {[] {
             FileOptions o = Module();
             o.declaration.address = 0x20;
             return o;
         }(),
         "a module's counters go in the linker's shared section, not at an address (declare them "
         "yourself with none)"},
    };
    for (const auto& c : cases) {
        try {
            File({Delay("DEMORA", 2000, k2000)}, c.options);
            ADD_FAILURE() << "taken: " << c.message;
        } catch (const InvalidRequest& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    FileOptions usb = Module(Family::Enhanced);
    usb.part = FindPart("16f1459");
    try {
        File({Delay("DEMORA", 2000, k2000)}, usb);
        ADD_FAILURE() << "a module for the PIC16F1459 was written";
    } catch (const InvalidRequest& e) {
        EXPECT_STREQ(e.what(),
                     "gputils' linker script for the PIC16F1459 has no shared RAM for udata_shr, "
                     "so gplink would refuse the module (write an include file)");
    }
    usb.part = FindPart("16f1455");
    EXPECT_THROW(File({Delay("DEMORA", 2000, k2000)}, usb), InvalidRequest);
    usb.part = FindPart("16f1823");
    EXPECT_NO_THROW(File({Delay("DEMORA", 2000, k2000)}, usb));
    EXPECT_THROW(File({Delay("DEMORA", 3, {{}, 0, 3})}, Module()), InvalidRequest)
        << "a module's delays are called as an include file's are";
}

// The data sheets' RAM, not the linker script's SHAREBANK: pinned where the part has RAM every
// bank reaches (the highest bytes of it), refused where it has none; a module whose counters
// the program declares is not the module's to place.
TEST(Module, PinsOrRefusesWhereTheLinkerScriptCallsMoreRamShared) {
    for (const char* part : {"16f818", "16f819", "16f871"}) {
        SCOPED_TRACE(part);
        FileOptions options = Module();
        options.part = FindPart(part);
        const auto lines = SplitLines(File({Delay("DEMORA", 2089, k2089)}, options));
        EXPECT_EQ(LineAt(lines, 3), "DEMORA_RAM udata_shr 0x7E");
        EXPECT_TRUE(HasLine(File({Delay("DEMORA", 2089, k2089)}, options),
                            "; - Registros en 0x7E a 0x7F (udata_shr fijo), RAM que todo banco "
                            "alcanza: sin seleccion de banco"));
    }
    for (const char* part : {"16f73", "16f74", "16f873", "16f873a", "16f874", "16f874a"}) {
        SCOPED_TRACE(part);
        FileOptions options = Module();
        options.part = FindPart(part);
        try {
            CheckRequests({}, options);
            ADD_FAILURE() << "a module was taken";
        } catch (const InvalidRequest& e) {
            EXPECT_EQ(std::string(e.what()),
                      "the " + std::string(options.part->name) +
                          " has no RAM that every bank reaches, though gputils' linker script "
                          "names shared RAM: gplink would put the module's counters in RAM of one "
                          "bank, missed by a call from another (write an include file)");
        }
        options.declaration = {Declaration::Kind::None, std::nullopt};
        EXPECT_NO_THROW(File({Delay("DEMORA", 2089, k2089)}, options));
    }
    FileOptions agreeing = Module();
    agreeing.part = FindPart("16f877a");
    EXPECT_TRUE(HasLine(File({Delay("DEMORA", 2089, k2089)}, agreeing), "        udata_shr"));
}

// Symbols of the part's own header (as gpasm compares them, case by case) are refused as names
// and counters for that part only; the headers give the cases.
TEST(PartHeader, RefusesThePartsOwnSymbolsAsNames) {
    const struct {
        const char* part;
        const char* name;
        bool refused;
        bool every_header = false;  // of the family: refused without a part too
    } cases[] = {
        {"12f675", "GPIO", true},      {"12f675", "gpio", false},  {"16f877a", "GPIO", false},
        {"16f877a", "EEDATA", true},   {"16f628a", "CMCON", true}, {"18f4550", "UCON", true},
        {"18f452", "UCON", false},     {"16f1823", "SRCON0", true}, {"10f200", "OSCCAL", true},
        {"16f877a", "DEMORA", false},  {"16f877a", "RB0", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.part) + " " + c.name);
        const PartFacts* part = FindPart(c.part);
        ASSERT_NE(part, nullptr);
        FileOptions options;
        options.family = part->family;
        options.part = part;
        const std::string symbol = std::string(" '") + c.name + "' is a symbol of the " +
                                   std::string(part->name) + "'s header (" +
                                   std::string(part->gpasm_name) +
                                   ".inc), which a program for it includes";
        for (const bool as_counter : {false, true}) {
            FileOptions tried = options;
            DelayRequest delay = Delay(as_counter ? "Loop" : c.name, 2000, k2000);
            if (as_counter) {
                tried.registers = {c.name, "Other"};
            }
            try {
                CheckRequests({&delay, 1}, tried);
                EXPECT_FALSE(c.refused) << "taken";
            } catch (const InvalidRequest& e) {
                EXPECT_TRUE(c.refused) << e.what();
                if (!c.every_header) {
                    EXPECT_EQ(std::string(e.what()),
                              (as_counter ? "the register name" : "the name") + symbol);
                }
            }
        }
        options.part = nullptr;
        DelayRequest plain = Delay(c.name, 2000, k2000);
        if (!c.every_header) {
            EXPECT_NO_THROW(CheckRequests({&plain, 1}, options)) << "no header without a part";
        }
    }
}

// Every clrwdt of the routine becomes nop in the same place, nothing else of its code changes.
TEST(NoClrwdt, WritesNopWhereTheRoutineWouldClearTheWatchdog) {
    for (const bool include : {false, true}) {
        FileOptions clearing = include ? Include() : FileOptions{};
        FileOptions nops = clearing;
        nops.clear_watchdog = false;
        const auto with = SplitLines(File({Delay("DEMORA", 2000, k2000)}, clearing));
        const auto without = SplitLines(File({Delay("DEMORA", 2000, k2000)}, nops));
        const std::size_t at = include ? 4 : 0;  // where the memo's lines start
        EXPECT_EQ(LineAt(without, at + 6),
                  "PLoop0  nop                 ; 1 nop, sin clear watchdog");
        EXPECT_EQ(LineAt(without, at + 13), "VakoL5  nop                 ; 1 ciclo delay");
        std::size_t changed = 0;
        for (std::size_t i = at + 4; i <= at + 14 && i < with.size() && i < without.size(); ++i) {
            if (with[i] != without[i]) {
                ++changed;
                EXPECT_NE(with[i].find("clrwdt"), std::string::npos) << with[i];
            }
        }
        EXPECT_EQ(changed, 2U);
    }
    FileOptions in_place;
    in_place.clear_watchdog = false;
    EXPECT_TRUE(HasLine(File({Delay("DEMORA", 1, {{}, 0, 1})}, in_place),
                        "        nop                 ; 1 ciclo delay"));
}

// Each note is held to what makes it true: the family's pages, the form, the routine's code.
TEST(SafetyNotes, EachNoteStandsWhereItIsTrue) {
    const std::string page2k = "- No debe cruzar un limite de pagina (cada 2048 palabras)";
    const std::string page512 = "- No debe cruzar un limite de pagina (cada 512 palabras)";
    const std::string guarded = "- Si lo cruza, gpasm se detiene con un error";
    const std::string guarded512 =
        "- Si lo cruza o empieza pasadas 256 palabras, gpasm se detiene con un error";
    const std::string linked = "- gplink la deja dentro de una pagina (un CODEPAGE por pagina)";
    const std::string pagesel =
        "- Desde otra pagina: pagesel DEMORA antes del call y pagesel $ despues";
    const std::string clears_loop = "- Borra el watchdog (clrwdt) en cada pasada del lazo interno";
    const std::string clears = "- Borra el watchdog (clrwdt)";
    const std::string nop = "- No borra el watchdog: nop en lugar de clrwdt (mismos ciclos)";
    const std::string keeps = "- No borra el watchdog";
    const std::string longer = "- Una interrupcion alarga la demora en lo que tarde su atencion";
    const std::string shared =
        "- Una interrupcion no debe llamar a una rutina que use estos registros mientras esta "
        "corre";
    const std::string section =
        "- Registros en udata_shr (RAM que todo banco alcanza): sin seleccion de banco";
    const std::vector<std::string> all{page2k,  page512,     guarded, guarded512, linked,
                                       pagesel, clears_loop, clears,  nop,        keeps,
                                       longer,  shared,      section};

    const auto notes = [](FileOptions options) {
        options.safety_notes = true;
        return options;
    };
    FileOptions nops = notes(Include());
    nops.clear_watchdog = false;
    const struct {
        const char* name;
        FileOptions options;
        DelayRequest delay;
        std::vector<std::string> expected;
    } cases[] = {
        {"listing",
         notes({}),
         Delay("DEMORA", 2000, k2000),
         {page2k, pagesel, clears_loop, longer, shared}},
        {"include",
         notes(Include()),
         Delay("DEMORA", 2000, k2000),
         {page2k, guarded, pagesel, clears_loop, longer, shared}},
        {"baseline include",
         notes(Include(Family::Baseline)),
         Delay("DEMORA", 2000, k2000),
         {page512, guarded512, pagesel, clears_loop, longer, shared}},
        {"pic18 has no pages",
         notes(Include(Family::Pic18)),
         Delay("DEMORA", 2000, k2000),
         {clears_loop, longer, shared}},
        {"module",
         Module(),
         Delay("DEMORA", 2000, k2000),
         {section, linked, pagesel, clears_loop, longer, shared}},
        {"nop",
         nops,
         Delay("DEMORA", 2000, k2000),
         {page2k, guarded, pagesel, nop, longer, shared}},
        // 7 = call, a jump, one odd cycle, return; 6 has no odd cycle, so no clrwdt at all.
        {"filler",
         notes(Include()),
         Delay("DEMORA", 7, {{}, 0, 7}),
         {page2k, guarded, pagesel, clears, longer}},
        // 5 = call, the one odd cycle, return.
        {"shortest filler",
         notes(Include()),
         Delay("DEMORA", 5, {{}, 0, 5}),
         {page2k, guarded, pagesel, clears, longer}},
        {"filler without clrwdt",
         notes(Include()),
         Delay("DEMORA", 6, {{}, 0, 6}),
         {page2k, guarded, pagesel, keeps, longer}},
        {"in place, not called",
         notes({}),
         Delay("DEMORA", 5, {{}, 0, 5}),
         {page2k, clears, longer}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = File({c.delay}, c.options);
        const bool commented = c.options.include_form || c.options.module;
        for (const std::string& note : all) {
            const bool expected =
                std::find(c.expected.begin(), c.expected.end(), note) != c.expected.end();
            EXPECT_EQ(HasLine(text, (commented ? "; " : "") + note), expected) << note;
        }
        EXPECT_EQ(text.find("        if        (DEMORA >> ") != std::string::npos,
                  c.options.include_form && c.options.family != Family::Pic18)
            << "guards in an include file of a family with pages only";
    }
    // Without the notes asked for, the text is the window's: none of them.
    for (const FileOptions& options : {FileOptions{}, Include(Family::Baseline)}) {
        const std::string text = File({Delay("DEMORA", 2000, k2000)}, options);
        for (const std::string& note : all) {
            EXPECT_FALSE(HasLine(text, note) || HasLine(text, "; " + note)) << note;
        }
        EXPECT_EQ(text.find("        if"), std::string::npos);
    }
}

TEST(PageGuards, FollowTheReturnAndNameTheRoutine) {
    FileOptions midrange = Include();
    midrange.safety_notes = true;
    EXPECT_EQ(Between(File({Delay("Wait1", 2000, k2000)}, midrange), "        return", ";---"),
              (std::vector<std::string>{
                  "        return              ; 2+2 Fin.",
                  "        if        (Wait1 >> .11) != (($ - 1) >> .11)",
                  "        error     \"Wait1 cruza un limite de pagina (cada 2048 palabras): "
                  "moverla con org para que quepa en una pagina\"",
                  "        endif"}));
    FileOptions baseline = Include(Family::Baseline);
    baseline.safety_notes = true;
    EXPECT_EQ(Between(File({Delay("Wait1", 7, {{}, 0, 7})}, baseline), "        retlw", ";---"),
              (std::vector<std::string>{
                  "        retlw     0         ; 2+2 Fin.",
                  "        if        (Wait1 >> .9) != (($ - 1) >> .9)",
                  "        error     \"Wait1 cruza un limite de pagina (cada 512 palabras): "
                  "moverla con org para que quepa en una pagina\"",
                  "        endif", "        if        (Wait1 & 0x1FF) >= 0x100",
                  "        error     \"Wait1 empieza pasadas las primeras 256 palabras de su "
                  "pagina, donde call no llega: moverla con org\"",
                  "        endif"}));
}

}  // namespace
}  // namespace tardimancer::listing
