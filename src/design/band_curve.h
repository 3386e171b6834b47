#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace zarni::design {

// How a band's desired value or weight varies where it is not one constant.
enum class CurveKind : std::int32_t {
    kSlope = 0,     // a straight line through the values at the band's lower and upper edge
    kPoints = 1,    // (f, value) points joined by straight lines; outside them the end values
    kFunction = 2,  // a function of f
};

// A value across one band, f in cycles per sample.
struct BandCurve {
    CurveKind kind = CurveKind::kSlope;
    double atLower = 0.0;       // kSlope: the value at the band's lower edge, finite
    double atUpper = 0.0;       // kSlope: at its upper edge, finite
    std::vector<double> freq;   // kPoints: cycles per sample, finite, strictly ascending, >= 1
    std::vector<double> value;  // kPoints: one per frequency, finite
    bool decibels = false;      // kPoints: values are 20 log10 of the amplitude, joined as dB
    std::function<double(double)> function;  // kFunction: called on the designing thread only
};

// The curve at f of the band [lower, upper].
double CurveValue(const BandCurve& curve, double lower, double upper, double f);

// Whether the curve can be evaluated: the fields its kind reads are as annotated, and a weight's
// slope ends and linear points are above 0 (a function's values are checked where it is called).
bool CurveValid(const BandCurve& curve, bool isWeight);

}  // namespace zarni::design
