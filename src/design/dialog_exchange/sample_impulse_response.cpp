#include "design/dialog_exchange/sample_impulse_response.h"

#include <algorithm>

#include "design/numerics/math_constants.h"
#include "design/numerics/sincos.h"
#include "design/numerics/sincos_lanes.h"

namespace zarni::design {

namespace {

// Tap pairs per block, the share of one thread.
constexpr std::int32_t kBlockPairs = 8;

// Most blocks of chains or strided pairs, each with its own list of terms.
constexpr std::int32_t kMaxChainBlocks = 32;

struct Transform {
    const double* a;
    double* h;
    std::int32_t order;
    bool symmetric;
};

// Odd lengths sum up to M = (N - 1) / 2, even lengths up to N / 2 - 1.
std::int32_t LastTerm(std::int32_t order) {
    return order % 2 != 0 ? (order - 1) / 2 : order / 2 - 1;
}

// Taps n and N - 1 - n from term(k), the cosine (symmetric) or sine of k x at the offset of n.
// Tap N - 1 - n has the negated offset, so the negated angles: the same cosines and the negated
// sines, exactly. Both sums share each sine or cosine.
template <typename Term>
void SumPair(const Transform& t, std::int32_t n, Term term) {
    const double* a = t.a;
    const std::int32_t order = t.order;
    const double length = order;
    const double middle = (order - 1) / 2.0;
    const bool oddLength = order % 2 != 0;
    const std::int32_t half = order / 2;
    const std::int32_t lastTerm = LastTerm(order);
    double v;
    double vMirror;
    if (t.symmetric) {
        v = a[0];
        vMirror = a[0];
    } else if (oddLength) {
        v = 0.0;
        vMirror = 0.0;
    } else {
        const double s = sin(kPi * (n - middle));
        v = a[half] * s;
        vMirror = a[half] * -s;
    }
    for (std::int32_t k = 1; k <= lastTerm; ++k) {
        const double value = term(k);
        v = v + 2.0 * a[k] * value;
        vMirror = vMirror + 2.0 * a[k] * (t.symmetric ? value : -value);
    }
    t.h[n] = v / length;
    t.h[order - 1 - n] = vMirror / length;
}

// x = offset * 2 pi / N for tap n, offset = n - (N - 1) / 2.
double StepOf(const Transform& t, std::int32_t n) {
    const double offset = n - (t.order - 1) / 2.0;
    return offset * kTwoPi / t.order;
}

void TapPair(const Transform& t, std::int32_t n) {
    const double x = StepOf(t, n);
    SumPair(t, n, [&](std::int32_t k) {
        const double angle = k * x;
        return t.symmetric ? cos(angle) : sin(angle);
    });
}

bool TapPairs(void* context, std::int32_t block) {
    const auto& t = *static_cast<const Transform*>(context);
    const std::int32_t end = std::min((t.order - 1) / 2 + 1, (block + 1) * kBlockPairs);
    for (std::int32_t n = block * kBlockPairs; n < end; ++n) {
        TapPair(t, n);
    }
    return true;
}

// Odd lengths: tap M - m (M = (N - 1) / 2) has the offset -m, and the offset -2m gives exactly
// twice its x (doubling is exact), so angle k of distance 2m is angle 2k of distance m, the same
// double: a tap takes the sines or cosines of its first half of terms from the tap at half its
// distance. The taps go in chains m, 2m, 4m, ... from each odd m, one list of terms per block.
struct TermBlocks {
    const Transform* t;
    double* terms;  // lastTerm values per block
    std::int32_t blocks;
};

bool ChainBlock(void* context, std::int32_t block) {
    const auto& c = *static_cast<const TermBlocks*>(context);
    const Transform& t = *c.t;
    const std::int32_t middle = (t.order - 1) / 2;
    const std::int32_t lastTerm = LastTerm(t.order);
    double* term = c.terms + static_cast<std::ptrdiff_t>(block) * lastTerm;
    if (block == 0) {
        TapPair(t, middle);  // offset 0
    }
    for (std::int32_t odd = 2 * block + 1; odd <= middle; odd += 2 * c.blocks) {
        std::int32_t shared = 0;  // terms taken from the tap at half the distance
        for (std::int32_t m = odd; m <= middle; m *= 2) {
            const std::int32_t n = middle - m;
            const double x = StepOf(t, n);
            // In place: term k - 1 is written after term 2k - 1 is read, and each earlier term
            // was read before it is written.
            for (std::int32_t k = 1; k <= shared; ++k) {
                term[k - 1] = term[2 * k - 1];
            }
            const auto fresh = static_cast<std::size_t>(lastTerm - shared);
            (t.symmetric ? CosOfMultiples : SinOfMultiples)(x, shared + 1, fresh, term + shared);
            SumPair(t, n, [term](std::int32_t k) { return term[k - 1]; });
            shared = lastTerm / 2;
            if (m > middle / 2) {
                break;  // 2m would pass the first tap (and could overflow)
            }
        }
    }
    return true;
}

// Taps in pairs, block b taking pairs b, b + blocks, ...: each fills its own list with the terms
// of a tap, then sums them.
bool StridedBlock(void* context, std::int32_t block) {
    const auto& s = *static_cast<const TermBlocks*>(context);
    const Transform& t = *s.t;
    const std::int32_t lastTerm = LastTerm(t.order);
    double* term = s.terms + static_cast<std::ptrdiff_t>(block) * lastTerm;
    const std::int32_t pairs = (t.order - 1) / 2 + 1;
    for (std::int32_t n = block; n < pairs; n += s.blocks) {
        const double x = StepOf(t, n);
        (t.symmetric ? CosOfMultiples : SinOfMultiples)(x, 1, static_cast<std::size_t>(lastTerm),
                                                        term);
        SumPair(t, n, [term](std::int32_t k) { return term[k - 1]; });
    }
    return true;
}

}  // namespace

void SampleImpulseResponse(std::int32_t order, std::span<const double> tapSample, bool symmetric,
                           std::span<double> impulseResponse, DesignThreads* threads,
                           std::span<double> scratch) {
    Transform t{tapSample.data(), impulseResponse.data(), order, symmetric};
    const std::int32_t lastTerm = LastTerm(order);
    const std::int32_t pairs = (order - 1) / 2 + 1;
    if (lastTerm > 0 && scratch.size() >= static_cast<std::size_t>(lastTerm)) {
        const auto room = static_cast<std::int32_t>(std::min<std::size_t>(
            scratch.size() / static_cast<std::size_t>(lastTerm), kMaxChainBlocks));
        if (order % 2 != 0) {
            // No more blocks than odd distances: each has a chain to start.
            const std::int32_t blocks = std::min(room, (lastTerm + 1) / 2);
            TermBlocks c{&t, scratch.data(), blocks};
            RunBlocks(threads, blocks, ChainBlock, &c);
            return;
        }
        const std::int32_t blocks = std::min(room, pairs);
        TermBlocks s{&t, scratch.data(), blocks};
        RunBlocks(threads, blocks, StridedBlock, &s);
        return;
    }
    RunBlocks(threads, (pairs - 1) / kBlockPairs + 1, TapPairs, &t);
}

}  // namespace zarni::design
