// --verify of the largest count on a part of 32 banks: the text's own run once at full length
// and its short twin from every bank, some 15 s of gpsim, under the ctest label proof_long.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/verify/verify.h"
#include "request/request.h"

namespace tardimancer::verify {
namespace {

TEST(VerifyLong, ProvesTheLargestCountFromAll32Banks) {
    const std::vector<std::string_view> args{"--family", "enhanced",   "--any-count",
                                             "--cycles", "2147483647", "--verify"};
    const request::Environment environment = [](const char* name) { return std::getenv(name); };
    const request::Result result =
        request::Run(args, {environment, [] { return listing::CivilTime{}; }, {}});
    ASSERT_TRUE(result.verify.has_value()) << result.error;
    ASSERT_TRUE(result.verify->short_twin.has_value());
    std::ostringstream err;
    EXPECT_EQ(Verify(*result.verify, result.output, environment, err, false),
              request::kExitListing);
    const std::string line = err.str();
    EXPECT_TRUE(line.starts_with("verify: DEMORA took 2147483647 cycles on PIC16F1823 (gpsim "))
        << line;
    EXPECT_NE(line.find("): exact; RAM written: 0x70-0x73, the same from all 32 banks\n"),
              std::string::npos)
        << line;
}

}  // namespace
}  // namespace tardimancer::verify
