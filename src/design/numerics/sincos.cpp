// Correctly rounded cos and sin.
//
// Steps path, 2^-27 <= |x| < 2^19: x = m*pi/1024 + t with pi/1024 = Q1 + Q2 + Q3 + Q4 (Q1, Q2, Q3
// of 24 bits, so m*Q1, m*Q2, m*Q3 are exact for m < 2^29 and x - m*Q1 is exact), t = hi + lo with
// |hi| <= pi/2048 (1 + 2^-23), |lo| <= 2^-56 and an error below 2^-105. m gives the quarter turn
// and j = m mod 512; the result is sin(b + t) or cos(b + t) = sin(b' - t) for b = j*pi/1024,
// b' = pi/2 - b: A = sin of that angle, B = +-cos of it from a table of sin(j*pi/1024) (hi + lo
// and the 26-bit head), then the same sum as the large path below with |t| <= 1/512 and A >= 2|t|,
// so its bound holds (the terms of lo stay below 2^-75 of the result); the reduction error (below
// 2^-100 in the test) is below 2^-90 of the result (A >= sin(pi/1024)). A = 0 (near a multiple of
// pi/2, where the result is about t) has its own sum, tested against a bound that follows |t|.
// What the test cannot decide (about 1 in 5000) is tried again in double-double, an error below
// 2^-98 of the result against a bound of 2^-96; only what that cannot decide (none of many
// millions of arguments checked) goes to the slow path.
//
// Large path, |x| >= 2^19: x = k*pi/2 + r with r from the fixed-point reduction of the slow path
// with four words, r = hi + lo with an error below 2^-100 |r| + 2^-126. Then |r| = a + t with
// a = i/256 from a table of sin a, cos a (hi + lo, 2^-106 relative, and a 26-bit head of hi) and
// |t| <= 1/512 + 2^-30:
//   sin(a + t) = sin a + cos a * t + [sin a * C + cos a * S + lower-order parts]
//   cos(a + t) = cos a - sin a * t + [cos a * C - sin a * S + lower-order parts]
// with C = cos t - 1 and S = sin t - t as short polynomials in double. The leading sum is exact
// (head times a 27-bit part of t, then an exact two-sum); the bracket, below 2^-17 of the result,
// is summed in double. The rounding of each bracket term and sum (below 2^-72 of the result each,
// at most 2^-70.4 for sin a * C), of C and S, the series truncation (t^8/8!, t^9/9!) and the table
// add up to a relative error below 2^-68 (2^-69.8 is the largest seen against MPFR); the rounding
// test allows 2^-66 + 2^-70 plus the reduction error: when the two ends of that interval round to
// the same double, so does the exact value.
//
// Slow path, for the arguments no earlier test can decide: x = m*2^e is reduced against a stored
// bit table of 2/pi (Payne-Hanek) in 32-bit-word fixed point, and the Taylor series of sin or cos
// of the reduced angle is summed with n = 6 fraction words, an error below 2^20 units of 2^-192 on
// a result above 2^-63 (no double lies within 2^-62 of a multiple of pi/2).
// The result is decided when both ends of its error interval round to the same double; otherwise
// n grows (12, 24, then 43 words) until they do.
#include "design/numerics/sincos.h"

#include <bit>
#include <cstdint>

#include "design/numerics/double_double.h"
#include "design/numerics/sincos_fixed.h"
#include "design/numerics/sincos_steps.h"
#include "design/numerics/sincos_tables.h"

namespace zarni::design {
namespace {

namespace fx = sincos_fixed;
using namespace sincos_steps;
using double_double::DoubleDouble;
using double_double::fastTwoSum;
using double_double::twoSum;

// The angle reduced by k quarter turns: x = k*pi/2 + hi + lo, within errorAbs.
struct Reduced {
    std::uint64_t quadrant;
    double hi;
    double lo;
    double errorAbs;
};

constexpr double kLargeRelative = 0x1p-100;
constexpr double kLargeAbsolute = 0x1p-126;
constexpr double kTableShift = 0x1.8p44;  // adding and subtracting it rounds to a multiple of 1/256
constexpr std::uint64_t kTableIndexMask = 0xFF;
constexpr int kFastWords = 4;
constexpr int kSlowWords[] = {6, 12, 24, fx::kMaxWords};
constexpr std::uint32_t kSeriesError = 1U << 20;  // units of the last word
constexpr std::uint64_t kSignBit = 0x8000000000000000ULL;

// v with its sign bit xor `sign` (kSignBit or 0).
double withSign(double v, std::uint64_t sign) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) ^ sign);
}

