#include "design/robust/taps.h"

#include <algorithm>
#include <vector>

#include "design/numerics/math_constants.h"
#include "design/numerics/sincos.h"

namespace zarni::design {

namespace {

// Tap pairs per block, the share of one thread.
constexpr std::int32_t kBlockPairs = 16;

struct Transform {
    const double* a;
    const double* table;  // cos (j pi / N) for symmetric designs, sin (j pi / N) otherwise
    double* h;
    std::int32_t order;
    bool symmetric;
};

// Pairs whose sums run side by side: independent chains for the adder.
constexpr std::int32_t kSideBySide = 4;

// Taps n and N - 1 - n for n = first ... first + count - 1, count at most kSideBySide: the second
// of a pair has the negated offset, so the same cosines and the negated sines.
void TapPairs(const Transform& t, std::int32_t first, std::int32_t count) {
    const std::int64_t steps = 2 * std::int64_t{t.order};  // table entries, one turn
    const bool oddLength = t.order % 2 != 0;
    const std::int32_t half = t.order / 2;
    const std::int32_t lastTerm = oddLength ? (t.order - 1) / 2 : half - 1;
    double v[kSideBySide];
    double vMirror[kSideBySide];
    std::int64_t step[kSideBySide];
    std::int64_t j[kSideBySide];
    for (std::int32_t p = 0; p < kSideBySide; ++p) {
        // Lanes past count repeat the first pair and are not written.
        const std::int32_t n = first + (p < count ? p : 0);
        const std::int64_t offset = 2 * std::int64_t{n} - (t.order - 1);  // 2 (n - M)
        if (t.symmetric) {
            v[p] = t.a[0];
            vMirror[p] = t.a[0];
        } else if (oddLength) {
            v[p] = 0.0;
            vMirror[p] = 0.0;
        } else {
            // sin (pi (n - M)) with n - M = offset / 2, offset odd: +1 or -1.
            const double s = ((offset % 4) + 4) % 4 == 1 ? 1.0 : -1.0;
            v[p] = t.a[half] * s;
            vMirror[p] = t.a[half] * -s;
        }
        // The angle k x in steps of pi / N is k offset, taken modulo one turn as k grows.
        step[p] = ((offset % steps) + steps) % steps;
        j[p] = 0;
    }
    for (std::int32_t k = 1; k <= lastTerm; ++k) {
        const double twice = 2.0 * t.a[k];
        for (std::int32_t p = 0; p < kSideBySide; ++p) {
            j[p] += step[p];
            if (j[p] >= steps) {
                j[p] -= steps;
            }
            const double term = t.table[j[p]];
            v[p] = v[p] + twice * term;
            vMirror[p] = vMirror[p] + twice * (t.symmetric ? term : -term);
        }
    }
    const double length = t.order;
    for (std::int32_t p = 0; p < count; ++p) {
        t.h[first + p] = v[p] / length;
        t.h[t.order - 1 - (first + p)] = vMirror[p] / length;
    }
}

bool TapPairs(void* context, std::int32_t block) {
    const auto& t = *static_cast<const Transform*>(context);
    const std::int32_t end = std::min((t.order - 1) / 2 + 1, (block + 1) * kBlockPairs);
    for (std::int32_t n = block * kBlockPairs; n < end; n += kSideBySide) {
        TapPairs(t, n, std::min(kSideBySide, end - n));
    }
    return true;
}

}  // namespace

void RobustImpulseResponse(std::int32_t order, std::span<const double> samples, bool symmetric,
                           std::span<double> taps, DesignThreads* threads) {
    const std::int64_t steps = 2 * std::int64_t{order};
    std::vector<double> table(static_cast<std::size_t>(steps));
    const double length = order;
    for (std::int64_t j = 0; j < steps; ++j) {
        const double angle = kPi * (static_cast<double>(j) / length);
        table[static_cast<std::size_t>(j)] = symmetric ? cos(angle) : sin(angle);
    }
    Transform t{samples.data(), table.data(), taps.data(), order, symmetric};
    const std::int32_t pairs = (order - 1) / 2 + 1;
    RunBlocks(threads, (pairs - 1) / kBlockPairs + 1, TapPairs, &t);
}

}  // namespace zarni::design
