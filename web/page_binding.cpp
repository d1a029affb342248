// The page's one way into the request library. The page passes the words of a command line as
// one block, each word ended by a NUL, and the header's instant as SOURCE_DATE_EPOCH would
// hold it; it gets back one block it reads and then frees:
//   status (int32), output length (uint32), error length (uint32), the output, the error.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "request/request.h"

namespace {

using tardimancer::request::Result;

std::vector<std::string_view> Words(const char* block, std::size_t size) {
    std::vector<std::string_view> words;
    const std::string_view rest(block, size);
    std::size_t start = 0;
    while (start < rest.size()) {
        const std::size_t end = rest.find('\0', start);
        words.push_back(rest.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

tardimancer::listing::CivilTime PageClockInUtc() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return tardimancer::listing::UtcAt(
        std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

void Put(char*& at, std::uint32_t value) {
    std::memcpy(at, &value, sizeof value);
    at += sizeof value;
}

char* Packed(const Result& result) {
    const std::size_t size = 3 * sizeof(std::uint32_t) + result.output.size() + result.error.size();
    auto* const block = static_cast<char*>(std::malloc(size));
    if (block == nullptr) {
        return nullptr;
    }
    char* at = block;
    Put(at, static_cast<std::uint32_t>(result.status));
    Put(at, static_cast<std::uint32_t>(result.output.size()));
    Put(at, static_cast<std::uint32_t>(result.error.size()));
    std::memcpy(at, result.output.data(), result.output.size());
    std::memcpy(at + result.output.size(), result.error.data(), result.error.size());
    return block;
}

}  // namespace

extern "C" {

// `words` holds `size` bytes, the last of them a NUL when there is any word; `epoch` is the
// header's instant or null for the page's clock. The forms are the C locale's, as a command
// line started with LC_ALL=C writes them.
char* tardimancer_run(const char* words, std::size_t size, const char* epoch) {
    const std::vector<std::string_view> args = Words(words, size);
    const tardimancer::request::Host host{
        [epoch](const char* name) {
            return std::string_view(name) == "SOURCE_DATE_EPOCH" ? epoch : nullptr;
        },
        PageClockInUtc, {}};
    Result result = tardimancer::request::Run(args, host);
    if (result.check_program) {
        // The page runs no tools.
        result = {tardimancer::request::kExitCheckUnavailable, {},
                  std::string(tardimancer::request::kCheckWithoutToolsLine)};
    }
    return Packed(result);
}

}  // extern "C"