double flipSign(double v, bool flip) {
    return withSign(v, flip ? kSignBit : 0U);
}

double magnitude(double v) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) & ~kSignBit);
}

// |x| as m * 2^e with m an integer below 2^53; x normal.
void decompose(double ax, std::uint64_t& m, int& e) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(ax);
    m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    e = static_cast<int>(bits >> 52) - 1075;
}

Reduced reduce(double ax) {
    std::uint64_t m = 0;
    int e = 0;
    decompose(ax, m, e);
    fx::Reduction red = fx::reduce(m, e, kFastWords);
    const double fHi = fx::takeLeading53(red.theta, kFastWords);
    const double fLo =
        fx::isZero(red.theta, kFastWords) ? 0.0 : fx::toDouble(red.theta, kFastWords);
    const DoubleDouble r = fastTwoSum(fHi, fLo);
    return {red.quadrant, flipSign(r.hi, red.negative), flipSign(r.lo, red.negative),
            kLargeRelative * r.hi + kLargeAbsolute};
}

// C = cos t - 1 and S = sin t - t of the fast sums as short polynomials in z = t^2.
struct Series {
    double z;
    double c;
    double s;
};

[[gnu::always_inline]] inline Series series(double th) {
    const double z = th * th;
    const double z2 = z * z;
    return {z, -0.5 * z + z2 * (1.0 / 24.0 - z * (1.0 / 720.0)),
            th * (z * (-1.0 / 6.0) + z2 * (1.0 / 120.0 - z * (1.0 / 5040.0)))};
}

// A*cos t + B*sin t = A + B*t + [A*C + B*S + lower-order parts] for t = th + tl, A = aHi + aLo,
// B = bHi + bLo with bHead the 26-bit head of bHi, as hi + lo. th = tHead + tTail with tHead a
// multiple of 2^-35, so of at most 27 bits: tHead times the head is exact.
[[gnu::always_inline]] inline DoubleDouble tableSum(const Series& p, double th, double tl,
                                                    double aHi, double aLo, double bHi, double bLo,
                                                    double bHead) {
    const double tHead = (th + kHeadShift) - kHeadShift;
    const double tTail = th - tHead;
    const DoubleDouble sum = fastTwoSum(aHi, bHead * tHead);
    const double cross = (bHi - bHead) * tHead + bHi * tTail;
    const double fromLo = tl * (bHi * (1.0 - 0.5 * p.z) - aHi * th);
    const double tableLo = aLo + bLo * th;
    return {sum.hi, (aHi * p.c + bHi * p.s) + ((sum.lo + cross) + (tableLo + fromLo))};
}

// sin (cosine false) or cos of hi + lo for 0 <= hi <= pi/4 + 2^-30 and |lo| <= 2^-52 hi or
// |lo| <= 2^-80, as an unevaluated sum hi + lo with |lo| <= 2^-17 hi.
DoubleDouble kernel(double hi, double lo, bool cosine) {
    namespace tb = sincos_tables;
    const double shifted = hi + kTableShift;
    const double th = hi - (shifted - kTableShift);  // exact
    const double tl = lo;
    const Series p = series(th);
    const std::uint64_t i = std::bit_cast<std::uint64_t>(shifted) & kTableIndexMask;
    if (i == 0) [[unlikely]] {
        return cosine ? DoubleDouble{1.0, p.c - th * tl}
                      : DoubleDouble{th, p.s + tl * (1.0 - 0.5 * p.z)};
    }
    // sin(a + t) = sin a + cos a * t + ..., cos(a + t) = cos a - sin a * t + ...: the same sum with
    // A = sin a, B = cos a or A = cos a, B = -sin a.
    const tb::SinCosPoint& point = tb::kSinCosPoints[i];
    const int offA = cosine ? tb::kCosOffset : 0;
    const int offB = tb::kCosOffset - offA;
    const bool negateB = cosine;
    return tableSum(p, th, tl, point[offA + tb::kHi], point[offA + tb::kLo],
                    flipSign(point[offB + tb::kHi], negateB),
                    flipSign(point[offB + tb::kLo], negateB),
                    flipSign(point[offB + tb::kHead], negateB));
}

