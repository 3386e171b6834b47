// Special values and results known exactly, without a reference library, so that they also run
// in the cross build.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "design/numerics/math_constants.h"
#include "design/numerics/sincos.h"

namespace {

using zarni::design::cos;
using zarni::design::sin;

std::uint64_t bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kDenormMin = std::numeric_limits<double>::denorm_min();
constexpr double kMax = std::numeric_limits<double>::max();
// pi - kPi, rounded: kPi, kPi/2 and kTwoPi fall short of the true angles by this much, times
// 1, 1/2 and 2.
constexpr double kPiTail = 0x1.1a62633145c07p-53;

struct Exact {
    const char* what;
    double x;
    double cosine;
    double sine;
};

TEST(SinCos, SpecialAndExactlyKnownValues) {
    const Exact cases[] = {
        {"+0", 0.0, 1.0, 0.0},
        {"-0 keeps its sign in sin", -0.0, 1.0, -0.0},
        {"least subnormal", kDenormMin, 1.0, kDenormMin},
        {"negative subnormal", -kDenormMin, 1.0, -kDenormMin},
        {"largest subnormal", 0x0.fffffffffffffp-1022, 1.0, 0x0.fffffffffffffp-1022},
        {"least normal", 0x1p-1022, 1.0, 0x1p-1022},
        {"tiny", 0x1.8p-30, 1.0, 0x1.8p-30},
        {"below the last cos = 1", -0x1.fffffffffffffp-28, 1.0, -0x1.fffffffffffffp-28},
        // sin(pi - d) = d - d^3/6 rounds to d; likewise at pi/2 and 2*pi.
        {"pi as a double", zarni::design::kPi, -1.0, kPiTail},
        {"pi/2 as a double", zarni::design::kPi / 2, kPiTail / 2, 1.0},
        {"2*pi as a double", zarni::design::kTwoPi, 1.0, -2 * kPiTail},
        {"-pi as a double", -zarni::design::kPi, -1.0, -kPiTail},
    };
    for (const Exact& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bits(cos(c.x)), bits(c.cosine));
        EXPECT_EQ(bits(sin(c.x)), bits(c.sine));
    }
}

TEST(SinCos, NaNForNaNAndInfinities) {
    for (const double x : {kNaN, -kNaN, kInf, -kInf}) {
        SCOPED_TRACE(x);
        EXPECT_NE(cos(x), cos(x));
        EXPECT_NE(sin(x), sin(x));
    }
}

// Correct rounding to nearest is symmetric: sin is odd and cos even bit for bit, and no result
// leaves [-1, 1], for arguments from tiny to the largest double.
TEST(SinCos, SymmetricAndBoundedEverywhere) {
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const std::uint64_t pattern = (state >> 1) % bits(kMax);
        const double x = std::bit_cast<double>(pattern);
        SCOPED_TRACE(x);
        const double c = cos(x);
        const double s = sin(x);
        ASSERT_EQ(bits(cos(-x)), bits(c));
        ASSERT_EQ(bits(sin(-x)), bits(-s));
        ASSERT_LE(c < 0 ? -c : c, 1.0);
        ASSERT_LE(s < 0 ? -s : s, 1.0);
    }
    EXPECT_LE(cos(kMax) * cos(kMax) + sin(kMax) * sin(kMax), 1.0 + 0x1p-51);
    EXPECT_GE(cos(kMax) * cos(kMax) + sin(kMax) * sin(kMax), 1.0 - 0x1p-51);
}

}  // namespace
