// Our logarithm, exponential and arc tangent against the C library's, which are within an
// ulp or so of the exact values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "analysis/portable_math.h"

namespace zarni::analysis {
namespace {

constexpr double kUlpsAllowed = 4;

void ExpectClose(double ours, double reference) {
    const double ulp = std::fabs(std::nextafter(reference, HUGE_VAL) - reference);
    EXPECT_LE(std::fabs(ours - reference), kUlpsAllowed * ulp) << ours << " vs " << reference;
}

TEST(PortableMath, Log10MatchesTheLibrary) {
    for (const double x : {1e-300, 1e-20, 3.3e-7, 0.001, 0.5, 0.7071, 0.99999, 1.0, 1.00001, 2.0,
                           9.99, 10.0, 12345.678, 1e20, 1.7e308, 4.9e-324}) {
        ExpectClose(Log10(x), std::log10(x));
    }
    EXPECT_EQ(Log10(1.0), 0.0);
    EXPECT_EQ(Log10(0.0), -HUGE_VAL);
    EXPECT_TRUE(std::isnan(Log10(-1.0)));
    EXPECT_EQ(Log10(HUGE_VAL), HUGE_VAL);
}

TEST(PortableMath, Exp10MatchesTheLibrary) {
    for (const double x : {-307.5, -20.0, -3.0, -0.05, -1e-10, 0.0, 1e-10, 0.005, 0.3, 1.0, 2.5,
                           17.25, 100.0, 307.9}) {
        ExpectClose(Exp10(x), std::pow(10.0, x));
    }
    EXPECT_EQ(Exp10(400.0), HUGE_VAL);
    EXPECT_EQ(Exp10(-400.0), 0.0);
}

TEST(PortableMath, Atan2MatchesTheLibraryInEveryQuadrant) {
    for (const double y : {-3.0, -1.0, -0.2679, -1e-9, 0.0, 1e-9, 0.2679, 0.5, 1.0, 7.0}) {
        for (const double x : {-5.0, -1.0, -0.3, 0.0, 0.3, 1.0, 1.732, 5.0}) {
            if (x == 0 && y == 0) {
                continue;
            }
            // Absolute, a few ulps of pi: the angle near 0 is a small number whose ulp is tiny.
            EXPECT_NEAR(Atan2(y, x), std::atan2(y, x), 1e-15) << y << ", " << x;
        }
    }
    EXPECT_EQ(Atan2(0.0, 0.0), 0.0);
    EXPECT_TRUE(std::isnan(Atan2(std::numeric_limits<double>::quiet_NaN(), 1.0)));
}

}  // namespace
}  // namespace zarni::analysis
