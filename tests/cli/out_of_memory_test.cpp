// Memory that runs out at any allocation of a request: the answer is one line and its own
// status, never an abort. The test program's own operator new refuses the allocation it is
// told to, once.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_run.h"
#include "request/request.h"

namespace {

long allocations = 0;  // made since the count was last reset
long refuse_at = 0;    // the allocation to refuse; 0 for none
bool refused_one = false;

void* Allocate(std::size_t size) {
    ++allocations;
    if (refuse_at != 0 && allocations == refuse_at) {
        refuse_at = 0;
        refused_one = true;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace tardimancer::cli {

using request::Environment;
using request::Host;
using request::kExitUnfinished;
using request::Result;
namespace {

const Host kHost{[](const char*) -> const char* { return "920815509"; },
                 [] { return listing::CivilTime{}; },
                 {}};

// A stream that takes what fits in room made before the test starts, so that writing to it
// never allocates.
class PreparedBuffer : public std::streambuf {
  public:
    PreparedBuffer() { text_.reserve(1 << 16); }
    const std::string& Text() const { return text_; }

  protected:
    int_type overflow(int_type c) override {
        if (c == traits_type::eof() || text_.size() == text_.capacity()) {
            return traits_type::eof();
        }
        text_.push_back(traits_type::to_char_type(c));
        return c;
    }

  private:
    std::string text_;
};

// How many allocations `run` makes once everything it touches has been made the first time.
template <typename Run>
long AllocationsOf(Run run) {
    run();
    allocations = 0;
    run();
    return allocations;
}

const std::vector<std::vector<std::string_view>> kCommands = {
    {"--cycles", "2000"},
    {"--include", "--family", "pic18", "--clock", "4MHz", "--delay", "A=1ms", "--delay", "B=10s"},
    {"--cycles", "60937860"},
    {"--cycles", "abc"},
    {"--help"},
};

TEST(OutOfMemory, EveryAllocationOfARequestMayFail) {
    for (const auto& args : kCommands) {
        SCOPED_TRACE(args.front());
        const long total = AllocationsOf([&] { request::Run(args, kHost); });
        ASSERT_GT(total, 0);
        for (long n = 1; n <= total; ++n) {
            refuse_at = n;
            allocations = 0;
            refused_one = false;
            const Result result = request::Run(args, kHost);
            refuse_at = 0;
            ASSERT_TRUE(refused_one) << n;
            EXPECT_EQ(result.status, kExitUnfinished) << n;
            EXPECT_EQ(result.output, "") << n;
            EXPECT_EQ(result.error, "tardimancer-cli: out of memory\n") << n;
        }
    }
}

// The command line's shell, its own allocations (the locale's forms, the clock) included.
TEST(OutOfMemory, TheCommandLineSaysSoInOneLine) {
    const std::vector<std::string_view> args = {"--cycles", "2000"};
    const Environment environment = [](const char*) -> const char* { return nullptr; };
    const long total = AllocationsOf([&] {
        PreparedBuffer out;
        PreparedBuffer err;
        std::ostream out_stream(&out);
        std::ostream err_stream(&err);
        cli::Run(args, environment, out_stream, err_stream);
    });
    for (long n = 1; n <= total; ++n) {
        PreparedBuffer out;
        PreparedBuffer err;
        std::ostream out_stream(&out);
        std::ostream err_stream(&err);
        refuse_at = n;
        allocations = 0;
        refused_one = false;
        const int status = cli::Run(args, environment, out_stream, err_stream);
        refuse_at = 0;
        if (!refused_one) {
            continue;  // made by the streams before the count
        }
        EXPECT_EQ(status, kExitUnfinished) << n;
        EXPECT_EQ(out.Text(), "") << n;
        EXPECT_EQ(err.Text(), "tardimancer-cli: out of memory\n") << n;
    }
}

}  // namespace
}  // namespace tardimancer::cli
