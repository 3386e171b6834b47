/*
 * Checks a design's parameters before any computing. RobustDesignValid tests the structure and
 * each band in ascending order, while WeightedProductsInRange bounds the magnitudes across all
 * bands together.
 */
#include "design/robust/validity.h"

#include <algorithm>
#include <cmath>

#include "design/band_values.h"

namespace zarni::design {

bool RobustDesignValid(const GeneralDesign& design) {
    const std::int32_t leastOrder = design.symmetric ? 1 : 2;
    if (design.order < leastOrder || design.bands.empty() ||
        design.gridDensity < kMinRobustGridDensity || design.maxIterations < 1) {
        return false;
    }
    switch (design.form) {
        case BandForm::kConstant:
        case BandForm::kDialogDifferentiator:
        case BandForm::kDifferentiator:
            break;
        default:
            return false;
    }
    if (!CurvesValid(design)) {
        return false;
    }
    double floor = 0.0;  // every band starts at or above the end of the one before
    for (std::size_t b = 0; b < design.bands.size(); ++b) {
        const GeneralBand& g = design.bands[b];
        // Written so that a value that is not a number fails.
        if (!(g.lower >= floor) || !(g.lower < g.upper) || !(g.upper <= 0.5) ||
            !std::isfinite(g.desired) || !std::isfinite(g.weight) || !(g.weight > 0.0)) {
            return false;
        }
        // The check above still lets a band start exactly where the previous one ends; this one
        // demands a real gap.
        if (b > 0 && !(g.lower > design.bands[b - 1].upper)) {
            return false;
        }
        floor = g.upper;
    }
    return true;
}

bool WeightedProductsInRange(const GeneralDesign& design) {
    double weight = 0.0;
    double desired = 0.0;
    for (const GeneralBand& g : design.bands) {
        weight = std::max(weight, g.weight);
        desired = std::max(desired, std::fabs(g.desired));
    }
    // The two maxima may come from different bands: weights 1 and 1e200 with desired values 1e100
    // and 0 give 1e300 and fail, though neither band alone exceeds the limit.
    return weight * desired <= kMostWeightedProduct;
}

}  // namespace zarni::design
