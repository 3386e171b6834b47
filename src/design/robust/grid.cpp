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

namespace {

// Grid points per block, the share of one thread.
constexpr std::int32_t kBlockGridPoints = 1024;

struct GridFill {
    const GeneralDesign* design;
    const RobustCase* c;
    RobustGrid* grid;
    const std::int32_t* bandOf;
    std::int32_t count;
};

std::int32_t BlockLast(std::int32_t count, std::int32_t block) {
    return std::min(count, (block + 1) * kBlockGridPoints);
}

bool AbscissaBlock(void* context, std::int32_t block) {
    const auto& g = *static_cast<const GridFill*>(context);
    for (std::int32_t i = block * kBlockGridPoints; i < BlockLast(g.count, block); ++i) {
        const RobustAbscissa x = RobustAbscissaOf(g.grid->freq[i]);
        g.grid->end[i] = x.end;
        g.grid->offset[i] = x.offset;
    }
    return true;
}

bool ValuesBlock(void* context, std::int32_t block) {
    const auto& g = *static_cast<const GridFill*>(context);
    for (std::int32_t i = block * kBlockGridPoints; i < BlockLast(g.count, block); ++i) {
        const RobustPointValues v =
            RobustPointValuesOf(*g.design, *g.c, g.bandOf[i], g.grid->freq[i]);
        g.grid->desired[i] = v.desired;
        g.grid->weight[i] = v.weight;
    }
    return true;
}

}  // namespace

void BuildRobustGrid(const GeneralDesign& design, const RobustCase& c, RobustGrid& grid,
                     DesignThreads* threads) {
    const auto reserve = static_cast<std::size_t>(c.points);
    grid.freq.clear();
    grid.freq.reserve(reserve);
    const std::size_t bands = design.bands.size();
    std::vector<std::int32_t> bandOf;
    bandOf.reserve(reserve);
    // Every running frequency first, its abscissa after, on the threads.
    std::vector<std::size_t> candidateStart(bands + 1, 0);
    for (std::size_t b = 0; b < bands; ++b) {
        candidateStart[b] = grid.freq.size();
        const RobustBandSpan span = RobustBandSpanOf(design, c, b);
        if (span.points == 0) {
            continue;
        }
        double f = span.lower;
        // Below the upper edge by half a spacing at least: only a lowered edge comes that close.
        const double lastRunning = span.upper - c.spacing / 2;
        for (std::int64_t n = 0; n + 1 < span.points && f < lastRunning; ++n) {
            grid.freq.push_back(f);
            bandOf.push_back(static_cast<std::int32_t>(b));
            f = f + c.spacing;
        }
        grid.freq.push_back(span.upper);
        bandOf.push_back(static_cast<std::int32_t>(b));
    }
    candidateStart[bands] = grid.freq.size();
    grid.end.resize(grid.freq.size());
    grid.offset.resize(grid.freq.size());
    GridFill fill{&design, &c, &grid, bandOf.data(), static_cast<std::int32_t>(grid.freq.size())};
    RunBlocks(threads, (fill.count - 1) / kBlockGridPoints + 1, AbscissaBlock, &fill);
    // A point is kept unless its abscissa is not below the last kept one; a band's upper edge then
    // takes the place of the point before it, so that the edge stays a grid point.
    grid.bandStart.assign(bands + 1, 0);
    std::size_t kept = 0;
    for (std::size_t b = 0; b < bands; ++b) {
        grid.bandStart[b] = static_cast<std::int32_t>(kept);
        const auto band = static_cast<std::int32_t>(b);
        for (std::size_t i = candidateStart[b]; i < candidateStart[b + 1]; ++i) {
            if (kept > 0 && !(AbscissaDifference(grid.end[i], grid.offset[i], grid.end[kept - 1],
                                                 grid.offset[kept - 1]) < 0.0)) {
                const bool edge = i + 1 == candidateStart[b + 1];
                if (!edge || bandOf[kept - 1] != band) {
                    continue;
                }
                --kept;
            }
            grid.freq[kept] = grid.freq[i];
            grid.end[kept] = grid.end[i];
            grid.offset[kept] = grid.offset[i];
            bandOf[kept] = band;
            ++kept;
        }
    }
    grid.bandStart[bands] = static_cast<std::int32_t>(kept);
    grid.freq.resize(kept);
    grid.end.resize(kept);
    grid.offset.resize(kept);

    grid.desired.assign(kept, 0.0);
    grid.weight.assign(kept, 0.0);
    fill.count = static_cast<std::int32_t>(kept);
    // A curve that is a function is called on the designing thread alone.
    RunBlocks(HasFunctionCurve(design) ? nullptr : threads, (fill.count - 1) / kBlockGridPoints + 1,
              ValuesBlock, &fill);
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
