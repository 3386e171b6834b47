// The measuring cosine and sine of cycles against MPFR's cos(2 pi f) and sin(2 pi f) of the exact
// argument, with pi to as many bits as the argument needs: over the measure's range [0, 0.5]
// densely, around every eighth of a cycle where the reduction switches, and for negative, large and
// non-finite arguments.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <limits>
#include <vector>

#include "design/numerics/cycle_sincos.h"

namespace {

using zarni::design::CycleSinCos;
using zarni::design::CycleSinCosOf;

// Bits of pi and of the angle: enough for |f| < 2^64, and for 2 pi f of any double f.
constexpr mpfr_prec_t kPrecision = 200;
constexpr mpfr_prec_t kHugePrecision = 1200;
constexpr double kHuge = 18446744073709551616.0;  // 2^64
// A few units in the last place of 1.
constexpr double kTolerance = 4.0 * std::numeric_limits<double>::epsilon();
constexpr int kDenseSteps = 200000;

class CycleReference {
  public:
    explicit CycleReference(mpfr_prec_t precision) {
        mpfr_inits2(precision, angle_, value_, static_cast<mpfr_ptr>(nullptr));
    }
    ~CycleReference() { mpfr_clears(angle_, value_, static_cast<mpfr_ptr>(nullptr)); }
    CycleReference(const CycleReference&) = delete;
    CycleReference& operator=(const CycleReference&) = delete;

    CycleSinCos At(double f) {
        mpfr_const_pi(angle_, MPFR_RNDN);
        mpfr_mul_d(angle_, angle_, f, MPFR_RNDN);
        mpfr_mul_2ui(angle_, angle_, 1, MPFR_RNDN);
        CycleSinCos r;
        mpfr_cos(value_, angle_, MPFR_RNDN);
        r.cos = mpfr_get_d(value_, MPFR_RNDN);
        mpfr_sin(value_, angle_, MPFR_RNDN);
        r.sin = mpfr_get_d(value_, MPFR_RNDN);
        return r;
    }

  private:
    mpfr_t angle_;
    mpfr_t value_;
};

TEST(CycleSinCosTest, WithinAFewUnitsOfOne) {
    std::vector<double> args;
    for (int i = 0; i <= kDenseSteps; ++i) {
        args.push_back(0.5 * i / kDenseSteps);
    }
    for (int eighth = -16; eighth <= 16; ++eighth) {
        const double edge = eighth / 8.0;
        for (const double offset : {0.0, 1e-300, 1e-17, 1e-12, 1.0 / 16}) {
            args.push_back(edge + offset);
            args.push_back(edge - offset);
        }
        args.push_back(std::nextafter(edge + 1.0 / 16, 0.0));
        args.push_back(std::nextafter(edge - 1.0 / 16, 0.0));
    }
    for (const double f :
         {1e-310, 0.1234567, 12345.678, -98765.4321, 1073741823.9, 1073741824.25, -3e15, 1e300}) {
        args.push_back(f);
    }
    CycleReference reference(kPrecision);
    CycleReference huge(kHugePrecision);
    for (const double f : args) {
        const CycleSinCos ours = CycleSinCosOf(f);
        const CycleSinCos exact = std::fabs(f) < kHuge ? reference.At(f) : huge.At(f);
        EXPECT_NEAR(ours.cos, exact.cos, kTolerance) << "f = " << f;
        EXPECT_NEAR(ours.sin, exact.sin, kTolerance) << "f = " << f;
    }
}

TEST(CycleSinCosTest, NotANumberForNonFinite) {
    for (const double f :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        EXPECT_TRUE(std::isnan(CycleSinCosOf(f).cos));
        EXPECT_TRUE(std::isnan(CycleSinCosOf(f).sin));
    }
}

}  // namespace
