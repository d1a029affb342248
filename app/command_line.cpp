#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <array>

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

}  // namespace

std::optional<int> ReadCommandLine(const QStringList& arguments, std::ostream& out,
                                   std::ostream& err) {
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
    if (!parser.parse(arguments)) {
        err << "tardimancer: " << parser.errorText().toStdString() << " (see --help)\n";
        return 2;
    }
    if (parser.isSet(help)) {
        out << kUsage;
        return 0;
    }
    if (parser.isSet(version)) {
        out << "tardimancer " << TARDIMANCER_VERSION << "\n";
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        err << "tardimancer: unexpected argument '"
            << parser.positionalArguments().constFirst().toStdString() << "' (see --help)\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace tardimancer::app
