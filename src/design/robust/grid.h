#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "design/general_design.h"
#include "design/threads/design_threads.h"

namespace zarni::design {

// What the robust exchange derives from a valid design before it sizes anything.
struct RobustCase {
    bool symmetric = true;
    bool oddLength = true;
    std::int32_t r = 0;       // R, approximating functions; the reference has R + 1 members
    double spacing = 0.0;     // grid spacing 0.5 / (R gridDensity), cycles per sample
    std::int64_t points = 0;  // G, grid points (before equal cosines are merged), >= 0
};

// R = N / 2, plus 1 for a symmetric odd length; the spacing of the dialog's grid; G as
// BuildRobustGrid counts it. Needs RobustDesignValid(design).
RobustCase RobustCaseOf(const GeneralDesign& design);

// One band as the grid covers it.
struct RobustBandSpan {
    double lower = 0.0;       // first grid frequency, cycles per sample
    double upper = 0.0;       // last grid frequency
    std::int64_t points = 0;  // 0 when the band holds no point the design can use
};

// The band b as the grid covers it. The amplitude of an antisymmetric design vanishes at 0, that
// of an odd antisymmetric or even symmetric one at 0.5, and a differentiator weight is divided by
// f: there the band is moved one spacing inside, as the dialog's grid does (a continuous
// differentiator band from 0, whose error has a finite limit there, a thousandth of a spacing)
// (except for the even symmetric end, which the dialog's grid keeps with a weight of about 6e-17).
// Points: trunc((upper - lower) / spacing + 0.5) counted from the unmoved upper edge, as the
// dialog's grid counts them, at least 2 so that both edges are grid points.
RobustBandSpan RobustBandSpanOf(const GeneralDesign& design, const RobustCase& c, std::size_t band);

// cos 2 pi f as end + offset, end = 1 with offset = -2 sin^2(pi f) up to f = 0.25, end = -1 with
// offset = 2 sin^2(pi (0.5 - f)) above. Near the ends, where cos 2 pi f crowds towards +-1, the
// offsets keep their full relative precision, so the difference of two nearby points, the
// offsets' difference, is exact where cos 2 pi f itself would have lost most of its digits (at
// 8191 taps the points next to 0.5 differ by 1e-9 in the cosine).
struct RobustAbscissa {
    double end = 1.0;     // 1 or -1
    double offset = 0.0;  // in [-1, 1]
};

RobustAbscissa RobustAbscissaOf(double f);

// x_a - x_b from the parts: (end_a - end_b) + (offset_a - offset_b), exactly 0 only for one point.
inline double AbscissaDifference(double endA, double offsetA, double endB, double offsetB) {
    return (endA - endB) + (offsetA - offsetB);
}

// The dense grid of the robust exchange, with desired values and weights reshaped for the case.
struct RobustGrid {
    std::vector<double> freq;  // cycles per sample, strictly ascending
    std::vector<double> end;   // cos 2 pi f = end + offset (RobustAbscissa), descending
    std::vector<double> offset;
    std::vector<double> desired;          // D(f) / Q(f)
    std::vector<double> weight;           // W(f) Q(f), > 0 at every point in use
    std::vector<std::int32_t> bandStart;  // first index of each band, then G: B + 1 entries

    std::int32_t Size() const { return static_cast<std::int32_t>(freq.size()); }
};

// Per band: frequencies from the lower edge by a running sum of the spacing, the last point moved
// onto the upper edge, as the dialog's grid builds them; a point whose abscissa is not below the
// one before it is left out, so that no two nodes can coincide. Then D and W by the band form and
// the case factor Q(f) as the dialog's grid adjusts them. Needs RobustDesignValid(design); c.points
// within the memory bound. The abscissas and values are computed on `threads` where given.
void BuildRobustGrid(const GeneralDesign& design, const RobustCase& c, RobustGrid& grid,
                     DesignThreads* threads = nullptr);

// D(f) / Q(f) and W(f) Q(f) of a point of the band.
struct RobustPointValues {
    double desired = 0.0;
    double weight = 0.0;
};
RobustPointValues RobustPointValuesOf(const GeneralDesign& design, const RobustCase& c,
                                      std::int32_t band, double f);

// Adds the points freq (ascending, each strictly between two grid points of its band `band`) to
// the grid, and moves the reference's indices with their points.
void InsertRobustPoints(const GeneralDesign& design, const RobustCase& c,
                        std::span<const double> freq, std::span<const std::int32_t> band,
                        RobustGrid& grid, std::span<std::int32_t> reference);

}  // namespace zarni::design
