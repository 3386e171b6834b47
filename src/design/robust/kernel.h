#pragma once

#include <cstdint>

// Kept free of inline functions and templates: the AVX2 translation unit includes it, and nothing
// compiled for it may be shared with code that runs on any CPU.
namespace zarni::design {

// The nodes of one interpolant as the kernels read them.
struct RobustNodes {
    const double* end;  // cos 2 pi f of each node as end + offset (RobustAbscissa), all different
    const double* offset;
    const double* baryWeight;  // barycentric weights times 2^-weightExponent, finite, |w| <= 2
    const double* value;       // the interpolant's value at each node
    std::int32_t count;        // R + 1
    int weightExponent;
    double deviation;  // the interpolation's delta: the error the evaluation must resolve
};

// What the robust error at a point reads and writes.
struct RobustErrorInputs {
    const double* gridEnd;  // cos 2 pi f of each point as end + offset (RobustAbscissa)
    const double* gridOffset;
    const double* desired;  // null: error receives the amplitude
    const double* weight;
    RobustNodes nodes;
    double* error;
};

// The rounding of the quotient form grows with its Lebesgue function, sum |w / c| / |sum w / c|:
// where that times |P| W and this factor (2^-52, one unit of rounding, times a margin of 2^8)
// exceeds |delta|, the quotient may be wrong by a visible share of the deviation. Nodes spread so
// unevenly that their weights span tens of orders of magnitude (a narrow band beside a wide
// transition) make it so; a level reference of a sound design does not.
inline constexpr double kQuotientRounding = 0x1p-44;

// error[i] = (desired[i] - P(x_i)) * weight[i] for i = begin ... end - 1, where P is the
// barycentric interpolant: with c = AbscissaDifference(point, node j), the node's value where c is
// exactly 0, otherwise the quotient sum(w v / c) / sum(w / c), both sums in increasing j. Where
// the quotient has no denominator, or ((sum |w / c| |P|) W) kQuotientRounding > |sum w / c|
// |delta| (W = 1 without weights), RobustFirstForm takes over if its error bound, sum |w v / c|,
// is below half sum |w / c| times its |P|. Every kernel and every lane does the arithmetic of
// RobustKernelScalar, so all give the same bits. Returns the first index whose denominator is
// exactly 0 and whose first form is not finite, having written every point before it, or end.
// With desired null it writes the amplitude.
using RobustKernel = std::int32_t (*)(const RobustErrorInputs& in, std::int32_t begin,
                                      std::int32_t end);

std::int32_t RobustKernelScalar(const RobustErrorInputs& in, std::int32_t begin, std::int32_t end);

// For the vector kernels, point p of a lane they cannot finish alone: apart where its quotient
// is not a number or its denominator 0 (a node met, or a zero divisor), else the lane's quotient
// `amplitude` with its sums sum |w / c| and sum |w v / c|, the first form taken where the
// quotient is too rounded. Writes the point as RobustKernelScalar would; false where the scalar
// kernel would stop at p.
bool RobustFinishLane(const RobustErrorInputs& in, std::int32_t p, bool apart, double amplitude,
                      double spread, double valueSpread);
std::int32_t RobustKernelSse2(const RobustErrorInputs& in, std::int32_t begin, std::int32_t end);
// Only on a CPU and system with AVX2.
std::int32_t RobustKernelAvx2(const RobustErrorInputs& in, std::int32_t begin, std::int32_t end);

// The kernel of the instruction set the error path selects (error_path.h), forced paths included;
// the AVX-512 path takes the AVX2 kernel.
RobustKernel SelectedRobustKernel();

}  // namespace zarni::design
