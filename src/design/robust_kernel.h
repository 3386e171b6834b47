#pragma once

#include <cstdint>

// Kept free of inline functions and templates: the AVX2 translation unit includes it, and nothing
// compiled for it may be shared with code that runs on any CPU.
namespace zarni::design {

// What the robust error at a point reads and writes.
struct RobustErrorInputs {
    const double* gridEnd;  // cos 2 pi f of each point as end + offset (RobustAbscissa)
    const double* gridOffset;
    const double* desired;  // null: error receives the amplitude
    const double* weight;
    const double* nodeEnd;  // cos 2 pi f of each node as end + offset, all different
    const double* nodeOffset;
    const double* baryWeight;  // scaled barycentric weights, finite, >= 0 in magnitude
    const double* nodeValue;
    double* error;
    std::int32_t nodes;  // R + 1
};

// error[i] = (desired[i] - P(x_i)) * weight[i] for i = begin ... end - 1, where P is the
// barycentric interpolant: with c = AbscissaDifference(point, node j), the node's value where c is
// exactly 0, otherwise sum(w v / c) / sum(w / c), both sums in increasing j. Every kernel and every
// lane does the arithmetic of RobustKernelScalar, so all give the same bits. Returns the first
// index whose denominator is exactly 0, having written every point before it, or end. With desired
// null it writes the amplitude.
using RobustKernel = std::int32_t (*)(const RobustErrorInputs& in, std::int32_t begin,
                                      std::int32_t end);

std::int32_t RobustKernelScalar(const RobustErrorInputs& in, std::int32_t begin, std::int32_t end);
std::int32_t RobustKernelSse2(const RobustErrorInputs& in, std::int32_t begin, std::int32_t end);
// Only on a CPU and system with AVX2.
std::int32_t RobustKernelAvx2(const RobustErrorInputs& in, std::int32_t begin, std::int32_t end);

// The kernel of the instruction set the error path selects (error_path.h), forced paths included;
// the AVX-512 path takes the AVX2 kernel.
RobustKernel SelectedRobustKernel();

}  // namespace zarni::design
