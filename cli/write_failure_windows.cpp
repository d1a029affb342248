#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "cli/write_failure.h"

namespace tardimancer::cli {

void ForgetWriteFailure() {
    errno = 0;
    _doserrno = 0;
}

// The C library keeps the Windows error beside errno. A pipe whose reader has gone fails with
// ERROR_NO_DATA (ERROR_PIPE_NOT_CONNECTED under wine), which the library has no errno for and
// calls EINVAL, "Invalid argument": those are named as the broken pipe they are.
std::string WriteFailureReason() {
    const unsigned long windows_error = _doserrno;
    const bool broken_pipe = windows_error == ERROR_BROKEN_PIPE || windows_error == ERROR_NO_DATA ||
                             windows_error == ERROR_PIPE_NOT_CONNECTED;
    const int cause = broken_pipe ? EPIPE : errno;
    return cause != 0 ? std::strerror(cause) : "";
}

}  // namespace tardimancer::cli
