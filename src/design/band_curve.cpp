#include "design/band_curve.h"

#include <algorithm>
#include <cmath>

namespace zarni::design {

namespace {

constexpr double kDecibelsPerDecade = 20.0;

double PointsValue(const BandCurve& curve, double f) {
    const std::vector<double>& freq = curve.freq;
    double v = 0.0;
    if (f <= freq.front()) {
        v = curve.value.front();
    } else if (f >= freq.back()) {
        v = curve.value.back();
    } else {
        // The first point above f, which exists and has one below it.
        const std::size_t k =
            static_cast<std::size_t>(std::upper_bound(freq.begin(), freq.end(), f) - freq.begin());
        const double share = (f - freq[k - 1]) / (freq[k] - freq[k - 1]);
        v = curve.value[k - 1] + (curve.value[k] - curve.value[k - 1]) * share;
    }
    return curve.decibels ? std::pow(10.0, v / kDecibelsPerDecade) : v;
}

}  // namespace

double CurveValue(const BandCurve& curve, double lower, double upper, double f) {
    switch (curve.kind) {
        case CurveKind::kSlope:
            return curve.atLower +
                   (curve.atUpper - curve.atLower) * ((f - lower) / (upper - lower));
        case CurveKind::kPoints:
            return PointsValue(curve, f);
        case CurveKind::kFunction:
            break;
    }
    return curve.function(f);
}

bool CurveValid(const BandCurve& curve, bool isWeight) {
    switch (curve.kind) {
        case CurveKind::kSlope:
            return std::isfinite(curve.atLower) && std::isfinite(curve.atUpper) &&
                   (!isWeight || (curve.atLower > 0.0 && curve.atUpper > 0.0));
        case CurveKind::kPoints: {
            if (curve.freq.empty() || curve.freq.size() != curve.value.size()) {
                return false;
            }
            for (std::size_t k = 0; k < curve.freq.size(); ++k) {
                if (!std::isfinite(curve.freq[k]) || !std::isfinite(curve.value[k]) ||
                    (k > 0 && !(curve.freq[k] > curve.freq[k - 1])) ||
                    (isWeight && !curve.decibels && !(curve.value[k] > 0.0))) {
                    return false;
                }
            }
            return true;
        }
        case CurveKind::kFunction:
            return static_cast<bool>(curve.function);
    }
    return false;
}

}  // namespace zarni::design
