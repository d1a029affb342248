#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "request/echo_text.h"
#include "request/request.h"

#ifndef TARDIMANCER_VERSION
#define TARDIMANCER_VERSION "unknown"
#endif

namespace tardimancer::app {
namespace {

constexpr const char* kUsage =
    "Usage: tardimancer [options]\n"
    "Opens the Tardimancer window, which writes the assembly source of exact delay\n"
    "routines for PIC mid-range microcontrollers; tardimancer-cli writes them from\n"
    "the command line.\n"
    "\n"
    "  -h, --help     show this text\n"
    "  -v, --version  show the version\n"
    "\n"
    "Qt's options for the display (-platform, -display, -platformtheme, -plugin,\n"
    "-platformpluginpath, -session) are passed on to Qt.\n";

// The options that QGuiApplication takes out of the command line itself, each with a value:
// the platform plug-in, the X display, and the session a session manager restarts.
constexpr std::array kQtOptions = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "display", "session"};

constexpr std::string_view kProgram = "tardimancer: ";

// Arguments reach the parser one byte to one character, so that every byte of an argument
// comes back as it was given: a message shows it as tardimancer-cli shows it, invalid UTF-8
// included. The option names are ASCII and match alike.
QString Characters(std::string_view bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string Bytes(const QString& characters) {
    const QByteArray bytes = characters.toLatin1();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// The word of the command line (its program name first) that gave the option Qt names `name`
// without its dashes: "-name", "--name" or either with "=value", as the user typed it, the
// value left out. A Qt option's value given as the next word is no option, nor is anything
// after "--".
std::string TypedOption(const QStringList& words, const QString& name) {
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& word = words[i];
        if (word == QStringLiteral("--")) {
            break;
        }
        if (!word.startsWith(QLatin1Char('-')) || word.size() < 2) {
            continue;
        }
        const QString option = word.section(QLatin1Char('='), 0, 0);
        const QString bare = option.mid(option.startsWith(QStringLiteral("--")) ? 2 : 1);
        if (bare == name) {
            return Bytes(option);
        }
        const bool takes_value = std::any_of(kQtOptions.begin(), kQtOptions.end(),
                                             [&bare](const char* qt) { return bare == qt; });
        if (takes_value && option.size() == word.size()) {
            ++i;
        }
    }
    return Bytes(name);
}

// Of what the user typed, Qt's error text quotes an unknown option's name without its dashes;
// its other errors name options of the table above. The option is quoted here as typed, as
// tardimancer-cli quotes it.
std::string ParseError(const QCommandLineParser& parser, const QStringList& words) {
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        return "Unknown option " + request::Quoted(TypedOption(words, unknown.constFirst())) + ".";
    }
    return request::EchoText(Bytes(parser.errorText()));
}

int Print(std::string_view text, std::ostream& out, std::ostream& err) {
    errno = 0;
    out << text;
    out.flush();
    if (out) {
        return 0;
    }
    const int cause = errno;
    err << kProgram << "cannot write to standard output"
        << (cause != 0 ? ": " + std::string(std::strerror(cause)) : "") << "\n";
    return request::kExitWriteError;
}

}  // namespace

std::optional<int> ReadCommandLine(std::span<const std::string_view> arguments, std::ostream& out,
                                   std::ostream& err) {
    QStringList words;
    for (const std::string_view argument : arguments) {
        words << Characters(argument);
    }
    QCommandLineParser parser;
    // "-platform" is one option, as Qt reads it, not the letters p, l, a, ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    for (const char* const name : kQtOptions) {
        parser.addOption(
            QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    }
    if (!parser.parse(words)) {
        err << kProgram << ParseError(parser, words) << " (see --help)\n";
        return request::kExitBadInput;
    }
    if (parser.isSet(help)) {
        return Print(kUsage, out, err);
    }
    if (parser.isSet(version)) {
        return Print("tardimancer " TARDIMANCER_VERSION "\n", out, err);
    }
    if (!parser.positionalArguments().isEmpty()) {
        err << kProgram << "unexpected argument "
            << request::Quoted(Bytes(parser.positionalArguments().constFirst()))
            << " (see --help)\n";
        return request::kExitBadInput;
    }
    return std::nullopt;
}

}  // namespace tardimancer::app
