#include "analysis/parity_chains.h"

#include "analysis/parity_chains_body.h"
#include "design/numerics/error_path.h"

namespace zarni::analysis {

void RunChains(std::span<const double> a, const double* alpha, double* b0, double* b1) {
    static const bool avx2 = design::ErrorPathSupported(design::ErrorPath::kAvx2);
    if (avx2) {
        RunChainsAvx2(a, alpha, b0, b1);
    } else {
        ChainsBody(a, alpha, b0, b1);
    }
}

}  // namespace zarni::analysis
