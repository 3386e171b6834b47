// The amplitude kernels against TapAmplitude, which evaluates the same series point by point:
// every case and every path, the same bits, also where a call holds a frequency the vector path
// leaves to the scalar one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "design/numerics/clenshaw_kernel.h"
#include "design/numerics/error_path.h"
#include "design/numerics/tap_amplitude.h"

namespace zarni::design {
namespace {

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(AmplitudeKernelTest, EveryPathGivesTheBitsOfTapAmplitude) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> tap(-1.0, 1.0);
    std::uniform_real_distribution<double> band(0.0, 0.5);
    // Calls of kAmplitudePoints frequencies: ordinary ones, the ends of the band, negative and
    // far frequencies and one that is not a number.
    std::vector<double> freq;
    for (std::size_t j = 0; j < 3 * kAmplitudePoints; ++j) {
        freq.push_back(band(random));
    }
    const double special[] = {0.0, 0.5, 0.25, 0.125, -0.3, 1e-300, 0.4999999999999999};
    for (std::size_t j = 0; j < std::size(special); ++j) {
        freq[j] = special[j];
    }
    freq[kAmplitudePoints + 3] = 3e8;  // beyond the vector path's reach
    freq[2 * kAmplitudePoints + 5] = std::numeric_limits<double>::quiet_NaN();
    for (const std::size_t n : {1, 2, 3, 4, 31, 32, 75, 128}) {
        for (const bool symmetric : {true, false}) {
            SCOPED_TRACE(std::to_string(n) + (symmetric ? " symmetric" : " antisymmetric"));
            std::vector<double> taps(n);
            for (double& t : taps) {
                t = tap(random);
            }
            std::vector<double> storage(n / 2 + 1);
            const TapAmplitude amplitude(taps, symmetric, storage);
            std::vector<double> expected(freq.size());
            amplitude.Evaluate(freq.data(), expected.data(), freq.size());
            const AmplitudeSeries series = AmplitudeSeriesOf(storage.data(), n, symmetric);
            for (const ErrorPath path : {ErrorPath::kScalar, ErrorPath::kAvx2}) {
                if (!ErrorPathSupported(path)) {
                    continue;
                }
                ForceErrorPath(path);
                std::vector<double> out(freq.size());
                for (std::size_t first = 0; first < freq.size(); first += kAmplitudePoints) {
                    SelectedAmplitudeKernel()(series, freq.data() + first, out.data() + first);
                }
                for (std::size_t j = 0; j < freq.size(); ++j) {
                    EXPECT_TRUE(SameBits(out[j], expected[j]))
                        << "path " << static_cast<int>(path) << " f " << freq[j] << ": " << out[j]
                        << " against " << expected[j];
                }
            }
            UnforceErrorPath();
        }
    }
}

}  // namespace
}  // namespace zarni::design
