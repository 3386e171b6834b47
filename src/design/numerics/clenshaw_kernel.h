#pragma once

#include <cstddef>

// Kept free of inline functions and templates: the AVX2 kernel's translation unit includes it,
// and nothing compiled for it may be shared with code that runs on any CPU.
namespace zarni::design {

// Points one call of a kernel takes side by side.
inline constexpr std::size_t kClenshawPoints = 16;

// Clenshaw's recurrence for kClenshawPoints points x[j]: for k = terms - 1 down to 1,
// b = series[k] + 2 x[j] next[j] - after[j], then after[j] = next[j] and next[j] = b, each lane
// in the scalar order. next and after come in as the recurrence's start (0) and leave as b(1)
// and b(2). terms >= 1.
using ClenshawKernel = void (*)(const double* series, std::size_t terms, const double* x,
                                double* next, double* after);

void ClenshawScalar(const double* series, std::size_t terms, const double* x, double* next,
                    double* after);
// Only on a CPU and system with AVX2 (ErrorPathSupported).
void ClenshawAvx2(const double* series, std::size_t terms, const double* x, double* next,
                  double* after);

// The kernel of the selected error path (numerics/error_path.h), forced paths included.
ClenshawKernel SelectedClenshawKernel();

}  // namespace zarni::design