// The slow path for ax >= 2^-27: sin or cos of ax, correctly rounded.
[[gnu::noinline]] double evaluateExactly(double ax, bool cosine) {
    std::uint64_t m = 0;
    int e = 0;
    decompose(ax, m, e);
    double result = 0.0;
    for (const int n : kSlowWords) {
        const fx::Reduction red = fx::reduce(m, e, n);
        // cos(y) = sin(y + pi/2): one more quarter turn.
        const unsigned q = (red.quadrant + (cosine ? 1U : 0U)) & 3U;
        const bool useCos = (q & 1U) != 0;
        const bool negate = (q >= 2U) != (!useCos && red.negative);
        const fx::Fixed value = fx::series(red.theta, useCos, n);
        const fx::Fixed bound = fx::units(kSeriesError, n);
        const double below = fx::toDouble(fx::sub(value, bound, n), n);
        const double above = fx::toDouble(fx::add(value, bound, n), n);
        result = flipSign(above, negate);
        if (below == above) {
            break;
        }
    }
    return result;
}

// The result for |x| = ax, negated when `negative`.
[[gnu::noinline]] double evaluate(double ax, bool cosine, bool negative) {
    const Reduced r = reduce(ax);
    // cos(y) = sin(y + pi/2): one more quarter turn.
    const std::uint64_t q = r.quadrant + (cosine ? 1U : 0U);
    const bool useCos = (q & 1U) != 0;
    const bool thetaNegative = r.hi < 0.0;
    const bool negate = (((q & 2U) != 0) != (!useCos && thetaNegative)) != negative;
    const DoubleDouble v =
        kernel(flipSign(r.hi, thetaNegative), flipSign(r.lo, thetaNegative), useCos);
    // v.hi + v.lo need not be normalised: the slack covers the rounding of v.lo +- bound.
    const double bound = r.errorAbs + (kRelativeError + kRoundingSlack) * v.hi;
    const double below = v.hi + (v.lo - bound);
    const double above = v.hi + (v.lo + bound);
    if (below == above) [[likely]] {
        return flipSign(below, negate);
    }
    return flipSign(evaluateExactly(ax, cosine), negative);
}

constexpr double kStep5 = -0x1.6fdb1f7759834p-140;  // the accurate try's fifth part
constexpr double kStepReductionRelative = 0x1p-103;
constexpr double kStepReductionPerStep = 0x1p-136;  // times m
constexpr double kLowRounding = 0x1p-51;            // of the sum with t's low part
constexpr std::uint64_t kStepMask = sincos_tables::kQuarterSteps - 1;
constexpr int kStepBits = 9;

// ax = m*pi/1024 + t: hi + lo1 + lo2 = ax - m*(Q1 + Q2 + Q3) exactly.
struct StepReduction {
    double m;
    std::uint64_t steps;  // m in the low bits
    double hi;
    double lo1;
    double lo2;
};

[[gnu::always_inline]] inline StepReduction reduceBySteps(double ax) {
    const double shifted = ax * kInvStep + kRoundShift;
    const double m = shifted - kRoundShift;
    const double r1 = ax - m * kStep1;
    const DoubleDouble s1 = twoSum(r1, -(m * kStep2));
    const DoubleDouble s2 = twoSum(s1.hi, -(m * kStep3));
    return {m, std::bit_cast<std::uint64_t>(shifted), s2.hi, s1.lo, s2.lo};
}

// t = hi + lo within `error` for the fast test.
struct StepRemainder {
    double m;
    std::uint64_t steps;
    double hi;
    double lo;
    double error;
};

// Below 6 (the grid angles) two parts of pi/1024 do: m*R1 is exact for m < 2^11, so is x - m*R1,
// and the two-sum with m*R2 leaves the rounding of m*R2 and |d| < 2^-105, below m*2^-102.7 in
// all, 2^-91 for the largest m.
[[gnu::always_inline]] inline StepRemainder remainderBySteps(double ax) {
    if (ax < kShortStepsLimit) {
        const double shifted = ax * kInvStep + kRoundShift;
        const double m = shifted - kRoundShift;
        const DoubleDouble t = twoSum(ax - m * kShortStep1, -(m * kShortStep2));
        return {m, std::bit_cast<std::uint64_t>(shifted), t.hi, t.lo, m * kShortReductionPerStep};
    }
    const StepReduction r = reduceBySteps(ax);
    return {r.m, r.steps, r.hi, (r.lo1 + r.lo2) - r.m * kStep4, kStepReductionError};
}

// The table entries of the steps path: quarter turn q plus j steps plus t is sin(b + t) with b =
// j steps (q even) or cos(b - t) = sin(b' - t) with b' = 512 - j steps (q odd); A = sin b,
// B = +-cos b is entry 512 - ia.
struct StepAngle {
    std::uint64_t q;
    std::uint64_t ia;
    std::uint64_t signB;
};

