/*
 * Evaluates the interpolant at a list of abscissas, split into blocks that threads can take in any
 * order because each writes its own stretch of out. SampleRobustInterpolant settles the constant
 * case itself and leaves the rest to SampleFirstForm, which passes one shared Sampling to the
 * blocks.
 */
#include "design/robust/sampling.h"

#include <algorithm>
#include <vector>

#include "design/robust/first_form.h"

namespace zarni::design {

namespace {

// Points per block, the share of one thread.
constexpr std::int32_t kBlockPoints = 64;

// Borrowed pointers, read by every block; they must stay valid until RunBlocks returns.
struct Sampling {
    const RobustInterpolant* interpolant;
    const double* end;
    const double* offset;
    double* out;
    std::int32_t count;
};

void SampleBlock(const Sampling& s, std::int32_t first, std::int32_t last) {
    const RobustNodes nodes = NodesOf(*s.interpolant);
    for (std::int32_t i = first; i < last; ++i) {
        s.out[i] = RobustFirstForm(nodes, s.end[i], s.offset[i]);
    }
}

bool SamplingBlock(void* context, std::int32_t block) {
    const auto& s = *static_cast<const Sampling*>(context);
    const std::int32_t first = block * kBlockPoints;
    // The last block may be short: with 100 points, block 1 covers 64 to 99.
    SampleBlock(s, first, std::min(s.count, first + kBlockPoints));
    return true;
}

}  // namespace

void SampleRobustInterpolant(const RobustInterpolant& interpolant, const double* end,
                             const double* offset, double* out, std::int32_t count,
                             DesignThreads* threads) {
    // Equal values are interpolated by their constant, which the first form would only
    // approximate far from the nodes.
    const std::vector<double>& values = interpolant.nodeValue;
    if (std::all_of(values.begin(), values.end(), [&](double v) { return v == values.front(); })) {
        std::fill(out, out + count, values.front());
        return;
    }
    SampleFirstForm(interpolant, end, offset, out, count, threads);
}

void SampleFirstForm(const RobustInterpolant& interpolant, const double* end, const double* offset,
                     double* out, std::int32_t count, DesignThreads* threads) {
    Sampling s{&interpolant, end, offset, out, count};
    // The block count is rounded up: 64 points make 1 block, 65 make 2. A count of 0 still makes
    // one block, whose loop does nothing.
    RunBlocks(threads, (count - 1) / kBlockPoints + 1, SamplingBlock, &s);
}

}  // namespace zarni::design
