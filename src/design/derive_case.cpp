#include "design/derive_case.h"

#include "design/band_points.h"
#include "design/design_failure.h"
#include "design/failure_texts.h"

namespace zarni::design {

DesignCase DeriveCase(const DesignSettings& settings) {
    const std::int32_t order = settings.order;
    const std::int32_t bandCount = settings.bandCount;
    const std::int32_t gridDensity = settings.gridDensity;
    const double* edges = settings.edges;
    DesignCase result;
    result.order = order;
    result.gridDensity = gridDensity;
    result.differentiator = settings.filterType == kFilterDifferentiator;
    result.symmetric = settings.filterType == kFilterMultiband;
    result.oddLength = order % 2 != 0;
    result.r = order / 2;
    if (result.oddLength && result.symmetric) {
        result.r += 1;
    }
    if (bandCount > kMaxBands) {
        throw DesignFailure(kInvalidEntryText);
    }
    for (int b = 0; b < bandCount; ++b) {
        if (edges[2 * b + 1] - edges[2 * b] == 0.0) {
            throw DesignFailure(kZeroWidthBandText);
        }
    }
    if (result.r <= 0 || gridDensity <= 0 || bandCount <= 0) {
        throw DesignFailure(kInvalidEntryText);
    }

    const double spacing = GridSpacing(result.r, gridDensity);
    const double firstEdge = RaisedFirstEdge(edges[0], spacing, result.symmetric);
    const bool raised = firstEdge > edges[0];
    std::int64_t points = 0;
    for (int b = 0; b < bandCount; ++b) {
        const double lower = b == 0 ? firstEdge : edges[2 * b];
        const auto count = BandPoints(lower, edges[2 * b + 1], spacing);
        if (!count) {
            throw DesignFailure(kInvalidEntryText);
        }
        points += *count;
    }
    // The one point that the sizing takes from every antisymmetric design is the one the raise of
    // the first edge removes; without the raise the builder finds one point too many.
    if (!result.symmetric && !raised) {
        points -= 1;
    }
    if (points <= 0) {
        throw DesignFailure(kInvalidEntryText);
    }
    result.gridSize = points;
    return result;
}

}  // namespace zarni::design
