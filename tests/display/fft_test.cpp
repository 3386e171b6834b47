#include "display/fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <random>
#include <vector>

#include "design/numerics/math_constants.h"
#include "design/numerics/sincos.h"
#include "display/fft_path.h"

namespace zarni::display {
namespace {

// Direct DFT in extended precision, independent of the fast transform.
std::vector<Complex> DirectDft(const std::vector<Complex>& x) {
    const std::size_t n = x.size();
    const long double twoPi = 6.283185307179586476925286766559L;
    std::vector<Complex> out(n);
    for (std::size_t k = 0; k < n; ++k) {
        long double re = 0.0L;
        long double im = 0.0L;
        for (std::size_t j = 0; j < n; ++j) {
            const long double angle = twoPi * static_cast<long double>((k * j) % n) / n;
            const long double c = std::cos(angle);
            const long double s = std::sin(angle);
            re += x[j].re * c + x[j].im * s;
            im += x[j].im * c - x[j].re * s;
        }
        out[k] = {static_cast<double>(re), static_cast<double>(im)};
    }
    return out;
}

class FftAgainstDirectDft : public ::testing::TestWithParam<std::size_t> {};

TEST_P(FftAgainstDirectDft, MatchesOnRandomComplexInput) {
    const std::size_t n = GetParam();
    std::mt19937_64 random(n);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<Complex> x(n);
    double magnitudeSum = 0.0;
    for (Complex& v : x) {
        v = {value(random), value(random)};
        magnitudeSum += std::abs(v.re) + std::abs(v.im);
    }
    const std::vector<Complex> expected = DirectDft(x);
    Fft(n).Forward(x.data());
    // Rounding of a radix-2 transform grows with log2 N; this bound leaves a wide margin.
    const double tolerance = 1e-14 * magnitudeSum;
    for (std::size_t k = 0; k < n; ++k) {
        EXPECT_NEAR(x[k].re, expected[k].re, tolerance) << "bin " << k;
        EXPECT_NEAR(x[k].im, expected[k].im, tolerance) << "bin " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, FftAgainstDirectDft,
                         ::testing::Values(1, 2, 4, 8, 16, 32, 256, 512, 2048));

// The plain radix-2 loop with the same twiddles: bit-reversed input, stages of growing distance.
std::vector<Complex> PlainRadixTwo(std::vector<Complex> x) {
    const std::size_t n = x.size();
    // The table of the transform: the first octant evaluated, the rest of the half circle by
    // symmetry, each twiddle as {cos, −sin}.
    std::vector<Complex> w(n / 2);
    for (std::size_t j = 0; j <= n / 8; ++j) {
        const double angle = design::kTwoPi * static_cast<double>(j) / static_cast<double>(n);
        const double c = design::cos(angle);
        const double s = design::sin(angle);
        w[j] = {c, -s};
        if (n / 4 - j > n / 8) {
            w[n / 4 - j] = {s, -c};
        }
        if (j >= 1 && n >= 4) {
            w[n / 4 + j] = {-s, -c};
            if (j < n / 8) {
                w[n / 2 - j] = {-c, -s};
            }
        }
    }
    for (std::size_t i = 0, j = 0; i < n; ++i) {
        if (i < j) {
            std::swap(x[i], x[j]);
        }
        std::size_t bit = n >> 1;
        for (; bit > 0 && (j & bit) != 0; bit >>= 1) {
            j ^= bit;
        }
        j |= bit;
    }
    for (std::size_t half = 1, step = n / 2; half < n; half *= 2, step /= 2) {
        for (std::size_t start = 0; start < n; start += 2 * half) {
            for (std::size_t k = 0; k < half; ++k) {
                const Complex t = w[k * step];  // {cos, −sin}
                Complex& a = x[start + k];
                Complex& b = x[start + k + half];
                const double vr = b.re * t.re + b.im * -t.im;
                const double vi = b.im * t.re - b.re * -t.im;
                const Complex u = a;
                a = {u.re + vr, u.im + vi};
                b = {u.re - vr, u.im - vi};
            }
        }
    }
    return x;
}

class FftOnPath : public ::testing::TestWithParam<FftPath> {
  protected:
    void SetUp() override {
        if (!FftPathSupported(GetParam())) {
            GTEST_SKIP() << "this CPU lacks the path";
        }
        ForceFftPath(GetParam());
    }
    void TearDown() override { UnforceFftPath(); }
};

// Blocks, two stages per pass, two twiddles per instruction and the tiled permutation change no
// bit of the plain loop.
TEST_P(FftOnPath, SameBitsAsThePlainLoop) {
    for (std::size_t n = 2; n <= (std::size_t{1} << 15); n *= 2) {
        std::mt19937_64 random(n + 1);
        std::uniform_real_distribution<double> value(-1.0, 1.0);
        std::vector<Complex> x(n);
        for (Complex& v : x) {
            v = {value(random), n % 3 == 0 ? 0.0 : value(random)};
        }
        const std::vector<Complex> expected = PlainRadixTwo(x);
        Fft(n).Forward(x.data());
        EXPECT_EQ(std::memcmp(x.data(), expected.data(), n * sizeof(Complex)), 0) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, FftOnPath, ::testing::Values(FftPath::kSse2, FftPath::kAvx),
                         [](const ::testing::TestParamInfo<FftPath>& path) {
                             return path.param == FftPath::kSse2 ? "Sse2" : "Avx";
                         });

TEST(Fft, ImpulseAndConstantAreExact) {
    // An impulse at 0 transforms to all ones; a constant to N at bin 0 and zeros elsewhere.
    const std::size_t n = 1024;
    std::vector<Complex> impulse(n);
    impulse[0] = {1.0, 0.0};
    Fft(n).Forward(impulse.data());
    for (const Complex& v : impulse) {
        EXPECT_EQ(v.re, 1.0);
        EXPECT_EQ(v.im, 0.0);
    }
    std::vector<Complex> constant(n, Complex{1.0, 0.0});
    Fft(n).Forward(constant.data());
    EXPECT_EQ(constant[0].re, 1024.0);
    for (std::size_t k = 1; k < n; ++k) {
        EXPECT_NEAR(constant[k].re, 0.0, 1e-12);
        EXPECT_NEAR(constant[k].im, 0.0, 1e-12);
    }
}

}  // namespace
}  // namespace zarni::display
