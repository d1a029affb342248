#include <cerrno>
#include <cstring>

#include "cli/write_failure.h"

namespace tardimancer::cli {

void ForgetWriteFailure() { errno = 0; }

std::string WriteFailureReason() {
    const int cause = errno;
    return cause != 0 ? std::strerror(cause) : "";
}

}  // namespace tardimancer::cli
