/*
 * Checks the interpolation step and the two evaluations that read its result, mostly on node sets
 * small enough to work out by hand. The tests fill a Workspace directly instead of building a
 * grid: frequencies first, then PrepareGridCosines, then SolveInterpolation, which takes its nodes
 * from the extremal indices and leaves node cosines, weights, node values and the deviation in the
 * workspace. EvaluateAmplitude and EvaluateError then work from those fields. The tests of a zero
 * denominator skip the solve and write the nodes themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/design_failure.h"
#include "design/dialog_exchange/adjust_grid.h"
#include "design/dialog_exchange/evaluate_amplitude.h"
#include "design/dialog_exchange/evaluate_error.h"
#include "design/dialog_exchange/solve_interpolation.h"
#include "design/numerics/error_path.h"
#include "recording_reporter.h"

namespace zarni::design {
namespace {

using testing::RecordingReporter;

// Three nodes at f = 0, 0.25, 0.5 (cosines 1, 0, -1) for the desired values 1, 0, 1: the best
// constant is 0.5 with deviation 0.5, and the weights are 1/8, -1/4, 1/8.
Workspace ThreeNodes() {
    Workspace ws;
    // Three grid points and R = 2. There are R + 1 nodes, so here each grid point is a node.
    ws.Prepare(3, 2);
    ws.gridFreq = {0.0, 0.25, 0.5};
    ws.gridDesired = {1.0, 0.0, 1.0};
    ws.gridWeight = {1.0, 1.0, 1.0};
    ws.extremal = {0, 1, 2};
    PrepareGridCosines(ws, 3);
    return ws;
}

TEST(SolveInterpolationTest, ThreeNodes) {
    Workspace ws = ThreeNodes();
    SolveInterpolation(ws, 2);
    EXPECT_EQ(ws.nodeCos[0], 1.0);
    // The cosine of a quarter turn comes out near 6e-17 in double, not 0, hence the tolerance; the
    // two end nodes are exact.
    EXPECT_NEAR(ws.nodeCos[1], 0.0, 1e-16);
    EXPECT_EQ(ws.nodeCos[2], -1.0);
    // Each weight is 1 over the product of the doubled cosine differences: 1 / (2 * 4) for the
    // first node, 1 / (-2 * 2) for the middle one.
    EXPECT_DOUBLE_EQ(ws.baryWeight[0], 0.125);
    EXPECT_DOUBLE_EQ(ws.baryWeight[1], -0.25);
    EXPECT_DOUBLE_EQ(ws.baryWeight[2], 0.125);
    // The deviation is the weighted sum of the desired values over the alternating sum of the
    // weights: (1/8 + 0 + 1/8) / (1/8 + 1/4 + 1/8) = 0.5. Moving the desired values 1, 0, 1 by it
    // in alternating directions gives 0.5 at all three nodes.
    EXPECT_DOUBLE_EQ(ws.deviation, 0.5);
    for (double v : ws.nodeValue) {
        EXPECT_DOUBLE_EQ(v, 0.5);
    }
    RecordingReporter reporter;
    EXPECT_DOUBLE_EQ(EvaluateAmplitude(ws, 0.1, 2, reporter), 0.5);
    // This frequency falls on a node, so the stored value comes back unchanged and exact equality
    // holds.
    EXPECT_EQ(EvaluateAmplitude(ws, 0.25, 2, reporter), ws.nodeValue[1]);
}

// R = 16 takes the factors of each weight in two passes (even nodes, then odd ones), R = 70 in
// five, over more nodes than one block of threads or lanes takes; every error path alike.
TEST(SolveInterpolationTest, ProductsTakenInInterleavedPasses) {
    for (const ErrorPath path : {ErrorPath::kScalar, ErrorPath::kAvx2}) {
        if (!ErrorPathSupported(path)) {
            continue;
        }
        ForceErrorPath(path);
        for (const std::int32_t r : {16, 70}) {
            // The number of passes: 15 / 15 + 1 = 2 for R = 16, and 69 / 15 + 1 = 5 for R = 70 in
            // integer division.
            const std::int32_t stride = (r - 1) / 15 + 1;
            Workspace ws;
            ws.Prepare(r + 1, r);
            for (int j = 0; j <= r; ++j) {
                // The small offsets make the spacing uneven but keep the nodes distinct, which
                // helps the two orders of multiplication to round apart.
                ws.gridFreq[j] = 0.5 * j / r + 0.001 * (j % 3);
                ws.gridDesired[j] = j % 2;
                ws.gridWeight[j] = 1.0 + j;
                ws.extremal[j] = j;
            }
            PrepareGridCosines(ws, r + 1);
            SolveInterpolation(ws, r);
            int unlikePlainOrder = 0;  // weights whose plain-order product rounds differently
            for (int j = 0; j <= r; ++j) {
                double p = 1.0;
                for (int first = 0; first < stride; ++first) {
                    for (int k = first; k <= r; k += stride) {
                        if (k != j) {
                            p = p * ((ws.nodeCos[j] - ws.nodeCos[k]) * 2.0);
                        }
                    }
                }
                // Exact equality is intended: rounding makes the product depend on the order of
                // its factors, so the loops above must take them in the order of the solver.
                EXPECT_EQ(ws.baryWeight[j], 1.0 / p)
                    << "R " << r << " node " << j << " path " << static_cast<int>(path);
                double plain = 1.0;
                for (int k = 0; k <= r; ++k) {
                    if (k != j) {
                        plain = plain * ((ws.nodeCos[j] - ws.nodeCos[k]) * 2.0);
                    }
                }
                unlikePlainOrder += 1.0 / plain != ws.baryWeight[j];
            }
            // Guards the test itself: if both orders rounded alike for every weight, the
            // comparison above could not show which one was used.
            EXPECT_GT(unlikePlainOrder, 0) << "these nodes do not tell the two orders apart";
        }
        // These tests have no fixture to reset the path, so it is released here before other tests
        // run.
        UnforceErrorPath();
    }
}

TEST(SolveInterpolationTest, SmallProductsAreReplacedByAPositiveFloor) {
    // Equal cosines give a product of 0; nearly equal ones a tiny product of either sign. All
    // become +0.00001.
    for (const double offset : {0.0, 1e-7}) {
        Workspace ws;
        ws.Prepare(3, 2);
        // With offset 1e-7 the first two cosines differ by about 3.7e-7, giving products near
        // +1.7e-6 and -1.7e-6, both smaller in size than 0.00001. The third node has a product
        // near 5 and keeps its own weight of about 0.2.
        ws.gridFreq = {0.1, 0.1 + offset, 0.3};
        ws.gridDesired = {1.0, 1.0, 0.0};
        ws.gridWeight = {1.0, 1.0, 1.0};
        ws.extremal = {0, 1, 2};
        PrepareGridCosines(ws, 3);
        SolveInterpolation(ws, 2);
        EXPECT_EQ(ws.baryWeight[0], 1 / 0.00001) << offset;
        EXPECT_EQ(ws.baryWeight[1], 1 / 0.00001) << offset;
        EXPECT_LT(ws.baryWeight[2], 1.0) << offset;
    }
}

TEST(EvaluateAmplitudeTest, FirstNodeWithinTheCoincidenceWins) {
    const double nodeCos[] = {0.3, 0.3 + 5e-8, -0.2};
    const double baryWeight[] = {1.0, 1.0, 1.0};
    const double nodeValue[] = {1.0, 2.0, 3.0};
    double value = 0.0;
    // The cosine equals the second node exactly, but the first is only 5e-8 away, within the 1e-7
    // limit, and is met first, so its value 1.0 is returned.
    ASSERT_TRUE(AmplitudeAtCosine(nodeCos, baryWeight, nodeValue, 2, 0.3 + 5e-8, value));
    EXPECT_EQ(value, 1.0);
    ASSERT_TRUE(AmplitudeAtCosine(nodeCos, baryWeight, nodeValue, 2, -0.2 + 2e-7, value));
    EXPECT_NE(value, 3.0);  // 2e-7 away is no longer the node
}

// Nodes at cosines 0.5 and 1.5 with equal weights: at f = 0 (cosine 1) the two terms cancel and
// the denominator is exactly 0.
Workspace CancellingNodes() {
    Workspace ws;
    ws.Prepare(1, 1);
    // 1.5 is no real cosine, but 0.5, 1 and 1.5 are exact in binary, so 1 / 0.5 + 1 / -0.5 cancels
    // to exactly 0 without a rounding residue.
    ws.nodeCos = {0.5, 1.5};
    ws.baryWeight = {1.0, 1.0};
    ws.nodeValue = {1.0, 2.0};
    ws.gridCos = {1.0};
    ws.gridDesired = {0.0};
    ws.gridWeight = {1.0};
    return ws;
}

TEST(EvaluateAmplitudeTest, ZeroDenominatorFailsAsCaError) {
    Workspace ws = CancellingNodes();
    RecordingReporter reporter;
    try {
        EvaluateAmplitude(ws, 0.0, 1, reporter);
        // Reached only if nothing was thrown; without it a missing failure would go unnoticed
        // until the check of the reports.
        ADD_FAILURE();
    } catch (const DesignFailure& failure) {
        EXPECT_EQ(std::string(failure.text()), "CA Error");
    }
    EXPECT_EQ(reporter.calls, std::vector<std::string>{"progress:100%"});
}

TEST(EvaluateErrorTest, ZeroDenominatorFailsAsCeErrorAfterTwoReports) {
    Workspace ws = CancellingNodes();
    RecordingReporter reporter;
    try {
        EvaluateError(ws, 1, 1, reporter);
        ADD_FAILURE();
    } catch (const DesignFailure& failure) {
        EXPECT_EQ(std::string(failure.text()), "CE Error");
    }
    EXPECT_EQ(reporter.calls, (std::vector<std::string>{"progress:100%", "progress:100%"}));
}

TEST(EvaluateErrorTest, WeightedErrorOfTheReshapedGrid) {
    Workspace ws = ThreeNodes();
    SolveInterpolation(ws, 2);
    // The weights change after the solve, so the node values stay at 0.5 and only the scaling of
    // the error differs. The errors keep their sign: 1.0, -1.5 and 2.0.
    ws.gridWeight = {2.0, 3.0, 4.0};
    ws.gridCos = {1.0, 0.0, -1.0};
    RecordingReporter reporter;
    EvaluateError(ws, 2, 3, reporter);
    EXPECT_DOUBLE_EQ(ws.gridError[0], (1.0 - 0.5) * 2.0);
    EXPECT_DOUBLE_EQ(ws.gridError[1], (0.0 - 0.5) * 3.0);
    EXPECT_DOUBLE_EQ(ws.gridError[2], (1.0 - 0.5) * 4.0);
    EXPECT_TRUE(reporter.calls.empty());
}

}  // namespace
}  // namespace zarni::design
