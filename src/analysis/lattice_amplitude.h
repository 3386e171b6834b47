#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "analysis/frequency_response.h"

namespace zarni::analysis {

// The amplitude of one design on the fine grid of its bands: the points f_i = lower + i / perCycle,
// i = 0 ... count - 1, cycles per sample; A is the amplitude of the response's symmetry (C(f) when
// symmetric, else S(f)). Short bands run Clenshaw's recurrence per point over the terms of the
// design's parity, on the angles from two tables of turns; long bands run short transforms, which
// cost about perCycle × log2(taps) in all instead of count × taps. The work is shared among
// threads in fixed blocks, so the values do not depend on the thread count; they agree with the
// recurrence of FrequencyResponse to rounding (within 1e-13 of an amplitude of 1).
class LatticeSweep {
  public:
    // values[k] is A(f_(first + k × stride)).
    using Take = std::function<void(std::int64_t first, std::int64_t stride,
                                    std::span<const double> values)>;

    // perCycle: 1 to 2^30; points: about how many points all bands hold, to size the threads.
    LatticeSweep(const FrequencyResponse& response, bool symmetric, std::int64_t perCycle,
                 std::int64_t points);
    ~LatticeSweep();
    LatticeSweep(const LatticeSweep&) = delete;
    LatticeSweep& operator=(const LatticeSweep&) = delete;

    // Hands every point of one band to take once, in blocks of its own order, from the calling
    // thread. Below a few points, f_i is lower + i × step (step the rounded 1 / perCycle) and A
    // comes from FrequencyResponse itself.
    void Sweep(double lower, double step, std::int64_t count, const Take& take);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace zarni::analysis
