// cos and sin against MPFR's correctly rounded results over the arguments that matter: the
// engine's grid angles and impulse-response arguments, tiny, subnormal, near multiples of pi/2,
// huge and negative ones, and published hardest-to-round cases.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "design/numerics/math_constants.h"
#include "design/numerics/sincos.h"

#ifndef ZARNI_TRIG_ARGUMENT_DIVISOR
#define ZARNI_TRIG_ARGUMENT_DIVISOR 1
#endif

namespace {

constexpr std::uint64_t kDivisor = ZARNI_TRIG_ARGUMENT_DIVISOR;
constexpr int kGridDivisions = 400000;  // 2*pi*i/400000, i = 0 ... 200000: f in [0, 0.5]
constexpr int kReportedMismatches = 5;

// Correctly rounded double results with the double's exponent range, subnormals included.
class Reference {
  public:
    Reference() { mpfr_init2(value_, 53); }
    ~Reference() { mpfr_clear(value_); }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    double cos(double x) { return evaluate(x, mpfr_cos); }
    double sin(double x) { return evaluate(x, mpfr_sin); }

  private:
    double evaluate(double x, int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t)) {
        const mpfr_exp_t emin = mpfr_get_emin();
        const mpfr_exp_t emax = mpfr_get_emax();
        mpfr_set_emin(-1073);
        mpfr_set_emax(1024);
        mpfr_set_d(value_, x, MPFR_RNDN);
        const int inexact = f(value_, value_, MPFR_RNDN);
        mpfr_subnormalize(value_, inexact, MPFR_RNDN);
        const double result = mpfr_get_d(value_, MPFR_RNDN);
        mpfr_set_emin(emin);
        mpfr_set_emax(emax);
        return result;
    }
    mpfr_t value_;
};

class Bits {
  public:
    explicit Bits(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {  // splitmix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // A double with a uniformly drawn bit pattern in [lo, hi] (both positive).
    double between(double lo, double hi) {
        const std::uint64_t a = std::bit_cast<std::uint64_t>(lo);
        const std::uint64_t b = std::bit_cast<std::uint64_t>(hi);
        return std::bit_cast<double>(a + next() % (b - a + 1));
    }
    double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }

  private:
    std::uint64_t state_;
};

double ulpsAway(double x, std::int64_t ulps) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) + ulps);
}

struct Range {
    const char* name;
    std::uint64_t count;
    std::function<double(std::uint64_t index, Bits& bits)> argument;
};

double impulseResponseArgument(Bits& bits) {
    // k * x with x = (n - M) * 2*pi / N, M = (N - 1) / 2, k up to a few thousand.
    const std::uint64_t taps = 3 + bits.next() % 2046;
    const double n = static_cast<double>(bits.next() % taps);
    const double middle = static_cast<double>(taps - 1) / 2;
    const double k = static_cast<double>(1 + bits.next() % 4000);
    return k * ((n - middle) * zarni::design::kTwoPi / static_cast<double>(taps));
}

double halfIntegerPiArgument(Bits& bits) {
    // pi * (n - M) of the impulse response of an even-length filter.
    const std::uint64_t taps = 2 + 2 * (bits.next() % 1024);
    const double n = static_cast<double>(bits.next() % taps);
    return zarni::design::kPi * (n - static_cast<double>(taps - 1) / 2);
}

double nearQuarterTurn(Bits& bits) {
    const double j = static_cast<double>(1 + bits.next() % 1000000);
    const double multiple = j * (zarni::design::kPi / 2);
    return ulpsAway(multiple, static_cast<std::int64_t>(bits.next() % 64) - 32);
}

