// Built with AVX2 (and nothing that fuses operations), called only where the CPU has it.
#include "analysis/parity_chains_body.h"

namespace zarni::analysis {

void RunChainsAvx2(std::span<const double> a, const double* alpha, double* b0, double* b1) {
    ChainsBody(a, alpha, b0, b1);
}

}  // namespace zarni::analysis
