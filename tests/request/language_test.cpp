// --lang: every line of every form in the language asked, the code itself the same.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "request/request.h"
#include "run_args.h"

namespace tardimancer::request {
namespace {

using testing::Lines;
using testing::RunArgs;

// A line's words as gpasm reads them into code: everything before its comment, or before the
// message of an error directive, which gpasm shows only as it stops.
std::string CodeOf(const std::string& line) {
    return line.substr(0, line.find_first_of(";\""));
}

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Words of the Spanish texts that no English text of a file has; any of them in an English
// file is a text left untranslated.
constexpr std::string_view kSpanishWords[] = {
    "ciclo",   "registro", "banco",    "pagina", "palabras", "generado", "descripcion",
    "requerim", "ejemplo", "fin.",     "nivel",  "declaracion", "repeticion", "tiempo",
    "reloj",   "cuenta",   "redondea", "aprox",  "interrupcion", "rutina", "llamar",
    "alcanza", "sin ",     "con ",     "desde",  "cruza",    "pasadas", "devuelve",
    "mismos",  "modulo",   "archivo",  "borra",  "debe",     "cualquier", "seleccion",
};

// Every form, family, road and note the writer has.
const std::vector<std::vector<std::string_view>> kForms = {
    {"--cycles", "2000"},
    {"--cycles", "7"},
    {"--mhz", "3.58", "--ms", "1000"},
    {"--cycles", "452956"},
    {"--any-count", "--cycles", "60937860"},
    {"--include", "--cycles", "5"},
    {"--include", "--cycles", "2000"},
    {"--include", "--cycles", "256000", "--declare", "none"},
    {"--include", "--clock", "3.579545MHz", "--delay", "Wait=1s", "--delay", "Some=7.5cycles"},
    {"--include", "--clock", "4MHz", "--delay", "Wait=1ms", "--round", "down"},
    {"--include", "--family", "enhanced", "--cycles", "2000"},
    {"--include", "--family", "enhanced", "--cycles", "2000", "--declare", "cblock=0x20"},
    {"--include", "--family", "baseline", "--cycles", "2000"},
    {"--include", "--family", "pic18", "--cycles", "2000"},
    {"--include", "--part", "16f877a", "--cycles", "2000"},
    {"--include", "--part", "16f873a", "--cycles", "2000"},
    {"--include", "--part", "12f509", "--cycles", "2001", "--no-clrwdt"},
    {"--include", "--part", "18f452", "--cycles", "7"},
    {"--include", "--part", "16f84a", "--cycles", "2000", "--declare", "none"},
    {"--part", "16f877a", "--cycles", "7"},
    {"--part", "16f877a", "--cycles", "2000"},
    {"--no-clrwdt", "--cycles", "2000"},
    {"--module", "--cycles", "2000"},
    {"--module", "--family", "pic18", "--cycles", "2000", "--declare", "none"},
    {"--module", "--part", "16f877a", "--clock", "4MHz", "--delay", "Wait=1ms"},
};

TEST(Language, EnglishFilesCarryNoSpanishAndTheSameCode) {
    for (const std::vector<std::string_view>& form : kForms) {
        std::vector<std::string_view> english = form;
        english.insert(english.end(), {"--lang", "en"});
        const Result es = RunArgs(form);
        const Result en = RunArgs(english);
        std::string name;
        for (const std::string_view word : form) {
            name += std::string(word) + " ";
        }
        ASSERT_EQ(es.status, 0) << name << es.error;
        ASSERT_EQ(en.status, 0) << name << en.error;
        for (const std::string_view word : kSpanishWords) {
            EXPECT_EQ(Lower(en.output).find(word), std::string::npos)
                << name << "has the Spanish '" << word << "':\n"
                << en.output;
        }
        // gpasm reads the include and module forms; the plain listing is for reading.
        if (form.front() != "--include" && form.front() != "--module") {
            continue;
        }
        const std::vector<std::string> es_lines = Lines(es.output);
        const std::vector<std::string> en_lines = Lines(en.output);
        ASSERT_EQ(es_lines.size(), en_lines.size()) << name;
        for (std::size_t i = 0; i < es_lines.size(); ++i) {
            EXPECT_EQ(CodeOf(es_lines[i]), CodeOf(en_lines[i])) << name << "line " << i + 1;
        }
    }
}

TEST(Language, SpanishIsTheDefaultAndEsChangesNothing) {
    for (const std::vector<std::string_view>& form : kForms) {
        std::vector<std::string_view> spanish = form;
        spanish.insert(spanish.end(), {"--lang", "es"});
        EXPECT_EQ(RunArgs(spanish).output, RunArgs(form).output);
    }
}

TEST(Language, AnUnknownLanguageIsBadInputNamingIt) {
    const Result r = RunArgs({"--cycles", "2000", "--lang", "fr"});
    EXPECT_EQ(r.status, kExitBadInput);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.error, "tardimancer-cli: --lang takes es or en, not 'fr'\n");
}

}  // namespace
}  // namespace tardimancer::request