const Range kRanges[] = {
    {"grid angles 2*pi*f", kGridDivisions / 2 + 1,
     [](std::uint64_t i, Bits&) {
         return zarni::design::kTwoPi * (static_cast<double>(i) / kGridDivisions);
     }},
    {"grid angles pi*f", kGridDivisions / 2 + 1,
     [](std::uint64_t i, Bits&) {
         return zarni::design::kPi * (static_cast<double>(i) / kGridDivisions);
     }},
    {"2*pi*f for random f in [0, 0.5]", 400000,
     [](std::uint64_t, Bits& b) { return zarni::design::kTwoPi * (0.5 * b.unit()); }},
    {"k*x of the impulse response", 1000000,
     [](std::uint64_t, Bits& b) { return impulseResponseArgument(b); }},
    {"pi*(n - M), M a half-integer", 100000,
     [](std::uint64_t, Bits& b) { return halfIntegerPiArgument(b); }},
    {"near multiples of pi/2", 300000, [](std::uint64_t, Bits& b) { return nearQuarterTurn(b); }},
    {"tiny and subnormal", 200000,
     [](std::uint64_t, Bits& b) { return b.between(0x1p-1074, 0x1p-20); }},
    {"moderate, 2^-20 to 2^19", 500000,
     [](std::uint64_t, Bits& b) { return b.between(0x1p-20, 0x1p19); }},
    {"large, 2^19 to the largest double", 300000,
     [](std::uint64_t, Bits& b) { return b.between(0x1p19, 0x1.fffffffffffffp1023); }},
    {"negative", 200000, [](std::uint64_t, Bits& b) { return -b.between(0x1p-30, 0x1p40); }},
};

TEST(SinCosReference, CorrectlyRoundedAcrossRanges) {
    Reference reference;
    Bits bits(20240229);
    for (const Range& range : kRanges) {
        std::uint64_t mismatches = 0;
        testing::Message examples;
        for (std::uint64_t i = 0; i < range.count; i += kDivisor) {
            const double x = range.argument(i, bits);
            const double pairs[2][2] = {{zarni::design::cos(x), reference.cos(x)},
                                        {zarni::design::sin(x), reference.sin(x)}};
            for (int f = 0; f < 2; ++f) {
                if (std::bit_cast<std::uint64_t>(pairs[f][0]) ==
                    std::bit_cast<std::uint64_t>(pairs[f][1])) {
                    continue;
                }
                if (++mismatches <= kReportedMismatches) {
                    char line[160];
                    std::snprintf(line, sizeof line, "\n  %s(%a) = %a, expected %a",
                                  f == 0 ? "cos" : "sin", x, pairs[f][0], pairs[f][1]);
                    examples << line;
                }
            }
        }
        EXPECT_EQ(mismatches, 0U) << range.name << examples;
    }
}

// Hardest-to-round arguments from the literature: V. Lefevre's PhD thesis (ENS Lyon, 2000) and
// V. Lefevre, J.-M. Muller, "Worst cases for correct rounding of the elementary functions in
// double precision", ARITH-15, 2001 (as also checked by MPFR's own tests); the double nearest a
// multiple of pi/2, 6381956970095103 * 2^797, from J.-M. Muller, "Elementary Functions:
// Algorithms and Implementation", chapter on range reduction. Each with its neighbours.
TEST(SinCosReference, PublishedHardCases) {
    const double cases[] = {
        0x1.fe767739d0f6dp-2,  // 8980155785351021 / 2^54
        0x1.00147eec5cfa5p+0,   0x1.00963eeac5fbep+0, 0x1.00bcf18752d0ep+0, 0x1.01837df2c74fbp+0,
        0x1.73d75f84d1c7bp-21,  0x1.bbfa05708792dp+0, 0x1.921fb54442d13p+0,
        0x1.5cba89af1f855p+52,  // 6134899525417045, near a multiple of pi
        0x1.6ac5b262ca1ffp+849,
    };
    Reference reference;
    for (const double hard : cases) {
        for (std::int64_t step = -2; step <= 2; ++step) {
            for (const double x : {ulpsAway(hard, step), -ulpsAway(hard, step)}) {
                SCOPED_TRACE(testing::Message() << std::hexfloat << x);
                EXPECT_EQ(std::bit_cast<std::uint64_t>(zarni::design::cos(x)),
                          std::bit_cast<std::uint64_t>(reference.cos(x)));
                EXPECT_EQ(std::bit_cast<std::uint64_t>(zarni::design::sin(x)),
                          std::bit_cast<std::uint64_t>(reference.sin(x)));
            }
        }
    }
}

}  // namespace
