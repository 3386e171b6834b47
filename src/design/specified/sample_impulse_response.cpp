#include "design/specified/sample_impulse_response.h"

#include <algorithm>

#include "design/numerics/math_constants.h"
#include "design/numerics/sincos.h"

namespace zarni::design {

namespace {

// Tap pairs per block, the share of one thread.
constexpr std::int32_t kBlockPairs = 8;

struct Transform {
    const double* a;
    double* h;
    std::int32_t order;
    bool symmetric;
};

// Taps n and N - 1 - n. Tap N - 1 - n has the negated offset, so the negated angles: the same
// cosines and the negated sines, exactly. Both sums share each sine or cosine.
void TapPair(const Transform& t, std::int32_t n) {
    const double* a = t.a;
    const std::int32_t order = t.order;
    const double length = order;
    const double middle = (order - 1) / 2.0;
    const bool oddLength = order % 2 != 0;
    const std::int32_t half = order / 2;
    // Odd lengths sum up to M = (N - 1) / 2, even lengths up to N / 2 - 1.
    const std::int32_t lastTerm = oddLength ? (order - 1) / 2 : half - 1;
    const double offset = n - middle;
    const double x = offset * kTwoPi / length;
    double v;
    double vMirror;
    if (t.symmetric) {
        v = a[0];
        vMirror = a[0];
    } else if (oddLength) {
        v = 0.0;
        vMirror = 0.0;
    } else {
        const double s = sin(kPi * offset);
        v = a[half] * s;
        vMirror = a[half] * -s;
    }
    for (std::int32_t k = 1; k <= lastTerm; ++k) {
        const double angle = k * x;
        const double term = t.symmetric ? cos(angle) : sin(angle);
        v = v + 2.0 * a[k] * term;
        vMirror = vMirror + 2.0 * a[k] * (t.symmetric ? term : -term);
    }
    t.h[n] = v / length;
    t.h[order - 1 - n] = vMirror / length;
}

bool TapPairs(void* context, std::int32_t block) {
    const auto& t = *static_cast<const Transform*>(context);
    const std::int32_t end = std::min((t.order - 1) / 2 + 1, (block + 1) * kBlockPairs);
    for (std::int32_t n = block * kBlockPairs; n < end; ++n) {
        TapPair(t, n);
    }
    return true;
}

}  // namespace

void SampleImpulseResponse(std::int32_t order, std::span<const double> tapSample, bool symmetric,
                           std::span<double> impulseResponse, DesignThreads* threads) {
    Transform t{tapSample.data(), impulseResponse.data(), order, symmetric};
    const std::int32_t pairs = (order - 1) / 2 + 1;
    RunBlocks(threads, (pairs - 1) / kBlockPairs + 1, TapPairs, &t);
}

}  // namespace zarni::design
