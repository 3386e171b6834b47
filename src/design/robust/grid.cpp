#include "design/robust/grid.h"

#include <algorithm>
#include <utility>

#include "design/band_points.h"
#include "design/band_values.h"
#include "design/numerics/math_constants.h"
#include "design/numerics/sincos.h"

namespace zarni::design {

namespace {

// Where the differentiator's band starts at 0, its first grid point lies this share of a spacing
// above it: W and D / Q keep their limits there to many digits.
constexpr double kNearZeroShare = 1e-3;

// The case factor Q(f): the amplitude is Q(f) times a cosine polynomial.
double CaseFactor(const RobustCase& c, double f) {
    if (c.symmetric) {
        return c.oddLength ? 1.0 : cos(kPi * f);
    }
    return c.oddLength ? sin(kTwoPi * f) : sin(kPi * f);
}

}  // namespace

RobustAbscissa RobustAbscissaOf(double f) {
    if (f <= 0.25) {
        const double s = sin(kPi * f);
        return {1.0, -2.0 * (s * s)};
    }
    const double s = sin(kPi * (0.5 - f));
    return {-1.0, 2.0 * (s * s)};
}

RobustCase RobustCaseOf(const GeneralDesign& design) {
    RobustCase c;
    c.symmetric = design.symmetric;
    c.oddLength = design.order % 2 != 0;
    c.r = design.order / 2 + (c.symmetric && c.oddLength ? 1 : 0);
    c.spacing = GridSpacing(c.r, design.gridDensity);
    for (std::size_t b = 0; b < design.bands.size(); ++b) {
        c.points = std::min(c.points + RobustBandSpanOf(design, c, b).points, kBandPointCeiling);
    }
    return c;
}

RobustBandSpan RobustBandSpanOf(const GeneralDesign& design, const RobustCase& c,
                                std::size_t band) {
    const GeneralBand& g = design.bands[band];
    RobustBandSpan span{g.lower, g.upper, 0};
    if ((!c.symmetric || DividesByFrequency(design, band)) && span.lower < c.spacing) {
        // The differentiator's error has a finite limit at 0, where its weight / f and its
        // amplitude's zero meet: the continuous optimum covers the band down to just above it.
        const bool finiteAtZero = design.continuous && design.form == BandForm::kDifferentiator &&
                                  DividesByFrequency(design, band);
        span.lower = !finiteAtZero      ? c.spacing
                     : span.lower > 0.0 ? span.lower
                                        : c.spacing * kNearZeroShare;
    }
    // Q(0.5) is 0 for odd antisymmetric designs and cos(pi / 2), about 6e-17, for even symmetric
    // ones: the amplitude there is 0 whatever the taps.
    if (c.symmetric != c.oddLength && span.upper > 0.5 - c.spacing) {
        span.upper = 0.5 - c.spacing;
    }
    if (!(span.lower < span.upper)) {
        // A band narrower than the moves keeps one point, so that it still holds the taps: its
        // upper edge, or its lower one where the upper is a zero of the case.
        const double edge = span.upper < g.upper ? g.lower : g.upper;
        if (edge > 0.0 && (edge < 0.5 || c.symmetric == c.oddLength)) {
            span.lower = edge;
            span.upper = edge;
            span.points = 1;
        }
        return span;
    }
    // Validity keeps the count a number.
    span.points = std::max<std::int64_t>(BandPoints(span.lower, g.upper, c.spacing).value_or(0), 2);
    return span;
}

void BuildRobustGrid(const GeneralDesign& design, const RobustCase& c, RobustGrid& grid) {
    const auto reserve = static_cast<std::size_t>(c.points);
    grid.freq.clear();
    grid.end.clear();
    grid.offset.clear();
    grid.freq.reserve(reserve);
    grid.end.reserve(reserve);
    grid.offset.reserve(reserve);
    grid.bandStart.assign(design.bands.size() + 1, 0);
    std::vector<std::int32_t> bandOf;
    bandOf.reserve(reserve);
    // Appends f unless its abscissa is not below the last one; a band's upper edge then takes the
    // place of the point before it, so that the edge stays a grid point.
    const auto append = [&](double f, std::int32_t band, bool edge) {
        const RobustAbscissa x = RobustAbscissaOf(f);
        if (!grid.freq.empty() &&
            !(AbscissaDifference(x.end, x.offset, grid.end.back(), grid.offset.back()) < 0.0)) {
            if (!edge || bandOf.back() != band) {
                return;
            }
            grid.freq.pop_back();
            grid.end.pop_back();
            grid.offset.pop_back();
            bandOf.pop_back();
        }
        grid.freq.push_back(f);
        grid.end.push_back(x.end);
        grid.offset.push_back(x.offset);
        bandOf.push_back(band);
    };
    for (std::size_t b = 0; b < design.bands.size(); ++b) {
        const auto band = static_cast<std::int32_t>(b);
        grid.bandStart[b] = static_cast<std::int32_t>(grid.freq.size());
        const RobustBandSpan span = RobustBandSpanOf(design, c, b);
        if (span.points == 0) {
            continue;
        }
        double f = span.lower;
        // Below the upper edge by half a spacing at least: only a lowered edge comes that close.
        const double lastRunning = span.upper - c.spacing / 2;
        for (std::int64_t n = 0; n + 1 < span.points && f < lastRunning; ++n) {
            append(f, band, false);
            f = f + c.spacing;
        }
        append(span.upper, band, true);
    }
    grid.bandStart[design.bands.size()] = static_cast<std::int32_t>(grid.freq.size());

    const std::size_t size = grid.freq.size();
    grid.desired.assign(size, 0.0);
    grid.weight.assign(size, 0.0);
    for (std::size_t i = 0; i < size; ++i) {
        const RobustPointValues v = RobustPointValuesOf(design, c, bandOf[i], grid.freq[i]);
        grid.desired[i] = v.desired;
        grid.weight[i] = v.weight;
    }
}

RobustPointValues RobustPointValuesOf(const GeneralDesign& design, const RobustCase& c,
                                      std::int32_t band, double f) {
    const BandValues values = BandValuesAt(design, static_cast<std::size_t>(band), f);
    double d = values.desired;
    double w = values.weight;
    if (!(c.symmetric && c.oddLength)) {
        const double q = CaseFactor(c, f);
        d = d / q;
        w = q * w;
    }
    return {d, w};
}

void InsertRobustPoints(const GeneralDesign& design, const RobustCase& c,
                        std::span<const double> freq, std::span<const std::int32_t> band,
                        RobustGrid& grid, std::span<std::int32_t> reference) {
    const std::size_t old = grid.freq.size();
    RobustGrid merged;
    const std::size_t size = old + freq.size();
    merged.freq.reserve(size);
    merged.end.reserve(size);
    merged.offset.reserve(size);
    merged.desired.reserve(size);
    merged.weight.reserve(size);
    merged.bandStart.assign(grid.bandStart.size(), 0);
    std::vector<std::int32_t> moved(old);
    std::size_t next = 0;  // next new point
    for (std::size_t i = 0; i <= old; ++i) {
        const double before = i < old ? grid.freq[i] : 1.0;
        for (; next < freq.size() && freq[next] < before; ++next) {
            const RobustAbscissa x = RobustAbscissaOf(freq[next]);
            const RobustPointValues v = RobustPointValuesOf(design, c, band[next], freq[next]);
            merged.freq.push_back(freq[next]);
            merged.end.push_back(x.end);
            merged.offset.push_back(x.offset);
            merged.desired.push_back(v.desired);
            merged.weight.push_back(v.weight);
        }
        if (i == old) {
            break;
        }
        moved[i] = static_cast<std::int32_t>(merged.freq.size());
        merged.freq.push_back(grid.freq[i]);
        merged.end.push_back(grid.end[i]);
        merged.offset.push_back(grid.offset[i]);
        merged.desired.push_back(grid.desired[i]);
        merged.weight.push_back(grid.weight[i]);
    }
    // A new point lies inside its band, never before the band's first point.
    for (std::size_t b = 0; b < grid.bandStart.size(); ++b) {
        const auto first = static_cast<std::size_t>(grid.bandStart[b]);
        merged.bandStart[b] =
            first < old ? moved[first] : static_cast<std::int32_t>(merged.freq.size());
    }
    for (std::int32_t& r : reference) {
        r = moved[static_cast<std::size_t>(r)];
    }
    grid = std::move(merged);
}

}  // namespace zarni::design
