#pragma once

#include <QStringList>
#include <optional>
#include <ostream>

namespace tardimancer::app {

// The window's own command line, read before the application object exists, so that --help
// and --version need no display. Returns the exit status when the program ends here: 0 after
// --help or --version, 2 after one line on `err` for an unknown option or an argument;
// nothing when the window is to open. Qt's own display options pass through to Qt.
std::optional<int> ReadCommandLine(const QStringList& arguments, std::ostream& out,
                                   std::ostream& err);

}  // namespace tardimancer::app
