#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "design/robust/taps.h"
#include "design/threads/design_threads.h"

namespace zarni::design {
namespace {

// The taps of amplitude samples a[k] by the sums in extended precision: h[n] = (c + sum over k of 2
// a[k] trig(2 pi k (n - M) / N)) / N, M = (N - 1) / 2, c = a[0] for symmetric taps, a[N / 2] sin(pi
// (n - M)) for even antisymmetric ones, else 0.
long double TapBySum(const std::vector<double>& a, std::int32_t order, bool symmetric,
                     std::int32_t n) {
    const long double pi = 3.141592653589793238462643383279502884L;
    const long double shift = n - (order - 1) / 2.0L;
    const bool odd = order % 2 != 0;
    const std::int32_t last = odd ? (order - 1) / 2 : order / 2 - 1;
    long double v = 0.0L;
    if (symmetric) {
        v = a[0];
    } else if (!odd) {
        v = a[static_cast<std::size_t>(order / 2)] * std::sin(pi * shift);
    }
    for (std::int32_t k = 1; k <= last; ++k) {
        const long double angle = 2.0L * pi * k * shift / order;
        v +=
            2.0L * a[static_cast<std::size_t>(k)] * (symmetric ? std::cos(angle) : std::sin(angle));
    }
    return v / order;
}

// Every case of symmetry and length, with pair counts on and off a whole number of the sums run
// side by side and of the blocks shared among the threads: the taps are the extended sums to
// round-off, with the same bits on one thread and on four.
TEST(RobustTapsTest, ExtendedSumsAndTheSameBitsOnThreads) {
    DesignThreads threads(4);
    for (const std::int32_t order : {1, 2, 3, 4, 5, 8, 33, 34, 63, 130, 257}) {
        for (const bool symmetric : {true, false}) {
            std::vector<double> a(static_cast<std::size_t>(order / 2 + 1));
            double scale = 0.0;
            for (std::size_t k = 0; k < a.size(); ++k) {
                a[k] = std::cos(0.7 * static_cast<double>(k) + 0.3) / (1.0 + 0.1 * k);
                scale += std::fabs(a[k]);
            }
            std::vector<double> alone(static_cast<std::size_t>(order));
            std::vector<double> shared(static_cast<std::size_t>(order));
            RobustImpulseResponse(order, a, symmetric, alone, nullptr);
            RobustImpulseResponse(order, a, symmetric, shared, &threads);
            EXPECT_EQ(alone, shared) << order << (symmetric ? " symmetric" : " antisymmetric");
            for (std::int32_t n = 0; n < order; ++n) {
                const long double exact = TapBySum(a, order, symmetric, n);
                EXPECT_NEAR(alone[static_cast<std::size_t>(n)], static_cast<double>(exact),
                            1e-14 * scale)
                    << order << (symmetric ? " symmetric" : " antisymmetric") << " tap " << n;
            }
        }
    }
}

}  // namespace
}  // namespace zarni::design
