#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "design/numerics/error_path.h"
#include "design/robust/grid.h"
#include "design/robust/kernel.h"
#include "design/robust/reference.h"
#include "design/robust/weights.h"

namespace zarni::design {
namespace {

struct Interpolated {
    RobustGrid grid;
    std::vector<std::int32_t> reference;
    RobustInterpolant interpolant;
};

// The interpolation through the first reference spread over the bands.
Interpolated FirstInterpolant(const GeneralDesign& design) {
    Interpolated in;
    const RobustCase c = RobustCaseOf(design);
    BuildRobustGrid(design, c, in.grid);
    in.reference.resize(static_cast<std::size_t>(c.r + 1));
    EXPECT_TRUE(SpreadOverBands(in.grid, in.reference));
    EXPECT_TRUE(SolveRobustInterpolation(in.grid, in.reference, in.interpolant, nullptr, nullptr));
    return in;
}

// The interpolant by Lagrange's products in extended precision, independent of the barycentric
// weights; accurate wherever the nodes whose basis functions are large have small values.
long double Lagrange(const RobustInterpolant& p, double end, double offset) {
    long double sum = 0.0L;
    const std::size_t n = p.nodeEnd.size();
    for (std::size_t j = 0; j < n; ++j) {
        long double basis = 1.0L;
        for (std::size_t k = 0; k < n; ++k) {
            if (k == j) {
                continue;
            }
            const long double x = static_cast<long double>(end) - p.nodeEnd[k] +
                                  (static_cast<long double>(offset) - p.nodeOffset[k]);
            const long double xj = static_cast<long double>(p.nodeEnd[j]) - p.nodeEnd[k] +
                                   (static_cast<long double>(p.nodeOffset[j]) - p.nodeOffset[k]);
            basis *= x / xj;
        }
        sum += basis * p.nodeValue[j];
    }
    return sum;
}

std::vector<RobustKernel> SupportedKernels() {
    std::vector<RobustKernel> kernels = {RobustKernelScalar};
    if (ErrorPathSupported(ErrorPath::kSse2)) {
        kernels.push_back(RobustKernelSse2);
    }
    if (ErrorPathSupported(ErrorPath::kAvx2)) {
        kernels.push_back(RobustKernelAvx2);
    }
    return kernels;
}

// A narrow pass band beside a wide transition: two pass-band nodes against 44 in the stop band,
// weights 24 orders of magnitude apart. Inside the pass band the quotient form's denominator
// cancels to nothing (it gave amplitudes near 0 where the interpolant is near 1); every kernel
// must give the interpolant, with the same bits.
TEST(RobustInterpolantTest, NarrowBandBesideAWideTransition) {
    GeneralDesign design;
    design.order = 89;
    design.bands = {{0.0225, 0.0364, 1.0, 1.0}, {0.1592, 0.5, 0.0, 1.0}};
    const Interpolated in = FirstInterpolant(design);
    const std::int32_t passPoints = in.grid.bandStart[1];
    std::vector<std::vector<double>> amplitudes;
    for (const RobustKernel kernel : SupportedKernels()) {
        std::vector<double> amplitude(static_cast<std::size_t>(passPoints));
        const RobustErrorInputs inputs{
            in.grid.end.data(),      in.grid.offset.data(), nullptr, nullptr,
            NodesOf(in.interpolant), amplitude.data()};
        ASSERT_EQ(kernel(inputs, 0, passPoints), passPoints);
        for (std::int32_t i = 0; i < passPoints; ++i) {
            const long double exact = Lagrange(in.interpolant, in.grid.end[i], in.grid.offset[i]);
            EXPECT_NEAR(amplitude[i], static_cast<double>(exact), 1e-12) << "point " << i;
        }
        amplitudes.push_back(amplitude);
    }
    for (const std::vector<double>& a : amplitudes) {
        EXPECT_EQ(a, amplitudes.front());
    }
}

// The weighted error over a grid whose reference points are nodes, seven points past a whole
// number of eight, so that every kernel ends with a partial step, with the nodes in the order of
// the reference and reversed (the kernels then find a node met without the ordered search): every
// kernel gives the scalar kernel's bits, and a node gives its own value exactly.
TEST(RobustInterpolantTest, NodesAndPartialStepsOnEveryKernel) {
    GeneralDesign design;
    design.order = 89;
    design.bands = {{0.0225, 0.0364, 1.0, 1.0}, {0.1592, 0.5, 0.0, 1.0}};
    const Interpolated in = FirstInterpolant(design);
    const std::int32_t begin = 3;
    const std::int32_t end = begin + 8 * ((in.grid.Size() - begin - 8) / 8) + 7;
    RobustInterpolant reversed = in.interpolant;
    for (std::vector<double>* v :
         {&reversed.nodeEnd, &reversed.nodeOffset, &reversed.baryWeight, &reversed.nodeValue}) {
        std::reverse(v->begin(), v->end());
    }
    for (const RobustInterpolant* p :
         {&in.interpolant, static_cast<const RobustInterpolant*>(&reversed)}) {
        const bool ordered = p == &in.interpolant;
        std::vector<std::vector<double>> errors;
        for (const RobustKernel kernel : SupportedKernels()) {
            std::vector<double> error(static_cast<std::size_t>(in.grid.Size()), 0.0);
            const RobustErrorInputs inputs{
                in.grid.end.data(),    in.grid.offset.data(), in.grid.desired.data(),
                in.grid.weight.data(), NodesOf(*p),           error.data()};
            ASSERT_EQ(kernel(inputs, begin, end), end);
            for (std::size_t j = 0; j < in.reference.size(); ++j) {
                const std::int32_t i = in.reference[j];
                if (i >= begin && i < end) {
                    EXPECT_EQ(error[i], (in.grid.desired[i] - in.interpolant.nodeValue[j]) *
                                            in.grid.weight[i])
                        << "node " << j << (ordered ? "" : ", reversed");
                }
            }
            EXPECT_EQ(error[begin - 1], 0.0);
            EXPECT_EQ(error[end], 0.0);
            errors.push_back(error);
        }
        for (const std::vector<double>& e : errors) {
            EXPECT_EQ(std::memcmp(e.data(), errors.front().data(), e.size() * sizeof(double)), 0)
                << (ordered ? "" : "reversed");
        }
    }
}

}  // namespace
}  // namespace zarni::design
