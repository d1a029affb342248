#include <gtest/gtest.h>

#include "timing/extended.h"

namespace tardimancer::timing {
namespace {

// Worked at run time: a platform that runs long double at 53 bits (x87 precision control set
// to double) or rounds some other way fails here, not in some far-away result.
Extended Sum(Extended a, Extended b) {
    volatile Extended left = a;
    volatile Extended right = b;
    return left + right;
}

TEST(Extended, RoundsToSixtyFourBitsWithTiesToEven) {
    EXPECT_EQ(Sum(1, 0x1p-64L), 1) << "half a unit above 1, a tie: stays at the even 1";
    EXPECT_NE(Sum(1, 0x1p-63L), 1) << "one unit in the 64th bit must survive";
    EXPECT_EQ(Sum(1, 0x1p-63L), 1 + 0x1p-63L);
    EXPECT_EQ(Sum(1 + 0x1p-63L, 0x1p-64L), 1 + 0x1p-62L) << "a tie above an odd value goes up";
    EXPECT_EQ(Sum(1, 0x1p-64L + 0x1p-100L), 1 + 0x1p-63L) << "just above a tie goes up";
    EXPECT_EQ(Sum(-1, -0x1p-64L), -1) << "ties to even for negative values too";
}

}  // namespace
}  // namespace tardimancer::timing
