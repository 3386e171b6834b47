// The many-argument cos and sin give the scalar functions' bits on every error path, for arguments
// in the lanes' own path and for those the lanes hand on (tiny, huge, not numbers, where the
// lanes' rounding test cannot decide).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "design/numerics/error_path.h"
#include "design/numerics/math_constants.h"
#include "design/numerics/sincos.h"
#include "design/numerics/sincos_lanes.h"

namespace zarni::design {
namespace {

constexpr ErrorPath kPaths[] = {ErrorPath::kScalar, ErrorPath::kSse2, ErrorPath::kAvx2,
                                ErrorPath::kAvx512};

std::uint64_t Bits(double v) {
    std::uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Arguments on both sides of every bound of the steps path, near multiples of pi/2 and of
// pi/1024, the angles of the taps and the grid, and random ones over many binades. Not a multiple
// of four, so the scalar tail runs too.
std::vector<double> Arguments() {
    std::vector<double> a = {0.0,
                             -0.0,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::denorm_min(),
                             0x1p-27,
                             std::nextafter(0x1p-27, 0.0),
                             0x1p-26,
                             std::nextafter(0x1p-26, 0.0),
                             6.0,
                             std::nextafter(6.0, 0.0),
                             0x1p19,
                             std::nextafter(0x1p19, 0.0),
                             1e300};
    for (int q = 1; q < 2000; ++q) {
        const double near = q * (kPi / 2);
        a.push_back(near);
        a.push_back(std::nextafter(near, 0.0));
        a.push_back(std::nextafter(near, 1e9));
        a.push_back(q * (kPi / 1024));
    }
    std::mt19937_64 random(26);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int e = -30; e <= 22; ++e) {
        for (int i = 0; i < 400; ++i) {
            a.push_back(std::ldexp(unit(random), e));
        }
    }
    const int order = 1023;
    for (int m = 0; m < 40; ++m) {
        const double x = (m - (order - 1) / 2.0) * kTwoPi / order;
        for (int k = 1; k < 512; k += 7) {
            a.push_back(k * x);
        }
    }
    if (a.size() % 4 == 0) {
        a.push_back(0.5);
    }
    return a;
}

class SinCosLanesTest : public ::testing::Test {
  protected:
    void TearDown() override { UnforceErrorPath(); }
};

TEST_F(SinCosLanesTest, EachArgumentGivesTheScalarBits) {
    const std::vector<double> arguments = Arguments();
    for (const ErrorPath path : kPaths) {
        if (!ErrorPathSupported(path)) {
            continue;
        }
        ForceErrorPath(path);
        for (const bool cosine : {true, false}) {
            std::vector<double> values = arguments;
            (cosine ? CosInPlace : SinInPlace)(values.data(), values.size());
            for (std::size_t i = 0; i < arguments.size(); ++i) {
                const double expected = cosine ? cos(arguments[i]) : sin(arguments[i]);
                ASSERT_EQ(Bits(values[i]), Bits(expected))
                    << "path " << static_cast<int>(path) << (cosine ? " cos(" : " sin(")
                    << std::hexfloat << arguments[i] << ")";
            }
        }
    }
}

TEST_F(SinCosLanesTest, MultiplesAreTheScalarProducts) {
    struct Row {
        double x;
        std::int32_t first;
        std::size_t count;
    };
    const int order = 255;
    const Row rows[] = {
        {(0 - (order - 1) / 2.0) * kTwoPi / order, 1, 127},  // the taps' first angle
        {-kTwoPi / order, 64, 63},
        {1e-9, 1, 9},
        {-3.0, -5, 11},    // through k = 0, and negative k
        {70000.0, 1, 13},  // leaves the steps path on the way
        {0.0, 1, 5},
        {std::numeric_limits<double>::quiet_NaN(), 1, 6},
    };
    for (const ErrorPath path : kPaths) {
        if (!ErrorPathSupported(path)) {
            continue;
        }
        ForceErrorPath(path);
        for (const Row& row : rows) {
            for (const bool cosine : {true, false}) {
                std::vector<double> out(row.count);
                (cosine ? CosOfMultiples : SinOfMultiples)(row.x, row.first, row.count, out.data());
                for (std::size_t i = 0; i < row.count; ++i) {
                    const double angle = (row.first + static_cast<std::int32_t>(i)) * row.x;
                    const double expected = cosine ? cos(angle) : sin(angle);
                    ASSERT_EQ(Bits(out[i]), Bits(expected))
                        << "path " << static_cast<int>(path) << " x " << row.x << " k "
                        << row.first + static_cast<std::int32_t>(i);
                }
            }
        }
    }
}

}  // namespace
}  // namespace zarni::design
