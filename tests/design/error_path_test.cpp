// Every error path, with and without threads, gives the bits of the scalar evaluation on one
// thread.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "design/dialog_exchange/error_kernel.h"
#include "design/numerics/error_path.h"
#include "design/threads/design_threads.h"
#include "design_examples.h"

namespace zarni::design {
namespace {

using testing::DesignExample;
using testing::DesignOutcome;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Order matters here: KernelsAgreeLaneByLane compares each result with the first one collected, so
// with the scalar path at the front the vector paths are held to the scalar bits.
constexpr ErrorPath kPaths[] = {ErrorPath::kScalar, ErrorPath::kSse2, ErrorPath::kAvx2,
                                ErrorPath::kAvx512};

// Compares representations, not values: +0 and -0 count as different, and two NaNs with equal bits
// count as the same, the reverse of == in both cases. The size check comes first so that memcmp
// cannot read past the shorter vector.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// The design tables and long designs on which the evaluation runs on several threads.
std::vector<DesignExample> Designs() {
    std::vector<DesignExample> designs = testing::DesignExamples();
    DesignSettings longLowPass = testing::DefaultSettings(48000);
    longLowPass.order = 1023;
    // Edges are fractions of the sample rate. The transition from 1000 to 1100 Hz is only about
    // 0.002 wide, and the two desired values set below make the lower band the pass band.
    longLowPass.edges[1] = 1000 / 48000.0;
    longLowPass.edges[2] = 1100 / 48000.0;
    longLowPass.desired[0] = 1;
    longLowPass.desired[1] = 0;
    designs.push_back({"low-pass 1023 taps", longLowPass});
    DesignSettings denseHilbert = testing::Example("Hilbert 63 taps");
    // A short filter on a very fine grid, the opposite shape of the design above: few nodes but
    // many points. With r = 63 / 2 = 31 the grid step is 0.5 / (31 * 2000), so a band over the
    // whole range 0 to 0.5 would hold about 62000 points.
    denseHilbert.gridDensity = 2000;
    designs.push_back({"Hilbert 63 taps at density 2000", denseHilbert});
    return designs;
}

class ErrorPathTest : public ::testing::Test {
  protected:
    // The forced path and the thread limit outlive the test that sets them. Resetting them here
    // also covers a test that ends early on a failed assertion, so later tests do not inherit
    // either setting.
    void TearDown() override {
        UnforceErrorPath();
        LimitDesignThreads(kDefaultDesignThreads);
    }
};

TEST_F(ErrorPathTest, DesignsKeepTheirBits) {
    const std::vector<DesignExample> designs = Designs();
    // The reference must be complete before the loop below starts, because that loop changes both
    // settings again.
    ForceErrorPath(ErrorPath::kScalar);
    LimitDesignThreads(1);
    std::vector<DesignOutcome> reference;
    for (const DesignExample& d : designs) {
        reference.push_back(testing::RunExample(d.settings));
    }
    for (const ErrorPath path : kPaths) {
        // Paths that cannot run here are skipped without a failure, so how much a passing run
        // covers depends on the machine.
        if (!ErrorPathSupported(path)) {
            continue;
        }
        // The scalar path on one thread is run a second time as well, which checks that the
        // reference itself is repeatable.
        for (const int threads : {1, kMaxDesignThreads}) {
            ForceErrorPath(path);
            LimitDesignThreads(threads);
            for (std::size_t i = 0; i < designs.size(); ++i) {
                const DesignOutcome outcome = testing::RunExample(designs[i].settings);
                const auto name = ::testing::Message()
                                  << designs[i].name << ", path " << static_cast<int>(path) << ", "
                                  << threads << " threads";
                EXPECT_EQ(outcome.calls, reference[i].calls) << name;
                EXPECT_TRUE(SameBits(outcome.taps, reference[i].taps)) << name;
            }
        }
    }
}

// Nodes at cosines 0.5 and -0.5 with weights 1 and 1: the denominator is exactly 0 midway, at 0.
struct KernelCase {
    std::vector<double> gridCos;
    std::vector<double> nodeCos = {0.5, -0.5, 0.9};
    // The third node has weight 0 and adds nothing to the sums, so the first two alone decide the
    // denominator: at cosine 0 it is 1 / (0 - 0.5) + 1 / (0 + 0.5) = -2 + 2 = 0.
    std::vector<double> baryWeight = {1.0, 1.0, 0.0};
    std::vector<double> nodeValue = {0.25, -2.0, 3.0};
};

TEST_F(ErrorPathTest, KernelsAgreeLaneByLane) {
    // Points on a node, within 1e-7 of one, just outside, between two near nodes, not a number,
    // and ordinary ones, in every lane position and with every tail length; the weighted error
    // and the amplitude in place.
    const std::vector<double> special = {0.5,  0.5 + 0.9e-7, 0.5 - 1.1e-7, -0.5, 0.9 - 0.5e-7,
                                         kNaN, 0.123,        -0.77,        0.9,  1.0};
    // Lengths up to 13 go past one full block of eight doubles, the widest vector here, and leave
    // remainders of one to five points after it.
    for (std::size_t length = 1; length <= 13; ++length) {
        // The rotation brings each special value to each position. At length 1 and shift 5, for
        // example, the NaN is the only point.
        for (std::size_t shift = 0; shift < special.size(); ++shift) {
            KernelCase k;
            // Unlike the default weights, these keep the denominator away from 0 at the special
            // points, so no kernel stops early. At cosine 1.0 it is 1 / 0.5 + 1.5 / 1.5 - 0.75 /
            // 0.1 = -4.5.
            k.baryWeight = {1.0, 1.5, -0.75};
            for (std::size_t i = 0; i < length; ++i) {
                k.gridCos.push_back(special[(i + shift) % special.size()]);
            }
            const std::vector<double> desired(length, 0.3);
            const std::vector<double> weight(length, 2.0);
            std::vector<std::vector<double>> errors;
            std::vector<std::vector<double>> amplitudes;
            for (const ErrorPath path : kPaths) {
                if (!ErrorPathSupported(path)) {
                    continue;
                }
                // A point that one path skips keeps -1.0 and so differs from a path that wrote it.
                std::vector<double> error(length, -1.0);
                const ErrorInputs in{
                    k.gridCos.data(),    desired.data(),     weight.data(), k.nodeCos.data(),
                    k.baryWeight.data(), k.nodeValue.data(), error.data(),  2};
                ForceErrorPath(path);
                const auto n = static_cast<std::int32_t>(length);
                // The kernel is fetched after the path is forced, since the selection follows it.
                // A return value equal to the end of the range means that no point stopped the
                // evaluation.
                EXPECT_EQ(SelectedErrorKernel()(in, 0, n), n);
                errors.push_back(error);
                // The amplitude itself, written over the cosines it is evaluated at.
                std::vector<double> amplitude = k.gridCos;
                // Without desired values and weights the kernel writes the plain amplitude. Input
                // and output are the same array, so a kernel has to load the cosines of a block
                // before it stores any result over them.
                const ErrorInputs inPlace{amplitude.data(),
                                          nullptr,
                                          nullptr,
                                          k.nodeCos.data(),
                                          k.baryWeight.data(),
                                          k.nodeValue.data(),
                                          amplitude.data(),
                                          2};
                EXPECT_EQ(SelectedErrorKernel()(inPlace, 0, n), n);
                amplitudes.push_back(amplitude);
            }
            for (const auto& e : errors) {
                // The NaN point is part of this comparison, so its result must have the same bits
                // on each path too.
                EXPECT_TRUE(SameBits(e, errors.front())) << length << " " << shift;
            }
            for (const auto& a : amplitudes) {
                EXPECT_TRUE(SameBits(a, amplitudes.front())) << length << " " << shift;
            }
        }
    }
}

TEST_F(ErrorPathTest, ZeroDenominatorStopsAtThatPoint) {
    // Nine points make one block of eight and a single leftover, so the zero is tried in each lane
    // and in the tail.
    for (std::size_t at = 0; at < 9; ++at) {
        KernelCase k;
        for (std::size_t i = 0; i < 9; ++i) {
            // The other cosines run from 0.10 to 0.18, clear of the nodes and of the cancelling
            // point.
            k.gridCos.push_back(i == at ? 0.0 : 0.1 + 0.01 * static_cast<double>(i));
        }
        const std::vector<double> desired(9, 0.3);
        const std::vector<double> weight(9, 2.0);
        for (const ErrorPath path : kPaths) {
            if (!ErrorPathSupported(path)) {
                continue;
            }
            // NaN marks the points not yet written; the finite inputs give no NaN of their own
            // before the stop.
            std::vector<double> error(9, kNaN);
            const ErrorInputs in{
                k.gridCos.data(),    desired.data(),     weight.data(), k.nodeCos.data(),
                k.baryWeight.data(), k.nodeValue.data(), error.data(),  2};
            ForceErrorPath(path);
            EXPECT_EQ(SelectedErrorKernel()(in, 0, 9), static_cast<std::int32_t>(at)) << at;
            for (std::size_t i = 0; i < 9; ++i) {
                // Points before the zero must hold their errors, while the zero itself and those
                // after it stay untouched. A kernel that stored a whole block before looking at
                // its denominators would fail here.
                EXPECT_EQ(std::isnan(error[i]), i >= at) << at << " " << i;
            }
        }
    }
}

}  // namespace
}  // namespace zarni::design
