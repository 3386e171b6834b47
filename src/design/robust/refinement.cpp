/*
 * Looks for error peaks that fall between grid points near the band ends and, if one is too high,
 * makes the grid finer there. The intervals to check are collected first, their inner points are
 * laid out in parallel arrays, and one call evaluates the error at all of them. The grid and the
 * reference change only in the last step, so every return of false leaves both as they were.
 */
#include "design/robust/refinement.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "design/robust/error.h"

namespace zarni::design {

namespace {

// Points added between two grid points: the certificate's grid is four times finer.
constexpr std::int32_t kPointsBetween = 3;

}  // namespace

bool RefineBandEnds(const GeneralDesign& design, const RobustCase& c,
                    const RobustInterpolant& interpolant, RobustGrid& grid,
                    std::span<std::int32_t> reference, DesignThreads* threads) {
    const double zone = kEdgeZoneSpacings * c.spacing;
    // Intervals (i, i + 1) of one band within the zone of one of its ends, ascending.
    std::vector<std::int32_t> intervals;
    std::vector<std::int32_t> bandOf;
    const std::size_t bands = grid.bandStart.size() - 1;
    for (std::size_t b = 0; b < bands; ++b) {
        const std::int32_t first = grid.bandStart[b];
        const std::int32_t last = grid.bandStart[b + 1] - 1;
        // Stopping before last keeps the gap between two bands out, and a band of one point adds
        // no interval. In a narrow band an interval may lie in both zones but is still added once.
        for (std::int32_t i = first; i < last; ++i) {
            if (grid.freq[i] < grid.freq[first] + zone ||
                grid.freq[i + 1] > grid.freq[last] - zone) {
                intervals.push_back(i);
                bandOf.push_back(static_cast<std::int32_t>(b));
            }
        }
    }
    const std::size_t count = intervals.size() * kPointsBetween;
    if (count == 0) {
        return false;
    }
    std::vector<double> freq(count);
    std::vector<std::int32_t> band(count);
    std::vector<double> end(count);
    std::vector<double> offset(count);
    std::vector<double> desired(count);
    std::vector<double> weight(count);
    std::vector<double> error(count);
    std::size_t p = 0;
    for (std::size_t k = 0; k < intervals.size(); ++k) {
        const double lower = grid.freq[intervals[k]];
        const double upper = grid.freq[intervals[k] + 1];
        for (std::int32_t q = 1; q <= kPointsBetween; ++q) {
            // The ends are grid points already, so only the quarters between them are taken: 0.10
            // and 0.14 give 0.11, 0.12 and 0.13.
            const double f = lower + (upper - lower) * q / (kPointsBetween + 1);
            const RobustAbscissa x = RobustAbscissaOf(f);
            const RobustPointValues v = RobustPointValuesOf(design, c, bandOf[k], f);
            freq[p] = f;
            band[p] = bandOf[k];
            end[p] = x.end;
            offset[p] = x.offset;
            desired[p] = v.desired;
            weight[p] = v.weight;
            ++p;
        }
    }
    const RobustErrorInputs in{end.data(),    offset.data(),        desired.data(),
                               weight.data(), NodesOf(interpolant), error.data()};
    if (EvaluateRobust(in, static_cast<std::int32_t>(count), nullptr, threads) !=
        RobustEvaluation::kDone) {
        return false;
    }
    const double ceiling = (1.0 + kEdgeRefinementTrigger) * std::fabs(interpolant.deviation);
    // The negated comparison makes an error that is not a number count as above the ceiling.
    const bool above = std::any_of(error.begin(), error.end(),
                                   [ceiling](double e) { return !(std::fabs(e) <= ceiling); });
    if (!above) {
        return false;
    }
    // All checked points are handed over, not just those above the ceiling.
    InsertRobustPoints(design, c, freq, band, grid, reference);
    return true;
}

}  // namespace zarni::design
