#pragma once

#include <cstdint>
#include <functional>

#include "analysis/frequency_response.h"

namespace zarni::analysis {

// Points f_i = lower + i / perCycle, i = 0 ... count - 1, cycles per sample: the fine grid of one
// band. Where the lattice is evaluated point by point, f_i is lower + i × step, the grid the
// report defines (step is 1 / perCycle rounded).
struct Lattice {
    double lower = 0;           // cycles per sample
    double step = 0;            // cycles per sample, the rounded 1 / perCycle
    std::int64_t perCycle = 1;  // points per cycle per sample, 1 to 2^30
    std::int64_t count = 0;     // points, 0 to 2^30
};

// Hands take(i, A(f_i)) for every point of the lattice, each once, in an order of its own, from
// the calling thread; A is the amplitude of the response's symmetry (C(f) when symmetric, else
// S(f)). Long bands are evaluated by short transforms, which cost about perCycle × log2(taps)
// instead of count × taps, on several threads; the figures agree with the recurrence per point
// to rounding (within 1e-13 of an amplitude of 1), and do not depend on the thread count.
void SweepLattice(const FrequencyResponse& response, bool symmetric, const Lattice& lattice,
                  const std::function<void(std::int64_t, double)>& take);

}  // namespace zarni::analysis
