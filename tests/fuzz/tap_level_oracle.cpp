#include "tap_level_oracle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>

namespace zarni::fuzz {
namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr double kHalf = 0.5;
// Desired values at or below this are stop bands, whose differentiator weight stays.
constexpr double kDifferentiatorStopLevel = 0.0001;
// The engine lets the taps' error exceed |delta| by 1 %; the oracle allows twice that.
constexpr long double kLevelShare = 0.02L;
// The robust exchange's certificate: a grid this many times finer than the design grid over each
// band moved one step inside where the amplitude or the differentiator weight forces a zero, and
// taps within this share of |delta| on it.
constexpr double kCertificateRefinement = 4.0;
constexpr long double kCertificateShare = 0.05L;
// Rounding of taps in double and of their evaluation: this many units in the last place per tap
// of the largest amplitude the taps can reach.
constexpr long double kRoundingUnits = 16.0L;
// An error this small beside that of the zero filter, max |W D|, is round-off: a design met
// exactly claims no level.
constexpr long double kExactFitShare = 1e-12L;

// trunc(x) as a 32-bit integer; empty when x is not a number or beyond the range.
std::optional<std::int32_t> Truncated(double x) {
    constexpr double kLimit = 2147483647.0;
    if (!(x > -kLimit && x < kLimit)) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(x);
}

}  // namespace

namespace {

// The grid before its points are written: the spacing, the edges after the raise, the points of
// each band and the size of the arrays.
struct GridPlan {
    std::int32_t r = 0;
    double step = 0.0;
    double edges[design::kEdgeCount] = {};
    std::int32_t counts[design::kMaxBands] = {};
    std::int64_t size = 0;
};

std::optional<GridPlan> PlanGrid(const design::DesignSettings& settings) {
    const std::int32_t n = settings.order;
    const bool symmetric = settings.filterType == design::kFilterMultiband;
    GridPlan plan;
    plan.r = n / 2 + (symmetric && n % 2 != 0 ? 1 : 0);
    const std::int32_t bands = settings.bandCount;
    if (plan.r <= 0 || bands < 1 || bands > design::kMaxBands || settings.gridDensity <= 0) {
        return std::nullopt;
    }
    plan.step = kHalf / static_cast<double>(std::int64_t{plan.r} * settings.gridDensity);
    std::copy(std::begin(settings.edges), std::end(settings.edges), std::begin(plan.edges));
    const bool raised = !symmetric && plan.edges[0] < plan.step;
    if (raised) {
        plan.edges[0] = plan.step;
    }
    // The arrays hold the points the bands yield, one fewer for an antisymmetric design whose
    // first edge needed no raise (its builder then fails on the last point).
    for (std::int32_t b = 0; b < bands; ++b) {
        if (settings.edges[2 * b + 1] - settings.edges[2 * b] == 0.0) {
            return std::nullopt;
        }
        const auto count = Truncated((plan.edges[2 * b + 1] - plan.edges[2 * b]) / plan.step + 0.5);
        if (!count) {
            return std::nullopt;
        }
        plan.counts[b] = *count > 0 ? *count : 0;
        plan.size += plan.counts[b];
    }
    plan.size -= !symmetric && !raised ? 1 : 0;
    if (plan.size <= 0) {
        return std::nullopt;
    }
    return plan;
}

}  // namespace

std::optional<GridShape> DesignGridShape(const design::DesignSettings& settings) {
    const auto plan = PlanGrid(settings);
    if (!plan) {
        return std::nullopt;
    }
    return GridShape{plan->size, plan->r};
}

std::optional<std::vector<GridPoint>> DesignGrid(const design::DesignSettings& settings) {
    const auto plan = PlanGrid(settings);
    if (!plan) {
        return std::nullopt;
    }
    const bool symmetric = settings.filterType == design::kFilterMultiband;
    const std::int32_t bands = settings.bandCount;
    const std::int64_t size = plan->size;
    const double step = plan->step;
    const double* edges = plan->edges;
    std::vector<GridPoint> grid;
    for (std::int32_t b = 0; b < bands; ++b) {
        if (static_cast<std::int64_t>(grid.size()) >= size) {
            return std::nullopt;
        }
        double f = edges[2 * b];
        for (std::int32_t k = 0; k < plan->counts[b]; ++k) {
            if (static_cast<std::int64_t>(grid.size()) >= size) {
                return std::nullopt;
            }
            grid.push_back({f, settings.desired[b], settings.weights[b]});
            f = f + step;
        }
        if (!grid.empty()) {
            grid.back().freq = edges[2 * b + 1];
        }
    }
    if (!symmetric && settings.order % 2 != 0 && !grid.empty() && grid.back().freq > kHalf - step) {
        grid.back().freq = kHalf - step;
    }
    if (settings.filterType == design::kFilterDifferentiator) {
        for (GridPoint& point : grid) {
            if (point.desired > kDifferentiatorStopLevel) {
                point.weight = point.weight / point.freq;
            }
        }
    }
    return grid;
}

long double TapAmplitude(std::span<const double> taps, bool symmetric, double freq) {
    const long double middle = (static_cast<long double>(taps.size()) - 1.0L) / 2.0L;
    const long double angle = 2.0L * kPi * freq;
    // e^(i angle (k - middle)) by one rotation per tap from a directly computed start: in long
    // double the rotations lose far less than a unit of a double over a filter's taps.
    long double re = std::cos(angle * middle);
    long double im = -std::sin(angle * middle);
    const long double stepRe = std::cos(angle);
    const long double stepIm = std::sin(angle);
    long double sum = 0.0L;
    for (const double tap : taps) {
        sum += tap * (symmetric ? re : im);
        const long double nextRe = re * stepRe - im * stepIm;
        im = re * stepIm + im * stepRe;
        re = nextRe;
    }
    return sum;
}

