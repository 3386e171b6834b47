#include "design/numerics/clenshaw_kernel.h"

#include "design/numerics/error_path.h"

namespace zarni::design {

void ClenshawScalar(const double* series, std::size_t terms, const double* x, double* next,
                    double* after) {
    for (std::size_t k = terms - 1; k >= 1; --k) {
        const double a = series[k];
        for (std::size_t j = 0; j < kClenshawPoints; ++j) {
            const double b = a + 2.0 * x[j] * next[j] - after[j];
            after[j] = next[j];
            next[j] = b;
        }
    }
}

ClenshawKernel SelectedClenshawKernel() {
    switch (SelectedErrorPath()) {
        case ErrorPath::kScalar:
        case ErrorPath::kSse2:
            return ClenshawScalar;
        case ErrorPath::kAvx2:
        case ErrorPath::kAvx512:
            return ClenshawAvx2;
    }
    return ClenshawScalar;
}

}  // namespace zarni::design
