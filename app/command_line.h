#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string_view>

namespace tardimancer::app {

// The window's own command line, read before the application object exists, so that --help
// and --version need no display. `arguments` are the program's as the system gave them, its
// name first. Returns the exit status when the program ends here: 0 after --help or --version;
// 4 after one line on `err` when `out` does not take their text; 2 after one line on `err` for
// an unknown option or an argument; nothing when the window is to open. Every argument a
// message quotes is made safe and cut as the command line's messages make it. Qt's own display
// options pass through to Qt.
std::optional<int> ReadCommandLine(std::span<const std::string_view> arguments, std::ostream& out,
                                   std::ostream& err);

}  // namespace tardimancer::app
