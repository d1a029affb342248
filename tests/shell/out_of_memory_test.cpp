// The answer to running out of memory, allocation by allocation: the first failure throws for
// the program's handlers to answer, with the reserve freed for them; a failure after that, and a
// std::bad_alloc that reaches std::terminate, end the program at once with the line and status 5.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <new>

#include "shell/out_of_memory.h"

namespace tardimancer::shell {
namespace {

// More than any machine has: the allocation fails without touching the address space.
volatile std::size_t impossible = std::size_t{1} << 62;

void AllocateTheImpossible() {
    char* const p = new char[impossible];
    delete[] p;
}

// As a library function that cannot pass an exception on: the runtime calls std::terminate.
void UnwindingStopsHere() noexcept {
    AllocateTheImpossible();
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // the sanitizer's allocator answers a failure itself
#else
constexpr bool kSanitized = false;
#endif

TEST(OutOfMemory, TheFirstFailureThrowsAndTheNextEndsTheProgram) {
    if (kSanitized) {
        GTEST_SKIP();
    }
    EXPECT_EXIT(
        {
            EndOnOutOfMemory("test: out of memory\n");
            try {
                AllocateTheImpossible();
            } catch (const std::bad_alloc&) {
                std::fputs("answered\n", stderr);
            }
            AllocateTheImpossible();
            std::fputs("went on\n", stderr);
        },
        testing::ExitedWithCode(5), "^answered\ntest: out of memory\n$");
}

TEST(OutOfMemory, ABadAllocThatReachesTerminateEndsTheSameWay) {
    if (kSanitized) {
        GTEST_SKIP();
    }
    EXPECT_EXIT(
        {
            EndOnOutOfMemory("test: out of memory\n");
            UnwindingStopsHere();
        },
        testing::ExitedWithCode(5), "^test: out of memory\n$");
}

}  // namespace
}  // namespace tardimancer::shell
