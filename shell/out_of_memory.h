#pragma once

#include <string_view>

namespace tardimancer::shell {

// Makes running out of memory end a program with `line` on standard error and the status of an
// unfinished run (5), never an abort, wherever the memory runs out: the first allocation that
// fails frees a reserve kept for the answer and throws std::bad_alloc, which the program's
// handlers answer with room to do it; any allocation that fails after that writes `line` and
// ends the program at once. A std::bad_alloc that reaches std::terminate (out of a noexcept
// function, or through code that cannot pass it on) ends the same way. `line` must outlive the
// program (a literal). Called first in main, before anything that allocates.
void EndOnOutOfMemory(std::string_view line);

// Ends the program as a failed allocation does after that: the line given above on standard
// error, status 5. For a failure that the system reports in other words (a library that
// cannot be mapped for want of address space).
[[noreturn]] void EndOutOfMemory();

}  // namespace tardimancer::shell
