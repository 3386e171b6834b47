#pragma once

#include <cstdint>

// Kept free of inline functions and templates: the AVX2 translation unit includes it, and nothing
// compiled for it may be shared with code that runs on any CPU.
namespace zarni::design {

// The nodes whose products prod over k != j of (x_j - x_k) the barycentric weights need.
struct RobustProducts {
    const double* end;  // cos 2 pi f of each node as end + offset (RobustAbscissa), all different
    const double* offset;
    double* mantissa;        // of each product, in [0.5, 1)
    int* exponent;           // of each product: product = mantissa 2^exponent
    std::int32_t nodes;      // R + 1
    std::int32_t upperEnds;  // nodes 0 ... upperEnds - 1 have end 1, the rest -1; -1 otherwise
};

// The products of nodes first ... last - 1, each factor multiplied in increasing k and the
// product brought back to [0.5, 1) after every kRobustFactorsPerNormalisation factors, as
// std::frexp does: every kernel and lane gives the same bits.
using RobustProductsKernel = void (*)(const RobustProducts& p, std::int32_t first,
                                      std::int32_t last);

// Factors multiplied before a product is normalised: each is at most 2 and at least about 2^-53
// for distinct cosines, so eight of them stay far inside the double range.
inline constexpr std::int32_t kRobustFactorsPerNormalisation = 8;

void RobustProductsSse2(const RobustProducts& p, std::int32_t first, std::int32_t last);
// Only on a CPU and system with AVX2.
void RobustProductsAvx2(const RobustProducts& p, std::int32_t first, std::int32_t last);

// For the AVX2 kernel: m[l] = std::frexp(m[l], &shift), e[l] += shift for l = 0 ... lanes - 1.
void RobustFrexpLanes(double* m, std::int64_t* e, std::int32_t lanes);

// The kernel of the instruction set the error path selects (error_path.h); the AVX-512 path takes
// the AVX2 kernel, the scalar path the two-lane one.
RobustProductsKernel SelectedRobustProducts();

// The count of leading nodes with end 1 when all the others have end -1, else -1.
std::int32_t RobustUpperEnds(const double* end, std::int32_t nodes);

}  // namespace zarni::design
