/*
 * Turns the error sampled on the grid into peaks located between the grid points. One pass over
 * each band keeps the signed extrema with a bracket made of their neighbours, then golden-section
 * steps narrow all brackets together, so one step is one batch with one point per open peak. The
 * batches go through a single evaluator, whose result for slot k belongs to the peak in slot k of
 * the open list. A peak's magnitude can only grow from its grid value, or become NaN, and the
 * overall maximum is settled last.
 */
#include "design/robust/continuum_peaks.h"

#include <cmath>
#include <limits>

#include "design/robust/error.h"

namespace zarni::design {

namespace {

// Golden-section steps per peak: the bracket of two grid steps (an eighth of a ripple at the
// dialog's density) shrinks to 2e-4 of itself, and a smooth peak's value is then missed by about
// (2 pi 2e-4 / 8)^2 / 2, 1e-8 of it, far inside the refinement's tolerance.
constexpr std::int32_t kGoldenSteps = 18;
// 1 / golden ratio.
constexpr double kGoldenStep = 0.6180339887498949;

// The interpolant's weighted error at points of the bands.
class PointErrors {
  public:
    PointErrors(const GeneralDesign& design, const RobustCase& c,
                const RobustInterpolant& interpolant, DesignThreads* threads)
        : design_(design), c_(c), nodes_(NodesOf(interpolant)), threads_(threads) {}

    // E at freq[k] of band[k]; NaN where the kernels find no value.
    void Evaluate(std::span<const double> freq, std::span<const std::int32_t> band,
                  std::vector<double>& out) {
        const std::size_t n = freq.size();
        end_.resize(n);
        offset_.resize(n);
        desired_.resize(n);
        weight_.resize(n);
        out.resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            const RobustAbscissa x = RobustAbscissaOf(freq[k]);
            const RobustPointValues v = RobustPointValuesOf(design_, c_, band[k], freq[k]);
            end_[k] = x.end;
            offset_[k] = x.offset;
            desired_[k] = v.desired;
            weight_[k] = v.weight;
        }
        if (n == 0) {
            return;
        }
        const RobustErrorInputs in{end_.data(),    offset_.data(), desired_.data(),
                                   weight_.data(), nodes_,         out.data()};
        // With no stop request passed, this branch means a zero divisor. The whole batch becomes
        // NaN, points already computed included, because the evaluation does not tell which one
        // failed.
        if (EvaluateRobust(in, static_cast<std::int32_t>(n), nullptr, threads_) !=
            RobustEvaluation::kDone) {
            out.assign(n, std::numeric_limits<double>::quiet_NaN());
        }
    }

  private:
    // Held by reference, so the design and the case must outlive this object.
    const GeneralDesign& design_;
    const RobustCase& c_;
    RobustNodes nodes_;
    DesignThreads* threads_;
    // Scratch kept between calls, so the 20 batches of a refinement (2 to start, 18 steps) reuse
    // its capacity.
    std::vector<double> end_;
    std::vector<double> offset_;
    std::vector<double> desired_;
    std::vector<double> weight_;
};

// One peak's search.
struct Search {
    double low = 0.0;
    double high = 0.0;
    double x1 = 0.0;  // low < x1 < x2 < high
    double x2 = 0.0;
    double e1 = 0.0;
    double e2 = 0.0;
    // +1 for a positive peak, -1 for a negative one; multiplying E by it turns either search into
    // one for a maximum.
    double sign = 1.0;
};

}  // namespace

