// gpvc's symbol table as gputils 1.4 (Debian 12) and 1.5 (Debian 13) print it for the same
// program.

#include "cli/check/tool_texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace tardimancer::check {
namespace {

using Symbols = std::map<std::string, std::uint32_t, std::less<>>;

TEST(CodSymbols, ReadsTheSymbolTableOfEitherGputils) {
    constexpr const char kGputils14[] =
        "1ce,1d0 - Long symbol table start block:  0005  end block: 000d\n"
        "Vako0 = 20, type = c_short        \n"
        "_CP_OFF = 3fff, type = c_short        \n"
        "loop = 2, type = address        \n"
        "start = 0, type = address        \n";
    constexpr const char kGputils15[] =
        "1ce,1d0 - Long symbol table start block:  0005  end block: 000f\n"
        "Vako0                   = 00000020 (         32), type = c_short\n"
        "_CP_OFF                 = 00003fff (      16383), type = c_short\n"
        "loop                    = 00000002 (          2), type = address\n"
        "start                   = 00000000 (          0), type = address\n";
    const Symbols expected = {{"Vako0", 0x20}, {"_CP_OFF", 0x3FFF}, {"loop", 2}, {"start", 0}};
    EXPECT_EQ(CodSymbols(kGputils14), expected);
    EXPECT_EQ(CodSymbols(kGputils15), expected);
}

}  // namespace
}  // namespace tardimancer::check
