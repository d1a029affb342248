#pragma once

#include <string>

// Why a write to a stream failed, in the system's words; each platform keeps its own record
// (write_failure_posix.cpp, write_failure_windows.cpp).
namespace tardimancer::cli {

// Forgets the last failure, before the write.
void ForgetWriteFailure();

// The reason for the failure since then; empty when the system gave none.
std::string WriteFailureReason();

}  // namespace tardimancer::cli