namespace {

// Why taps do not keep |deviation| within share of it (and what rounding allows) on points; empty
// when they keep it.
std::optional<std::string> Breach(const std::vector<GridPoint>& points, bool symmetric,
                                  std::span<const double> taps, double deviation,
                                  long double share) {
    long double reach = 0.0L;
    for (const double t : taps) {
        reach += std::fabs(static_cast<long double>(t));
    }
    const long double unit = std::numeric_limits<double>::epsilon();
    const long double level = std::fabs(static_cast<long double>(deviation));
    char text[256];
    if (!std::isfinite(reach) || !std::isfinite(deviation)) {
        std::snprintf(text, sizeof(text), "taps or delta not finite: sum |h| %Lg, delta %g", reach,
                      deviation);
        return std::string(text);
    }
    long double zeroFilter = 0.0L;
    for (const GridPoint& p : points) {
        if (std::isfinite(p.freq)) {
            zeroFilter = std::max(zeroFilter, std::fabs(p.weight * p.desired));
        }
    }
    // Errors whose square is below the smallest normal double are 0 to the engine: its products
    // of two such values (deviations, weights times errors) underflow.
    const long double exactFit = std::max<long double>(
        kExactFitShare * zeroFilter, std::sqrt(std::numeric_limits<double>::min()));
    // The largest error among the points beyond the bound (a not-a-number one counts), and where.
    bool breached = false;
    long double worst = 0.0L;
    std::size_t worstAt = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const GridPoint& p = points[i];
        // The exchange never takes a point where the case factor is 0 or the point is no number.
        if (p.weight == 0.0L || !std::isfinite(p.freq) || (!symmetric && p.freq == 0.0)) {
            continue;
        }
        const long double error =
            std::fabs(p.weight * (p.desired - TapAmplitude(taps, symmetric, p.freq)));
        const long double rounding = kRoundingUnits * static_cast<long double>(taps.size()) * unit *
                                     std::fabs(p.weight) * (std::fabs(p.desired) + reach);
        if (!(error <= level * (1.0L + share) + rounding) && !(error <= exactFit)) {
            if (!breached || !(error <= worst)) {
                worst = error;
                worstAt = i;
            }
            breached = true;
        }
    }
    if (!breached) {
        return std::nullopt;
    }
    std::snprintf(text, sizeof(text),
                  "taps' largest weighted error beyond the bound %.6Lg at point %zu "
                  "(f = %.17g) against |delta| %.6Lg",
                  worst, worstAt, points[worstAt].freq, level);
    return std::string(text);
}

}  // namespace

std::optional<std::string> LevelBreach(const design::DesignSettings& settings,
                                       std::span<const double> taps, double deviation) {
    // Edges no dialog gives, beyond 0 to 0.5: there a double frequency has too few digits for
    // the cosine the engine and the oracle would both take of it.
    for (std::int32_t e = 0; e < 2 * settings.bandCount && e < design::kEdgeCount; ++e) {
        if (!(settings.edges[e] >= 0.0 && settings.edges[e] <= kHalf)) {
            return std::nullopt;
        }
    }
    const auto grid = DesignGrid(settings);
    if (!grid) {
        return std::nullopt;
    }
    return Breach(*grid, settings.filterType == design::kFilterMultiband, taps, deviation,
                  kLevelShare);
}

std::optional<std::string> RobustLevelBreach(const design::DesignSettings& settings,
                                             std::span<const double> taps, double deviation) {
    const bool symmetric = settings.filterType == design::kFilterMultiband;
    const bool odd = settings.order % 2 != 0;
    const std::int32_t r = settings.order / 2 + (symmetric && odd ? 1 : 0);
    if (r <= 0 || settings.gridDensity <= 0 || settings.bandCount < 1 ||
        settings.bandCount > design::kMaxBands) {
        return std::nullopt;
    }
    const bool differentiator = settings.filterType == design::kFilterDifferentiator;
    const double step = kHalf / static_cast<double>(std::int64_t{r} * settings.gridDensity);
    const double fine = step / kCertificateRefinement;
    std::vector<GridPoint> points;
    for (std::int32_t b = 0; b < settings.bandCount; ++b) {
        double lower = settings.edges[2 * b];
        double upper = settings.edges[2 * b + 1];
        if (!(lower >= 0.0 && upper <= kHalf && lower < upper)) {
            return std::nullopt;
        }
        // The user's band, its forced zeros and a band narrower than a grid step included; only a
        // weight divided by f has no value at 0, and starts where the dialog's grid starts it.
        if (differentiator && settings.desired[b] > kDifferentiatorStopLevel && lower < step) {
            lower = std::min(step, upper);
        }
        const auto count = Truncated((upper - lower) / fine);
        if (!count) {
            return std::nullopt;
        }
        for (std::int32_t k = 0; k <= *count; ++k) {
            points.push_back(
                {k == *count ? upper : lower + k * fine, settings.desired[b], settings.weights[b]});
        }
    }
    if (differentiator) {
        for (GridPoint& point : points) {
            if (point.desired > kDifferentiatorStopLevel) {
                point.weight = point.weight / point.freq;
            }
        }
    }
    return Breach(points, symmetric, taps, deviation, kCertificateShare + kLevelShare);
}

}  // namespace zarni::fuzz