RobustPeaks RefineRobustPeaks(const GeneralDesign& design, const RobustCase& c,
                              const RobustInterpolant& interpolant, const RobustGrid& grid,
                              std::span<const double> error, DesignThreads* threads) {
    RobustPeaks peaks;
    std::vector<Search> searches;
    const std::size_t bands = grid.bandStart.size() - 1;
    bool notANumber = false;
    for (std::size_t b = 0; b < bands; ++b) {
        const std::int32_t first = grid.bandStart[b];
        // Inclusive, so an empty band gives last = first - 1 and the loop is skipped.
        const std::int32_t last = grid.bandStart[b + 1] - 1;
        for (std::int32_t i = first; i <= last; ++i) {
            const double e = error[static_cast<std::size_t>(i)];
            notANumber = notANumber || e != e;
            peaks.largest = std::max(peaks.largest, std::fabs(e));
            // Zero has no sign to search for and NaN no order, so neither starts a peak, though
            // both have been accounted for above.
            if (e == 0.0 || e != e) {
                continue;
            }
            const bool positive = e > 0.0;
            // Equality is accepted on the left only, so a plateau yields one peak, its last point:
            // in 1, 2, 2, 1 the first 2 fails the right test and the second passes both. A
            // neighbour of opposite sign always passes.
            const bool left = i == first || (positive ? e >= error[i - 1] : e <= error[i - 1]);
            const bool right = i == last || (positive ? e > error[i + 1] : e < error[i + 1]);
            if (!left || !right) {
                continue;
            }
            Search s;
            s.low = grid.freq[i == first ? i : i - 1];
            s.high = grid.freq[i == last ? i : i + 1];
            s.sign = positive ? 1.0 : -1.0;
            peaks.freq.push_back(grid.freq[i]);
            peaks.band.push_back(static_cast<std::int32_t>(b));
            peaks.error.push_back(e);
            searches.push_back(s);
        }
    }
    PointErrors errors(design, c, interpolant, threads);
    std::vector<double> freq;
    std::vector<std::int32_t> band;
    std::vector<double> value;
    // The peaks whose bracket has an inside.
    std::vector<std::size_t> open;
    for (std::size_t p = 0; p < searches.size(); ++p) {
        Search& s = searches[p];
        // A band of one grid point has low == high; it keeps its grid value and is not searched.
        if (s.low < s.high) {
            // For a bracket from 0 to 1 this gives x1 = 0.382 and x2 = 0.618.
            s.x1 = s.high - kGoldenStep * (s.high - s.low);
            s.x2 = s.low + kGoldenStep * (s.high - s.low);
            open.push_back(p);
        }
    }
    const auto keep = [&](std::size_t p, double f, double e) {
        // NaN replaces the stored error and then stays, since no later comparison with it is true;
        // a failed evaluation thus reaches the final maximum.
        if (searches[p].sign * e > searches[p].sign * peaks.error[p] || e != e) {
            peaks.freq[p] = f;
            peaks.error[p] = e;
        }
    };
    // Both inner points need their errors before the first step can compare them.
    for (const bool second : {false, true}) {
        freq.clear();
        band.clear();
        for (const std::size_t p : open) {
            freq.push_back(second ? searches[p].x2 : searches[p].x1);
            band.push_back(peaks.band[p]);
        }
        errors.Evaluate(freq, band, value);
        for (std::size_t k = 0; k < open.size(); ++k) {
            Search& s = searches[open[k]];
            (second ? s.e2 : s.e1) = value[k];
            keep(open[k], freq[k], value[k]);
        }
    }
    // Per open peak: whether the step's new point is x2 (else x1).
    std::vector<char> upper(open.size());
    for (std::int32_t step = 0; step < kGoldenSteps; ++step) {
        freq.clear();
        band.clear();
        for (std::size_t k = 0; k < open.size(); ++k) {
            const std::size_t p = open[k];
            Search& s = searches[p];
            // A tie or a NaN compares false and drops the upper part.
            upper[k] = s.sign * s.e1 < s.sign * s.e2;
            if (upper[k] != 0) {
                // The order matters, as each line reads what the next overwrites. From 0 to 1 the
                // bracket becomes 0.382 to 1, the old x2 = 0.618 serves as x1 with its known
                // error, and only x2 = 0.764 is new, so a step costs one evaluation.
                s.low = s.x1;
                s.x1 = s.x2;
                s.e1 = s.e2;
                s.x2 = s.low + kGoldenStep * (s.high - s.low);
                freq.push_back(s.x2);
            } else {
                s.high = s.x2;
                s.x2 = s.x1;
                s.e2 = s.e1;
                s.x1 = s.high - kGoldenStep * (s.high - s.low);
                freq.push_back(s.x1);
            }
            band.push_back(peaks.band[p]);
        }
        errors.Evaluate(freq, band, value);
        for (std::size_t k = 0; k < open.size(); ++k) {
            Search& s = searches[open[k]];
            (upper[k] != 0 ? s.e2 : s.e1) = value[k];
            keep(open[k], freq[k], value[k]);
        }
    }
    for (const double e : peaks.error) {
        notANumber = notANumber || e != e;
        peaks.largest = std::max(peaks.largest, std::fabs(e));
    }
    // std::max(largest, NaN) returns largest, so a NaN would vanish without this flag.
    if (notANumber) {
        peaks.largest = std::numeric_limits<double>::quiet_NaN();
    }
    return peaks;
}

}  // namespace zarni::design