[[gnu::always_inline]] inline StepAngle stepAngle(std::uint64_t steps, bool cosine) {
    const std::uint64_t j = steps & kStepMask;
    // cos(y) = sin(y + pi/2): one more quarter turn.
    const std::uint64_t q = (steps >> kStepBits) + (cosine ? 1U : 0U);
    const bool odd = (q & 1U) != 0;
    return {q, odd ? sincos_tables::kQuarterSteps - j : j, static_cast<std::uint64_t>(odd) << 63};
}

constexpr double kInv6 = 0x1.5555555555555p-3;  // 1/6 = kInv6 + kInv6Lo
constexpr double kInv6Lo = 0x1.5555555555555p-57;
constexpr double kInv24 = 0x1.5555555555555p-5;
constexpr double kInv24Lo = 0x1.5555555555555p-59;
constexpr double kInv120 = 0x1.1111111111111p-7;
constexpr double kInv120Lo = 0x1.1111111111111p-63;
constexpr double kAccurateRelative = 0x1p-96;
constexpr double kAccurateAbsolute = 0x1p-155;

// The second try of the steps path, when the first cannot decide: sin(b + t) = A*(1 + C) +
// B*(t + S) in double-double. t = x - m*pi/1024 with m*Q4 exact and pi/1024 to a fifth part, an
// error below 2^-106 |t| + 2^-160; C = cos t - 1 and S = sin t - t by their series to t^8 and t^9
// (the next terms are below 2^-115), the coefficients kept as hi + lo where a term needs them;
// every double-double operation adds about 2^-104 of its operands, and A + |B t| is at most
// 3 |result|, so the error stays below 2^-98 of the result (2^-104.3 is the largest seen against
// MPFR) and the tested bound leaves a margin.
[[gnu::noinline]] double evaluateByStepsAccurately(double ax, bool cosine, bool negative) {
    namespace dd = double_double;
    namespace tb = sincos_tables;
    const StepReduction r = reduceBySteps(ax);
    const StepAngle angle = stepAngle(r.steps, cosine);
    const DoubleDouble p4 = dd::twoProduct(r.m, kStep4);
    const DoubleDouble u = twoSum(r.lo1, r.lo2);
    const DoubleDouble v = twoSum(u.hi, -p4.hi);
    const DoubleDouble t0 = twoSum(r.hi, v.hi);
    const DoubleDouble t = fastTwoSum(t0.hi, t0.lo + (((u.lo + v.lo) - p4.lo) - r.m * kStep5));
    const DoubleDouble tt = dd::twoProduct(t.hi, t.hi);
    const DoubleDouble p = fastTwoSum(tt.hi, tt.lo + 2.0 * t.hi * t.lo);  // t^2
    // C = P*(-1/2 + P*h), h = 1/24 + P*(-1/720 + P*(1/40320 - P/3628800))
    const double g = -1.0 / 720.0 + p.hi * (1.0 / 40320.0 - p.hi * (1.0 / 3628800.0));
    const DoubleDouble h0 = fastTwoSum(kInv24, p.hi * g);
    const DoubleDouble h{h0.hi, h0.lo + kInv24Lo};
    const DoubleDouble ph = dd::multiply(p, h);
    const DoubleDouble halfLess = fastTwoSum(-0.5, ph.hi);
    const DoubleDouble c = dd::multiply(p, {halfLess.hi, halfLess.lo + ph.lo});
    // S = t*P*(-1/6 + P*w), w = 1/120 + P*(-1/5040 + P/362880)
    const double vw = -1.0 / 5040.0 + p.hi * (1.0 / 362880.0);
    const DoubleDouble w0 = fastTwoSum(kInv120, p.hi * vw);
    const DoubleDouble pw = dd::multiply(p, {w0.hi, w0.lo + kInv120Lo});
    const DoubleDouble sixthLess = fastTwoSum(-kInv6, pw.hi);
    const DoubleDouble px = dd::multiply(p, {sixthLess.hi, (sixthLess.lo - kInv6Lo) + pw.lo});
    const DoubleDouble s = dd::multiply(t, px);
    const tb::SinPoint& pa = tb::kSinSteps[angle.ia];
    const tb::SinPoint& pb = tb::kSinSteps[tb::kQuarterSteps - angle.ia];
    const DoubleDouble a{pa[tb::kHi], pa[tb::kLo]};
    const DoubleDouble b{withSign(pb[tb::kHi], angle.signB), withSign(pb[tb::kLo], angle.signB)};
    const DoubleDouble y =
        dd::add(dd::add(a, dd::multiply(b, t)), dd::add(dd::multiply(a, c), dd::multiply(b, s)));
    const double yAbs = magnitude(y.hi);
    const double bound = kAccurateRelative * yAbs + kAccurateAbsolute;
    const double below = y.hi + (y.lo - bound);
    const double above = y.hi + (y.lo + bound);
    if (below == above) [[likely]] {
        return flipSign(below, ((angle.q & 2U) != 0) != negative);
    }
    return flipSign(evaluateExactly(ax, cosine), negative);
}

