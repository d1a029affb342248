// --check-program where the program cannot start gputils and gpsim the way it does on POSIX
// systems (the Windows build).
#include "cli/check/check.h"

namespace tardimancer::check {

int CheckProgram(std::string_view, const request::Environment&, std::ostream&, std::ostream& err) {
    err << request::kCheckWithoutToolsLine;
    return request::kExitCheckUnavailable;
}

}  // namespace tardimancer::check
