#include "shell/out_of_memory.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include "request/request.h"

namespace tardimancer::shell {
namespace {

// Room for what answers the first failure: the exception object, the unwinding, the handler's
// message and the closing of what is open (a file, a child tool's folder), with a wide margin.
constexpr std::size_t kReserveBytes = 256 * 1024;

std::string_view out_of_memory_line;
// Taken by one thread alone: any other that runs out at the same time ends the program.
std::atomic<void*> reserve = nullptr;
std::terminate_handler runtime_terminate = nullptr;

void OnFailedAllocation() {
    if (void* const room = reserve.exchange(nullptr)) {
        std::free(room);
        throw std::bad_alloc();
    }
    EndOutOfMemory();
}

[[noreturn]] void OnTerminate() {
    // Rethrowing the exception in hand allocates nothing.
    if (abi::__cxa_current_exception_type() != nullptr) {
        try {
            throw;
        } catch (const std::bad_alloc&) {
            EndOutOfMemory();
        } catch (...) {
        }
    }
    runtime_terminate();
    std::abort();
}

}  // namespace

// Written with no allocation: standard error is unbuffered.
void EndOutOfMemory() {
    std::fwrite(out_of_memory_line.data(), 1, out_of_memory_line.size(), stderr);
    std::fflush(stderr);
    std::_Exit(request::kExitUnfinished);
}

void EndOnOutOfMemory(std::string_view line) {
    out_of_memory_line = line;
    // Written over, so that the pages are the process's own and not only promised.
    if (void* const room = std::malloc(kReserveBytes)) {
        std::memset(room, 0, kReserveBytes);
        std::free(reserve.exchange(room));
    }
    std::set_new_handler(&OnFailedAllocation);
    runtime_terminate = std::set_terminate(&OnTerminate);
}

}  // namespace tardimancer::shell
