#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "design/dialog_exchange/sample_impulse_response.h"
#include "design/numerics/error_path.h"
#include "design/numerics/math_constants.h"
#include "design/numerics/sincos.h"

namespace zarni::design {
namespace {

TEST(SampleImpulseResponseTest, WorkedExamples) {
    std::vector<double> h(3);
    SampleImpulseResponse(3, std::vector<double>{1.0, 0.5}, true, h);
    EXPECT_DOUBLE_EQ(h[0], 1.0 / 6);
    EXPECT_DOUBLE_EQ(h[1], 2.0 / 3);
    EXPECT_DOUBLE_EQ(h[2], 1.0 / 6);

    h.assign(2, 0.0);
    SampleImpulseResponse(2, std::vector<double>{0.3, 0.8}, false, h);
    EXPECT_DOUBLE_EQ(h[0], -0.4);
    EXPECT_DOUBLE_EQ(h[1], 0.4);

    h.assign(1, 0.0);
    SampleImpulseResponse(1, std::vector<double>{0.7}, true, h);
    EXPECT_DOUBLE_EQ(h[0], 0.7);
}

// The taps reproduce the samples: the amplitude of the filter, computed from its taps, equals A[k]
// at every frequency k / N that the case determines (the symmetric even amplitude vanishes at 0.5,
// the antisymmetric one at 0, the odd antisymmetric one also at 0.5).
TEST(SampleImpulseResponseTest, TapsReproduceTheSamples) {
    struct Row {
        int order;
        bool symmetric;
    };
    const Row rows[] = {{9, true}, {10, true}, {9, false}, {10, false}, {2, true}, {3, false}};
    for (const Row& row : rows) {
        const int n = row.order;
        std::vector<double> a(n / 2 + 1);
        for (std::size_t k = 0; k < a.size(); ++k) {
            a[k] = 0.3 + 0.7 * std::cos(1.7 * static_cast<double>(k));
        }
        std::vector<double> h(n);
        SampleImpulseResponse(n, a, row.symmetric, h);
        const double middle = (n - 1) / 2.0;
        for (int k = 0; k <= n / 2; ++k) {
            const bool vanishes =
                row.symmetric ? (n % 2 == 0 && 2 * k == n) : (k == 0 || (n % 2 != 0 && 2 * k == n));
            if (vanishes) {
                continue;
            }
            double amplitude = 0.0;
            for (int t = 0; t < n; ++t) {
                const double angle = 2 * std::numbers::pi * k / n * (t - middle);
                amplitude += h[t] * (row.symmetric ? std::cos(angle) : std::sin(angle));
            }
            EXPECT_NEAR(amplitude, a[k], 1e-13) << "N " << n << " k " << k;
        }
        for (int t = 0; t < n; ++t) {
            EXPECT_NEAR(h[t], (row.symmetric ? 1 : -1) * h[n - 1 - t], 1e-15) << n;
        }
    }
}

// Every tap summed on its own, term by term in increasing k, as the transform is defined.
std::vector<double> TapByTap(int order, const std::vector<double>& a, bool symmetric) {
    const double length = order;
    const double middle = (order - 1) / 2.0;
    const int half = order / 2;
    const int lastTerm = order % 2 != 0 ? (order - 1) / 2 : half - 1;
    std::vector<double> h(static_cast<std::size_t>(order));
    for (int n = 0; n < order; ++n) {
        const double offset = n - middle;
        const double x = offset * kTwoPi / length;
        double v = symmetric ? a[0] : order % 2 != 0 ? 0.0 : a[half] * design::sin(kPi * offset);
        for (int k = 1; k <= lastTerm; ++k) {
            v = v + 2.0 * a[k] * (symmetric ? design::cos(k * x) : design::sin(k * x));
        }
        h[n] = v / length;
    }
    return h;
}

// Signed zeros among the samples, every case and length: the same bits as tap by tap, also where
// the terms of a tap are filled into scratch on four lanes and odd lengths share them along
// chains of distances (scratch of just the room for one block, room for many, on several
// threads).
TEST(SampleImpulseResponseTest, SameBitsAsTapByTap) {
    DesignThreads pool(4);
    std::vector<int> lengths;
    for (int n = 1; n <= 70; ++n) {
        lengths.push_back(n);
    }
    lengths.insert(lengths.end(), {255, 256, 1023});
    for (const bool symmetric : {true, false}) {
        for (const int n : lengths) {
            std::vector<double> a(n / 2 + 1);
            for (std::size_t k = 0; k < a.size(); ++k) {
                a[k] = k % 5 == 3 ? (k % 2 == 0 ? 0.0 : -0.0) : std::cos(0.9 * k + n);
            }
            const std::vector<double> expected = TapByTap(n, a, symmetric);
            const std::size_t room = static_cast<std::size_t>((n - 1) / 2);
            for (const ErrorPath path : {ErrorPath::kScalar, ErrorPath::kAvx2}) {
                if (!ErrorPathSupported(path)) {
                    continue;
                }
                ForceErrorPath(path);
                for (const std::size_t scratch : {std::size_t{0}, room, 40 * room + 3}) {
                    for (DesignThreads* threads : {static_cast<DesignThreads*>(nullptr), &pool}) {
                        std::vector<double> h(n);
                        std::vector<double> terms(scratch);
                        SampleImpulseResponse(n, a, symmetric, h, threads, terms);
                        EXPECT_EQ(std::memcmp(h.data(), expected.data(), h.size() * sizeof(double)),
                                  0)
                            << n << " " << symmetric << " scratch " << scratch << " path "
                            << static_cast<int>(path);
                    }
                }
                UnforceErrorPath();
            }
        }
    }
    std::vector<double> zeros(3, 0.0);
    std::vector<double> h(5);
    SampleImpulseResponse(5, zeros, false, h);
    EXPECT_EQ(std::memcmp(h.data(), TapByTap(5, zeros, false).data(), 5 * sizeof(double)), 0);
}

}  // namespace
}  // namespace zarni::design
