// The sweep of a fine grid against the recurrence of FrequencyResponse point by point (itself
// checked against the long double sum), for lengths long enough that the sweep takes its short
// transforms, and short enough bands that it runs the recurrence per point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/frequency_response.h"
#include "analysis/lattice_amplitude.h"
#include "analysis/parity_chains.h"
#include "design/band_points.h"
#include "design/numerics/error_path.h"
#include "design/sample_rate_units.h"
#include "design/threads/design_threads.h"

namespace zarni::analysis {
namespace {

constexpr double kTolerance = 1e-13;  // times 1 + the sum of |taps|

std::vector<double> Taps(std::size_t count, bool symmetric) {
    std::vector<double> taps(count);
    const double middle = (static_cast<double>(count) - 1) / 2;
    for (std::size_t n = 0; n < count; ++n) {
        const double x = static_cast<double>(n) - middle;
        const double shape = std::exp(-x * x / (2 * 150.0 * 150.0)) * std::cos(0.7 * x);
        taps[n] = symmetric ? shape : (x < 0 ? -shape : shape);
    }
    return taps;
}

TEST(LatticeSweep, MatchesTheRecurrencePerPoint) {
    struct Case {
        std::size_t taps;
        bool symmetric;
        double lower;  // cycles per sample
        double width;
    };
    const Case cases[] = {
        {1023, true, 0.0, 0.5},   {1024, true, 0.1234567, 0.37}, {1022, false, 0.001, 0.49},
        {1023, false, 0.25, 0.2}, {1023, true, 0.2, 0.004},      {64, false, 0.01, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.taps << " taps from " << c.lower);
        const std::vector<double> taps = Taps(c.taps, c.symmetric);
        const FrequencyResponse response(taps);
        const std::int32_t r =
            static_cast<std::int32_t>(c.taps / 2 + (c.symmetric && c.taps % 2 != 0 ? 1 : 0));
        const std::int64_t perCycle = 2 * std::int64_t{r} * 16 * 16;
        const double step = design::GridSpacing(r, 16) / 16;
        const auto count = static_cast<std::int64_t>(c.width / step);
        double scale = 1;
        for (const double t : taps) {
            scale += std::fabs(t);
        }
        std::vector<int> seen(static_cast<std::size_t>(count), 0);
        double worst = 0;
        LatticeSweep sweep(response, c.symmetric, perCycle, count);
        sweep.Sweep(c.lower, step, count,
                    [&](std::int64_t first, std::int64_t stride, std::span<const double> values) {
                        std::int64_t i = first;
                        for (const double a : values) {
                            ASSERT_GE(i, 0);
                            ASSERT_LT(i, count);
                            ++seen[static_cast<std::size_t>(i)];
                            const double f = c.lower + static_cast<double>(i) * step;
                            worst =
                                std::max(worst, std::fabs(a - response.Amplitude(f, c.symmetric)));
                            i += stride;
                        }
                    });
        for (std::size_t i = 0; i < seen.size(); ++i) {
            ASSERT_EQ(seen[i], 1) << "point " << i;
        }
        EXPECT_LE(worst, kTolerance * scale);
    }
}

// The same bits on one thread as on all of them.
TEST(LatticeSweep, GivesTheSameBitsOnAnyThreadCount) {
    const std::vector<double> taps = Taps(2047, true);
    const FrequencyResponse response(taps);
    const std::int64_t perCycle = 2 * std::int64_t{1024} * 16 * 16;
    const double step = design::GridSpacing(1024, 16) / 16;
    const std::int64_t count = perCycle / 2;
    const auto sweep = [&] {
        std::vector<double> values(static_cast<std::size_t>(count));
        LatticeSweep lattice(response, true, perCycle, count);
        lattice.Sweep(0.0, step, count,
                      [&](std::int64_t first, std::int64_t stride, std::span<const double> part) {
                          for (std::size_t k = 0; k < part.size(); ++k) {
                              values[static_cast<std::size_t>(
                                  first + stride * static_cast<std::int64_t>(k))] = part[k];
                          }
                      });
        return values;
    };
    design::LimitDesignThreads(1);
    const std::vector<double> alone = sweep();
    design::LimitDesignThreads(design::kDefaultDesignThreads);
    EXPECT_EQ(sweep(), alone);
}

// The chains, plain and on AVX2, against the recurrence written out point by point: the same bits.
TEST(ParityChains, GiveTheBitsOfTheRecurrencePerPoint) {
    std::vector<double> a(257);
    for (std::size_t m = 0; m < a.size(); ++m) {
        a[m] = std::cos(0.37 * static_cast<double>(m)) / (1.0 + static_cast<double>(m));
    }
    double alpha[kChains];
    for (int p = 0; p < kChains; ++p) {
        alpha[p] = 2.0 * std::cos(0.1 * p + 0.01);
    }
    for (const std::size_t terms : {a.size(), a.size() - 1, std::size_t{1}}) {
        const std::span<const double> part(a.data(), terms);
        double b0[kChains];
        double b1[kChains];
        RunChains(part, alpha, b0, b1);
        double avx0[kChains];
        double avx1[kChains];
        const bool avx2 = design::ErrorPathSupported(design::ErrorPath::kAvx2);
        if (avx2) {
            RunChainsAvx2(part, alpha, avx0, avx1);
        }
        for (int p = 0; p < kChains; ++p) {
            double next = 0;
            double afterNext = 0;
            for (std::size_t m = terms; m-- > 0;) {
                const double b = part[m] + alpha[p] * next - afterNext;
                afterNext = next;
                next = b;
            }
            EXPECT_EQ(b0[p], next) << terms << " terms, point " << p;
            EXPECT_EQ(b1[p], afterNext) << terms << " terms, point " << p;
            if (avx2) {
                EXPECT_EQ(avx0[p], next);
                EXPECT_EQ(avx1[p], afterNext);
            }
        }
    }
}

}  // namespace
}  // namespace zarni::analysis
