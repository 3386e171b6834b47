// The four-lane entry point where the processor has no registers wider than 128 bits
// (WebAssembly): the path check never selects it; it forms the scalar products.
#include "design/dialog_exchange/weight_products.h"

namespace zarni::design {

void WeightProductsAvx2(const double* nodeCos, std::int32_t r, std::int32_t stride,
                        std::int32_t first, std::int32_t count, double* products) {
    for (std::int32_t c = 0; c < count; ++c) {
        const double x = nodeCos[first + c];
        double p = 1.0;
        for (std::int32_t m = 0; m < stride; ++m) {
            for (std::int32_t k = m; k <= r; k += stride) {
                p = p * (k != first + c ? (x - nodeCos[k]) * 2.0 : 1.0);
            }
        }
        products[c] = p;
    }
}

}  // namespace zarni::design
