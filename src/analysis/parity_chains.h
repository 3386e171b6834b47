#pragma once

#include <span>

namespace zarni::analysis {

// Points evaluated together by the recurrence: independent chains keep the arithmetic units busy.
inline constexpr int kChains = 32;

// Clenshaw's recurrence b_m = a_m + alpha b_(m+1) - b_(m+2), m from a.size() - 1 down to 0, for
// kChains points at once (alpha[p] per point); b0[p] = b_0 and b1[p] = b_1. With AVX2 where the
// CPU has it: the same operations lane by lane, so the same bits.
void RunChains(std::span<const double> a, const double* alpha, double* b0, double* b1);

// The same on AVX2 alone; only for a CPU that has it.
void RunChainsAvx2(std::span<const double> a, const double* alpha, double* b0, double* b1);

}  // namespace zarni::analysis
