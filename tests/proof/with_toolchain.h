#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/proof/pic_sim.h"

namespace tardimancer::proof {

// CI installs both; a machine without them must not report the proof as passed.
template <class Param>
class WithToolchain : public ::testing::TestWithParam<Param> {
  protected:
    void SetUp() override {
        const auto gpasm = FindOnPath("gpasm");
        const auto gpsim = FindOnPath("gpsim");
        const auto gplink = FindOnPath("gplink");
        ASSERT_TRUE(gpasm) << "gpasm is not on PATH (Debian package gputils)";
        ASSERT_TRUE(gpsim) << "gpsim is not on PATH (Debian package gpsim)";
        ASSERT_TRUE(gplink) << "gplink is not on PATH (Debian package gputils)";
        tools_ = {*gpasm, *gpsim, *gplink};
    }

    const Toolchain& Tools() const { return tools_; }

    Measurement Measure(const Program& program, std::int64_t cycle_limit) const {
        return MeasureCycles(tools_, program, cycle_limit);
    }

    void ExpectCycles(const Program& program, std::int64_t cycles) const {
        // A routine that runs past its count is stopped soon after, not left to run forever.
        const Measurement m = Measure(program, cycles + 1000);
        ASSERT_TRUE(m.cycles) << Describe(m);
        EXPECT_EQ(*m.cycles, cycles) << Describe(m);
    }

  private:
    Toolchain tools_;
};

}  // namespace tardimancer::proof
