#include "analysis/portable_math.h"

#include "design/numerics/math_constants.h"

#include <cmath>
#include <limits>

#include "design/numerics/double_double.h"

namespace zarni::analysis {

namespace {

// ln 2 split so that k × kLn2High is exact for |k| < 2^11.
constexpr double kLn2High = 6.93147180369123816490e-01;
constexpr double kLn2Low = 1.90821492927058770002e-10;
// ln 10 = kLn10High + kLn10Low.
constexpr double kLn10High = 2.302585092994045901;
constexpr double kLn10Low = -2.1707562233822494e-16;
constexpr double kInverseLn10 = 0.43429448190325182765;
constexpr double kInverseLn2 = 1.44269504088896340736;
constexpr double kSqrtHalf = 0.70710678118654752440;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kSixthPi = 0.52359877559829887308;
constexpr double kSqrt3 = 1.73205080756887729353;
// tan(pi / 12): above it the arc tangent is reduced by pi / 6.
constexpr double kTanTwelfthPi = 0.26794919243112270647;
// Beyond these 10^x leaves the range of doubles.
constexpr double kLargestExp10Argument = 308.3;
constexpr double kSmallestExp10Argument = -324.0;

// ln(m) for m in [sqrt(1/2), sqrt(2)): 2 atanh(s) with s = (m - 1) / (m + 1), |s| < 0.1716, whose
// series 2 (s + s^3/3 + s^5/5 + ...) has converged to below 2^-60 after the s^25 term.
double LogNearOne(double m) {
    const double s = (m - 1.0) / (m + 1.0);
    const double s2 = s * s;
    constexpr int kLastOddPower = 25;
    double series = 1.0 / kLastOddPower;
    for (int k = kLastOddPower - 2; k >= 1; k -= 2) {
        series = series * s2 + 1.0 / k;
    }
    return 2.0 * s * series;
}

double NaturalLog(double x) {
    int exponent = 0;
    double m = std::frexp(x, &exponent);  // x = m × 2^exponent, m in [0.5, 1)
    if (m < kSqrtHalf) {
        m *= 2.0;
        --exponent;
    }
    const double k = exponent;
    return k * kLn2High + (LogNearOne(m) + k * kLn2Low);
}

// e^r for |r| <= ln 2 / 2: Taylor series to r^17 / 17!, below 2^-60 relative.
double ExpSmall(double r) {
    constexpr int kLastPower = 17;
    double sum = 1.0;
    for (int k = kLastPower; k >= 1; --k) {
        sum = 1.0 + sum * r / k;
    }
    return sum;
}

// atan(u) for |u| <= tan(pi / 12): the sum over j of (-1)^j u^(2j+1) / (2j+1), below 2^-60
// after j = 14.
double AtanSmall(double u) {
    const double u2 = u * u;
    constexpr int kLastTerm = 14;
    double series = 0.0;
    for (int j = kLastTerm; j >= 0; --j) {
        const double term = (j % 2 == 0 ? 1.0 : -1.0) / (2 * j + 1);
        series = series * u2 + term;
    }
    return u * series;
}

// atan(t) for 0 <= t <= 1.
double AtanUnit(double t) {
    if (t <= kTanTwelfthPi) {
        return AtanSmall(t);
    }
    // atan(t) = pi/6 + atan((t sqrt3 - 1) / (t + sqrt3)).
    return kSixthPi + AtanSmall((t * kSqrt3 - 1.0) / (t + kSqrt3));
}

}  // namespace

double Log10(double x) {
    if (std::isnan(x) || x < 0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (x == 0) {
        return -std::numeric_limits<double>::infinity();
    }
    if (std::isinf(x)) {
        return x;
    }
    return NaturalLog(x) * kInverseLn10;
}

double Exp10(double x) {
    if (std::isnan(x)) {
        return x;
    }
    if (x > kLargestExp10Argument) {
        return std::numeric_limits<double>::infinity();
    }
    if (x < kSmallestExp10Argument) {
        return 0.0;
    }
    // x ln 10 = y + yLow to about 2^-100 relative, so large arguments keep their accuracy.
    const design::double_double::DoubleDouble product =
        design::double_double::twoProduct(x, kLn10High);
    const double k = std::nearbyint(product.hi * kInverseLn2);
    // product and k ln 2 lie within a factor 2 of each other once k != 0: the difference is exact.
    const double r = (product.hi - k * kLn2High) + (product.lo + x * kLn10Low - k * kLn2Low);
    return std::ldexp(ExpSmall(r), static_cast<int>(k));
}

double Atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double ay = std::fabs(y);
    const double ax = std::fabs(x);
    if (ay == 0 && ax == 0) {
        return 0.0;
    }
    double angle;  // angle of (ax, ay), 0 to pi/2
    if (std::isinf(ax) || std::isinf(ay)) {
        angle = std::isinf(ay) ? (std::isinf(ax) ? kHalfPi / 2 : kHalfPi) : 0.0;
    } else if (ay <= ax) {
        angle = AtanUnit(ay / ax);
    } else {
        angle = kHalfPi - AtanUnit(ax / ay);
    }
    if (x < 0) {
        angle = design::kPi - angle;
    }
    return y < 0 ? -angle : angle;
}

}  // namespace zarni::analysis
