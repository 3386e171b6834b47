#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "design/numerics/error_path.h"
#include "design/numerics/tap_amplitude.h"
#include "direct_amplitude.h"

namespace zarni::design {
namespace {

using testing::DirectAmplitude;

// Q(f) of the case, by which the series is reduced.
long double CaseFactor(std::size_t n, bool symmetric, long double f) {
    const long double pi = std::numbers::pi_v<long double>;
    if (symmetric) {
        return n % 2 != 0 ? 1.0L : std::cos(pi * f);
    }
    return n % 2 != 0 ? std::sin(2 * pi * f) : std::sin(pi * f);
}

TEST(TapAmplitudeTest, SeriesOfEveryCaseMatchesTheDirectSum) {
    struct Row {
        std::size_t length;
        bool symmetric;
    };
    const Row rows[] = {{1, true},  {2, true},  {7, true},  {8, true},  {64, true},
                        {2, false}, {3, false}, {7, false}, {8, false}, {65, false}};
    for (const Row& row : rows) {
        // Taps of the case's symmetry, otherwise arbitrary.
        std::vector<double> taps(row.length);
        for (std::size_t n = 0; n < (row.length + 1) / 2; ++n) {
            const double v = std::sin(1.7 * static_cast<double>(n) + 0.3) / (n + 1.0);
            taps[n] = v;
            taps[row.length - 1 - n] = row.symmetric ? v : -v;
        }
        if (!row.symmetric && row.length % 2 != 0) {
            taps[row.length / 2] = 0.0;
        }
        std::vector<double> storage(row.length / 2 + 1);
        const TapAmplitude amplitude(taps, row.symmetric, storage);
        std::vector<double> xs, blocked(TapAmplitude::kBlock);
        for (const double f : {0.0, 0.013, 0.125, 0.25, 0.3333, 0.4999, 0.5}) {
            xs.push_back(std::cos(2 * std::numbers::pi * f));
            const long double q = CaseFactor(row.length, row.symmetric, f);
            const long double direct = DirectAmplitude(taps, row.symmetric, f);
            const double reduced = amplitude.Reduced(xs.back());
            EXPECT_NEAR(static_cast<double>(q * reduced), static_cast<double>(direct), 1e-13)
                << row.length << (row.symmetric ? " symmetric" : " antisymmetric") << " f " << f;
        }
        // Every instruction path gives the bits of the one-point recurrence, over more points
        // than one call of the kernel takes and a last call that they do not fill.
        for (int j = 0; j < 46; ++j) {
            xs.push_back(std::cos(0.137 * j) * (j % 5 == 0 ? -1.0 : 1.0));
        }
        blocked.resize(xs.size());
        for (const ErrorPath path :
             {ErrorPath::kScalar, ErrorPath::kSse2, ErrorPath::kAvx2, ErrorPath::kAvx512}) {
            if (!ErrorPathSupported(path)) {
                continue;
            }
            ForceErrorPath(path);
            amplitude.ReducedPoints(xs.data(), blocked.data(), xs.size());
            for (std::size_t j = 0; j < xs.size(); ++j) {
                const double one = amplitude.Reduced(xs[j]);
                EXPECT_EQ(std::memcmp(&blocked[j], &one, sizeof one), 0)
                    << row.length << " point " << j << " path " << static_cast<int>(path);
            }
        }
        UnforceErrorPath();
    }
}

}  // namespace
}  // namespace zarni::design
