#pragma once

// Unevaluated sums of two doubles for cos and sin: exact sums and products by the classical
// error-free transformations, in plain double arithmetic (no fused multiply-add), so every build
// computes the same bits.
namespace zarni::design::double_double {

struct DoubleDouble {
    double hi;
    double lo;
};

inline DoubleDouble twoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// Exact when |a| >= |b| or a = 0.
inline DoubleDouble fastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// a = hi + lo with hi of at most 26 significant bits, so products of two halves are exact.
inline DoubleDouble split(double a) {
    constexpr double kSplitter = 134217729.0;  // 2^27 + 1
    const double c = kSplitter * a;
    const double hi = c - (c - a);
    return {hi, a - hi};
}

// a*b = hi + lo exactly, for |a|, |b| below 2^995 and a product far from the underflow range.
inline DoubleDouble twoProduct(double a, double b) {
    const double p = a * b;
    const DoubleDouble x = split(a);
    const DoubleDouble y = split(b);
    return {p, (((x.hi * y.hi - p) + x.hi * y.lo) + x.lo * y.hi) + x.lo * y.lo};
}

// a*b, normalised; a.lo*b.lo is dropped: relative error about 2^-104 for normalised operands.
inline DoubleDouble multiply(DoubleDouble a, DoubleDouble b) {
    const DoubleDouble p = twoProduct(a.hi, b.hi);
    return fastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

// a + b, normalised; error about 2^-104 (|a| + |b|).
inline DoubleDouble add(DoubleDouble a, DoubleDouble b) {
    const DoubleDouble s = twoSum(a.hi, b.hi);
    return fastTwoSum(s.hi, s.lo + (a.lo + b.lo));
}

}  // namespace zarni::design::double_double
