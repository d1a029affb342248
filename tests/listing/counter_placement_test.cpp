#include "listing/counter_placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/listing/listing_text.h"

namespace tardimancer::listing {
namespace {

std::string Text(const std::vector<DelayRequest>& delays, const FileOptions& options) {
    return ListingText(delays, options, testing::MarchSeventh1999());
}

// A file's options: the include form with the part (its family) or the family alone, and a
// cblock at `address`, or at the place the part gives when none is given.
FileOptions Include(const char* part_or_family, std::optional<std::uint32_t> address = {}) {
    FileOptions options;
    options.include_form = true;
    options.declaration = {Declaration::Kind::Cblock, address};
    if (const auto family = FamilyNamed(part_or_family)) {
        options.family = *family;
    } else {
        options.part = FindPart(part_or_family);
        EXPECT_NE(options.part, nullptr) << part_or_family;
        options.family = options.part ? options.part->family : Family::Midrange;
    }
    return options;
}

// The addresses and banks follow the parts' register file maps in their data sheets.
TEST(CounterPlacement, PartsPutTheCountersWhereEveryBankReachesThem) {
    const struct {
        FileOptions options;
        std::size_t counters;
        std::uint32_t first;
        std::optional<std::uint32_t> bank;
    } cases[] = {
        {Include("PIC16F877A"), 3, 0x7A, {}},  // common RAM, below the templates' 0x7D-0x7F
        {Include("PIC16F84A"), 3, 0x4D, {}},   // bank 0 RAM mirrored in bank 1: its top
        {Include("PIC12F629"), 3, 0x5D, {}},
        {Include("PIC12F509"), 3, 0x0D, {}},  // below the FSR-banked RAM
        {Include("PIC10F200"), 3, 0x1D, {}},  // one bank
        {Include("PIC16F1829"), 5, 0x78, {}},
        {Include("PIC18F452"), 3, 0x7D, {}},  // access RAM
        // No RAM every bank reaches, or too little of it: the top of bank 0.
        {Include("PIC16F873A"), 3, 0x7A, 0},
        {Include("PIC16C62"), 2, 0x7B, 0},
        {Include("PIC16F526"), 4, 0x1C, 0},  // 0x0D-0x0F reach every bank: three bytes
        {Include("PIC16F526"), 3, 0x0D, {}},  // which hold three counters exactly
        // A declared address the part takes.
        {Include("PIC16F877A", 0x7D), 3, 0x7D, {}},
        {Include("PIC16F873A", 0xA0), 2, 0xA0, 1},
        {Include("PIC18F452", 0x7D), 3, 0x7D, {}},
        // Without a part: the family's own address, or the one declared.
        {Include("midrange"), 3, 0x20, {}},
        {Include("enhanced"), 3, 0x70, {}},
        {Include("baseline"), 3, 0x10, {}},
        {Include("pic18"), 3, 0x00, {}},
        {Include("midrange", 0x7E), 3, 0x7E, {}},
        {Include("pic18", 0x5D), 3, 0x5D, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.part ? std::string(c.options.part->name)
                                    : std::string(FactsOf(c.options.family).name));
        SCOPED_TRACE(c.options.declaration.address.value_or(0));
        const CounterPlace place = PlaceCounters(c.options, c.counters);
        EXPECT_EQ(place.first, c.first);
        EXPECT_EQ(place.bank, c.bank);
    }
}

TEST(CounterPlacement, RefusesADeclarationThePartCannotKeep) {
    const struct {
        FileOptions options;
        std::size_t counters;
        const char* message;
    } cases[] = {
        {Include("PIC16F877A", 0x20), 3,
         "--declare cblock=0x20 puts the counters on 0x20 to 0x22, RAM of one bank, but the "
         "routine selects none: on the PIC16F877A use 0x70 to 0x7F, the RAM every bank reaches"},
        {Include("PIC16F877A", 0x7E), 3,
         "--declare cblock=0x7E puts the counters on 0x7E to 0x80, which is not general-purpose "
         "RAM of the PIC16F877A: use 0x70 to 0x7F, the RAM every bank reaches"},
        // The bank 1 address of common RAM: gpasm would keep its low seven bits.
        {Include("PIC16F877A", 0xF0), 1,
         "--declare cblock=0xF0 puts the counter on 0xF0, which is not general-purpose RAM of "
         "the PIC16F877A: use 0x70 to 0x7F, the RAM every bank reaches"},
        {Include("PIC12F509", 0x10), 2,
         "--declare cblock=0x10 puts the counters on 0x10 to 0x11, RAM of one bank, but the "
         "routine selects none: on the PIC12F509 use 0x07 to 0x0F, the RAM every bank reaches"},
        {Include("PIC16F873A", 0x7F), 2,
         "--declare cblock=0x7F puts the counters on 0x7F to 0x80, which is not general-purpose "
         "RAM of one bank of the PIC16F873A: use 0x20 to 0x7F (bank 0), 0xA0 to 0xFF (bank 1)"},
        {Include("PIC18F452", 0x7E), 3,
         "--declare cblock=0x7E puts the counters on 0x7E to 0x80, outside the access RAM the "
         "routine addresses (a = 0): on the PIC18F452 use 0x00 to 0x7F"},
        {Include("PIC18F4550", 0x60), 3,
         "--declare cblock=0x60 puts the counters on 0x60 to 0x62, outside the access RAM the "
         "routine addresses (a = 0): on the PIC18F4550 use 0x00 to 0x5F"},
        {Include("pic18", 0x5E), 3,
         "--declare cblock=0x5E puts the counters on 0x5E to 0x60, outside 0x00 to 0x5F, the "
         "access RAM every PIC18 has and the routine addresses (a = 0); --part may allow more"},
        {Include("pic18", 0x80), 1,
         "--declare cblock=0x80 puts the counter on 0x80, outside 0x00 to 0x5F"},
    };
    for (const auto& c : cases) {
        try {
            PlaceCounters(c.options, c.counters);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const InvalidRequest& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(c.message)) << e.what();
            EXPECT_FALSE(e.request());
        }
    }
}

FileOptions Plain(const char* part) {
    FileOptions options = Include(part);
    options.include_form = false;
    return options;
}

FileOptions Undeclared(const char* part) {
    FileOptions options = Include(part);
    options.declaration = {Declaration::Kind::None, std::nullopt};
    return options;
}

// Each line says what is true for the options given: the counters' bytes, and the bank the
// caller must select where they are not reached from every bank.
TEST(CounterPlacement, NotesStateWhereTheCountersAreAndTheCallersDuty) {
    const struct {
        FileOptions options;
        std::size_t counters;
        std::optional<std::string> note;
    } cases[] = {
        {Include("PIC16F877A"), 2,
         "- Registros en 0x7B a 0x7C, RAM que todo banco alcanza: sin seleccion de banco"},
        {Include("PIC12F509"), 3,
         "- Registros en 0x0D a 0x0F, RAM que todo banco alcanza: FSR con cualquier valor"},
        {Include("PIC18F452"), 3,
         "- Registros en 0x7D a 0x7F, access RAM (operando a = 0): BSR con cualquier valor"},
        {Include("PIC16F873A"), 1,
         "- Registro en 0x7C, RAM del banco 0: al llamar, banco 0 seleccionado (RP1:RP0 = 00)"},
        {Include("PIC16F873A", 0xA0), 2,
         "- Registros en 0xA0 a 0xA1, RAM del banco 1: al llamar, banco 1 seleccionado "
         "(RP1:RP0 = 01)"},
        {Include("PIC16C62", 0xA0), 2,
         "- Registros en 0xA0 a 0xA1, RAM del banco 1: al llamar, banco 1 seleccionado "
         "(RP0 = 1)"},
        {Include("PIC16F526"), 4,
         "- Registros en 0x1C a 0x1F, RAM del banco 0: al llamar, banco 0 seleccionado "
         "(FSR<6:5> = 00)"},
        {Include("PIC16F526"), 3,
         "- Registros en 0x0D a 0x0F, RAM que todo banco alcanza: FSR con cualquier valor"},
        {Include("PIC16F59"), 7,
         "- Registros en 0x19 a 0x1F, RAM del banco 0: al llamar, banco 0 seleccionado "
         "(FSR<7:5> = 000)"},
        // No address in the text: the RAM where they work.
        {Plain("PIC16F877A"), 3,
         "- Registros en RAM que todo banco alcanza (0x70 a 0x7F): sin seleccion de banco"},
        {Undeclared("PIC16F873A"), 3,
         "- Registros en la RAM de un banco, seleccionado al llamar (banco 0: 0x20 a 0x7F)"},
        {Plain("PIC18F4550"), 3,
         "- Registros en access RAM (0x00 a 0x5F, operando a = 0): BSR con cualquier valor"},
        // Without a part the family's own line stays where it holds.
        {Include("enhanced"), 3, std::nullopt},
        {Include("enhanced", 0x70), 3, std::nullopt},
        {Include("pic18", 0x10), 3, std::nullopt},
        {Include("midrange", 0x40), 3, std::nullopt},
        {Include("enhanced", 0x20), 3,
         "- Registros en 0x20 a 0x22, RAM del banco 0: al llamar, banco 0 seleccionado (BSR = 0)"},
        // 0x7E-0x7F are common RAM; 0x80 is bank 1.
        {Include("enhanced", 0x7E), 3,
         "- Registros en 0x7E a 0x80, RAM del banco 1: al llamar, banco 1 seleccionado (BSR = 1)"},
        {Include("enhanced", 0x6F), 18,
         "- Registros en 0x6F a 0x80: en mas de un banco, ninguna seleccion de banco los alcanza "
         "todos"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note.value_or("no note of its own"));
        const auto notes = CounterNotes(c.options, c.counters);
        ASSERT_EQ(notes.has_value(), c.note.has_value());
        if (notes) {
            EXPECT_EQ(*notes, std::vector{*c.note});
        }
    }
}

// In the file: the placed cblock, the line in each routine that has loops, and none in a
// routine without counters; the enhanced line that the declaration made false is gone.
TEST(CounterPlacement, TheFileCarriesThePlaceAndItsNotes) {
    const std::vector<DelayRequest> delays{
        {"Wait7", 7, {{}, 0, 7}, {}},
        {"Wait2061", 2061, {{2, 256}, 4, 0}, {}},
    };
    const std::string text = Text(delays, Include("PIC16F84A"));
    EXPECT_NE(text.find("        cblock    0x4E\r\n        Vako0, Vako1\r\n"), std::string::npos);
    const std::string note =
        "; - Registros en 0x4E a 0x4F, RAM que todo banco alcanza: sin seleccion de banco\r\n";
    const std::size_t at = text.find(note);
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_GT(at, text.find("\r\nWait2061"));
    EXPECT_EQ(text.find(note, at + 1), std::string::npos);

    const std::string moved = Text(delays, Include("enhanced", 0x20));
    EXPECT_EQ(moved.find("RAM comun"), std::string::npos);
    EXPECT_NE(moved.find("; - Registros en 0x20 a 0x21, RAM del banco 0"), std::string::npos);
}

}  // namespace
}  // namespace tardimancer::listing
