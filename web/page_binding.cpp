// The page's one way into the request library. The page passes the words of a command line as
// one block, each word ended by a NUL, and the header's instant as SOURCE_DATE_EPOCH would
// hold it; it gets back one block it reads and then frees:
//   status (int32), output length, error length, concern's option length, the concern's
//   occurrence, its part (0 the value, 1 the name) (uint32 each), then the output, the error
//   and the concern's option (empty when the result concerns no option).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "request/request.h"

namespace {

using tardimancer::request::Concern;
using tardimancer::request::Result;

// Every word of the block, the last one taken whole whether a NUL ends it or not.
std::vector<std::string_view> Words(const char* block, std::size_t size) {
    std::vector<std::string_view> words;
    const std::string_view rest(block, size);
    std::size_t start = 0;
    while (start < rest.size()) {
        const std::size_t end = std::min(rest.find('\0', start), rest.size());
        words.push_back(rest.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

void Put(char*& at, std::uint32_t value) {
    std::memcpy(at, &value, sizeof value);
    at += sizeof value;
}

void Put(char*& at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    at += text.size();
}

// Null when there is no memory for the block.
char* Packed(const Result& result) {
    const Concern concern = result.concern.value_or(Concern{});
    const std::size_t size = 6 * sizeof(std::uint32_t) + result.output.size() +
                             result.error.size() + concern.option.size();
    auto* const block = static_cast<char*>(std::malloc(size));
    if (block == nullptr) {
        return nullptr;
    }
    char* at = block;
    Put(at, static_cast<std::uint32_t>(result.status));
    Put(at, static_cast<std::uint32_t>(result.output.size()));
    Put(at, static_cast<std::uint32_t>(result.error.size()));
    Put(at, static_cast<std::uint32_t>(concern.option.size()));
    Put(at, static_cast<std::uint32_t>(concern.occurrence));
    Put(at, static_cast<std::uint32_t>(concern.part == Concern::Part::Name ? 1 : 0));
    Put(at, result.output);
    Put(at, result.error);
    Put(at, concern.option);
    return block;
}

}  // namespace

extern "C" {

// `words` holds `size` bytes, each word ended by a NUL; `epoch` is the header's instant, which
// the page always gives (its own clock's when the user gives none). The forms are the C
// locale's, as a command line started with LC_ALL=C writes them. Null when memory ran out on
// the way in or out (the page then answers as the command line does when it runs out, with
// tardimancer_out_of_memory_line); nothing is thrown out of here.
char* tardimancer_run(const char* words, std::size_t size, const char* epoch) {
    try {
        const std::vector<std::string_view> args = Words(words, size);
        const tardimancer::request::Host host{
            [epoch](const char* name) {
                return std::string_view(name) == "SOURCE_DATE_EPOCH" ? epoch : nullptr;
            },
            {},
            {}};
        Result result = tardimancer::request::Run(args, host);
        if (result.check_program) {
            // The page runs no tools.
            result = {tardimancer::request::kExitCheckUnavailable, {},
                      std::string(tardimancer::request::kCheckWithoutToolsLine)};
        }
        if (result.verify_file) {
            result = {tardimancer::request::kExitVerifyUnavailable, {},
                      std::string(tardimancer::request::kVerifyFileWithoutToolsLine)};
        }
        return Packed(result);
    } catch (...) {
        // Only the words' list and the result, which Run makes, need memory here.
        return nullptr;
    }
}

// The line for a request that ran out of memory, ended by a NUL.
static_assert(tardimancer::request::kOutOfMemoryLine
                  .data()[tardimancer::request::kOutOfMemoryLine.size()] == '\0');
const char* tardimancer_out_of_memory_line() {
    return tardimancer::request::kOutOfMemoryLine.data();
}

}  // extern "C"