// +-sin t for j = 0 and q even, x within pi/2048 of a multiple of pi/2 where the result is about
// t: the bound follows |t| (a reduction error below 2^-104 |hi| + m*2^-136.7) to keep the test
// decisive for tiny t; the polynomial is the kernel's for a = 0.
[[gnu::noinline]] double sinOfStepRemainder(double ax, bool cosine, bool negative) {
    const StepReduction r = reduceBySteps(ax);
    const double th = r.hi;
    const double tl = (r.lo1 + r.lo2) - r.m * kStep4;
    const Series p = series(th);
    const double low = p.s + tl * (1.0 - 0.5 * p.z);
    const double thAbs = magnitude(th);
    const double tlAbs = magnitude(tl);
    const double bound = r.m * kStepReductionPerStep +
                         (kRelativeError + kRoundingSlack + kStepReductionRelative) * thAbs +
                         kLowRounding * tlAbs;
    const double below = th + (low - bound);
    const double above = th + (low + bound);
    if (below == above) [[likely]] {
        return flipSign(below, ((stepAngle(r.steps, cosine).q & 2U) != 0) != negative);
    }
    return evaluateByStepsAccurately(ax, cosine, negative);
}

// The result for |x| = ax, 2^-27 <= ax < 2^19, negated when `negative`, by steps of pi/1024.
[[gnu::always_inline]] inline double evaluateBySteps(double ax, bool cosine, bool negative) {
    namespace tb = sincos_tables;
    const StepRemainder r = remainderBySteps(ax);
    const StepAngle angle = stepAngle(r.steps, cosine);
    if (angle.ia == 0) [[unlikely]] {
        return sinOfStepRemainder(ax, cosine, negative);
    }
    const double th = r.hi;
    const double tl = r.lo;
    const tb::SinPoint& pa = tb::kSinSteps[angle.ia];
    const tb::SinPoint& pb = tb::kSinSteps[tb::kQuarterSteps - angle.ia];
    const std::uint64_t signB = angle.signB;
    const DoubleDouble sum =
        tableSum(series(th), th, tl, pa[tb::kHi], pa[tb::kLo], withSign(pb[tb::kHi], signB),
                 withSign(pb[tb::kLo], signB), withSign(pb[tb::kHead], signB));
    const double bound = r.error + (kRelativeError + kRoundingSlack) * sum.hi;
    const double below = sum.hi + (sum.lo - bound);
    const double above = sum.hi + (sum.lo + bound);
    if (below == above) [[likely]] {
        return flipSign(below, ((angle.q & 2U) != 0) != negative);
    }
    return evaluateByStepsAccurately(ax, cosine, negative);
}

constexpr std::uint64_t kInfinityBits = 0x7FF0000000000000ULL;
// The steps range as bit patterns of |x|: one unsigned comparison tells it.
constexpr std::uint64_t kStepsEnd = std::bit_cast<std::uint64_t>(kStepsLimit);
constexpr std::uint64_t kSinStepsStart = std::bit_cast<std::uint64_t>(kSinIsArgument);
constexpr std::uint64_t kCosStepsStart = std::bit_cast<std::uint64_t>(kCosIsOne);

}  // namespace

double cos(double x) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x) & ~kSignBit;
    const double ax = std::bit_cast<double>(bits);
    if (bits - kCosStepsStart < kStepsEnd - kCosStepsStart) [[likely]] {
        return evaluateBySteps(ax, true, false);
    }
    if (bits >= kInfinityBits) {
        return x - x;
    }
    if (ax < kCosIsOne) {
        return 1.0;
    }
    return evaluate(ax, true, false);
}

double sin(double x) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x) & ~kSignBit;
    const double ax = std::bit_cast<double>(bits);
    const bool negative = std::bit_cast<std::uint64_t>(x) != bits;
    if (bits - kSinStepsStart < kStepsEnd - kSinStepsStart) [[likely]] {
        return evaluateBySteps(ax, false, negative);
    }
    if (bits >= kInfinityBits) {
        return x - x;
    }
    if (ax < kSinIsArgument) {
        return x;
    }
    return evaluate(ax, false, negative);
}

}  // namespace zarni::design
