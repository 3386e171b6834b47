#pragma once

#include <span>

#include "analysis/parity_chains.h"

namespace zarni::analysis {
// Internal to each file that includes it: the files are built for different instruction sets,
// and one copy must never stand in for another.
namespace {

void ChainsBody(std::span<const double> a, const double* alpha, double* b0, double* b1) {
    // x and y take turns as b_(m+1) and b_(m+2): each step overwrites the older one.
    double x[kChains] = {};
    double y[kChains] = {};
    std::size_t m = a.size();
    for (; m >= 2; m -= 2) {
        for (int p = 0; p < kChains; ++p) {
            y[p] = a[m - 1] + alpha[p] * x[p] - y[p];
        }
        for (int p = 0; p < kChains; ++p) {
            x[p] = a[m - 2] + alpha[p] * y[p] - x[p];
        }
    }
    const bool odd = m == 1;  // one step left: b_0 lands in y, b_1 stays in x
    if (odd) {
        for (int p = 0; p < kChains; ++p) {
            y[p] = a[0] + alpha[p] * x[p] - y[p];
        }
    }
    for (int p = 0; p < kChains; ++p) {
        b0[p] = odd ? y[p] : x[p];
        b1[p] = odd ? x[p] : y[p];
    }
}

}  // namespace
}  // namespace zarni::analysis
