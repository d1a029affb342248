// --verify where the program cannot start gputils and gpsim the way it does on POSIX systems
// (the Windows build): one line, and the text stays written.
#include "cli/verify/verify.h"

namespace tardimancer::verify {

int Verify(const request::VerifyPlan&, std::string_view, const request::Environment&,
           std::ostream& err, bool) {
    err << "tardimancer-cli: --verify needs gputils and gpsim, which this build does not run: "
           "use the Linux program\n";
    return request::kExitVerifyUnavailable;
}

}  // namespace tardimancer::verify
