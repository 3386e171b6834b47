#pragma once

namespace zarni::analysis {

// Logarithm, exponential and arc tangent from additions, multiplications and divisions only, so
// every build computes the same bits for the figures it prints. Within a few units in the last
// place of the exact value.

// log10(x) for x > 0; -infinity for 0, NaN for negative or NaN arguments, +infinity for +infinity.
double Log10(double x);

// 10^x; 0 below the smallest double, +infinity above the largest, NaN for NaN.
double Exp10(double x);

// The angle of (x, y) in radians, -pi to pi; 0 for (0, 0). NaN if either is NaN.
double Atan2(double y, double x);

}  // namespace zarni::analysis
