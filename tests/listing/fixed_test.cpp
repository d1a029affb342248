#include "listing/fixed.h"
#include <gtest/gtest.h>
TEST(Fixed, X) { EXPECT_EQ(tardimancer::listing::Fixed("  7"), "7  "); }
