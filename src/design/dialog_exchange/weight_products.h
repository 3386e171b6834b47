#pragma once

#include <cstdint>

// Kept free of inline functions and templates: the AVX2 kernel's translation unit includes it.
namespace zarni::design {

// Nodes whose weight products one call forms side by side.
inline constexpr std::int32_t kProductLanes = 16;

// products[c] = the product over k != j of 2 (nodeCos[j] - nodeCos[k]), j = first + c, for
// c = 0 ... count - 1 (count <= kProductLanes): the factors taken in `stride` interleaved passes
// (k = m, m + stride, ... for m = 0 ... stride - 1), in the order and arithmetic of the scalar
// products. Only on a CPU and system with AVX2 (ErrorPathSupported(kAvx2)).
void WeightProductsAvx2(const double* nodeCos, std::int32_t r, std::int32_t stride,
                        std::int32_t first, std::int32_t count, double* products);

}  // namespace zarni::design
