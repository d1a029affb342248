#include "request/echo_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tardimancer::request {
namespace {

TEST(EchoText, EscapesWhatATerminalWouldActOn) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"4MHz", "4MHz"},
        {"", ""},
        {"a\nb\rc\td", "a\\nb\\rc\\td"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"del\x7f", "del\\x7f"},
        {"back\\slash", "back\\\\slash"},
        {"caf\xc3\xa9 \xe2\x80\xa6 \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x80\xa6 \xf0\x9f\x98\x80"},
        {"c1 \xc2\x9b csi", "c1 \\u009b csi"},
        {"line\xe2\x80\xa8sep\xe2\x80\xa9", "line\\u2028sep\\u2029"},
        {"bad \xff\xfe", "bad \\xff\\xfe"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"beyond \xf4\x90\x80\x80", "beyond \\xf4\\x90\\x80\\x80"},
        {"cut short \xe2\x80", "cut short \\xe2\\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EchoText(c.text), c.shown) << c.shown;
    }
}

TEST(EchoText, CutsPastTheLimitByCharactersNotBytes) {
    const std::string sixty(60, 'x');
    EXPECT_EQ(EchoText(sixty), sixty);
    EXPECT_EQ(EchoText(sixty + "y"), std::string(59, 'x') + "\xe2\x80\xa6");
    // An escape is one character of the text, however long it is shown.
    std::string accents;
    for (int i = 0; i < 61; ++i) {
        accents += "\xc3\xa9";
    }
    EXPECT_EQ(EchoText(accents).size(), 59 * 2 + 3u);
    EXPECT_EQ(EchoText(std::string(100, '\n')), [] {
        std::string s;
        for (int i = 0; i < 59; ++i) {
            s += "\\n";
        }
        return s + "\xe2\x80\xa6";
    }());
    EXPECT_EQ(EchoText(sixty + "y", 0), sixty + "y");
    EXPECT_EQ(Quoted("a'b"), "'a'b'");
}

TEST(QuotedPath, AWindowsPathKeepsItsBackslashesAndItsLength) {
    const std::string long_folder = "C:\\" + std::string(300, 'd') + "\\delay.inc";
    const struct {
        std::string path;
        PathForm form;
        std::string shown;
    } cases[] = {
        {"C:\\Projects\\Blink.X\\delay.inc", PathForm::kWindows,
         "'C:\\Projects\\Blink.X\\delay.inc'"},
        {"C:\\Projects\\Blink.X\\delay.inc", PathForm::kPosix,
         "'C:\\\\Projects\\\\Blink.X\\\\delay.inc'"},
        {long_folder, PathForm::kWindows, "'" + long_folder + "'"},
        {long_folder, PathForm::kPosix, Quoted(long_folder)},
        // What no Windows name holds is still shown safe.
        {"C:\\a\nb", PathForm::kWindows, "'C:\\a\\nb'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuotedPath(c.path, c.form), c.shown) << c.shown;
    }
    EXPECT_EQ(EchoWholeText("folder 'C:\\" + std::string(70, 'd') + "': Access denied\n",
                            PathForm::kWindows),
              "folder 'C:\\" + std::string(70, 'd') + "': Access denied\\n");
    EXPECT_EQ(EchoWholeText("folder 'a\\b'", PathForm::kPosix), "folder 'a\\\\b'");
}

}  // namespace
}  // namespace tardimancer::request
