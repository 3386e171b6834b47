#include "design/dialog_exchange/solve_interpolation.h"

#include <algorithm>
#include <cmath>

#include "design/dialog_exchange/weight_products.h"
#include "design/numerics/error_path.h"

namespace zarni::design {

namespace {

constexpr std::int32_t kNodesPerPass = 15;
constexpr double kSmallestProduct = 0.00001;
// Products formed side by side: independent chains, each in its own order. A chain skips its own
// node by a factor of exactly 1, which leaves every product unchanged.
constexpr std::int32_t kChains = 8;
// Nodes per block, the share of one thread and the step between reads of the stop request.
constexpr std::int32_t kBlockNodes = 64;
static_assert(kBlockNodes % kProductLanes == 0);

struct Weights {
    const double* nodeCos;
    double* baryWeight;
    std::int32_t r;
    std::int32_t stride;
    const std::atomic<bool>* stop;
    bool wide;  // the products on four lanes (WeightProductsAvx2)
    std::atomic<bool> stopped{false};
};

// The weight of a node from its product: a product below kSmallestProduct in magnitude counts
// as kSmallestProduct.
double WeightOf(double product) {
    if (std::fabs(product) < kSmallestProduct) {
        product = kSmallestProduct;
    }
    return 1.0 / product;
}

// baryWeight[j] for j = first ... first + count - 1, count <= kChains.
void WeightsOf(const Weights& w, std::int32_t first, std::int32_t count) {
    double x[kChains];
    double p[kChains];
    for (std::int32_t c = 0; c < kChains; ++c) {
        x[c] = w.nodeCos[first + (c < count ? c : 0)];
        p[c] = 1.0;
    }
    for (std::int32_t m = 0; m < w.stride; ++m) {
        for (std::int32_t k = m; k <= w.r; k += w.stride) {
            const double xk = w.nodeCos[k];
            for (std::int32_t c = 0; c < kChains; ++c) {
                const double factor = (x[c] - xk) * 2.0;
                p[c] = p[c] * (k != first + c ? factor : 1.0);
            }
        }
    }
    for (std::int32_t c = 0; c < count; ++c) {
        w.baryWeight[first + c] = WeightOf(p[c]);
    }
}

bool WeightsBlock(void* context, std::int32_t block) {
    auto& w = *static_cast<Weights*>(context);
    if (w.stop != nullptr && w.stop->load(std::memory_order_relaxed)) {
        w.stopped.store(true, std::memory_order_relaxed);
        return false;
    }
    const std::int32_t end = std::min(w.r + 1, (block + 1) * kBlockNodes);
    if (w.wide) {
        double products[kProductLanes];
        for (std::int32_t j = block * kBlockNodes; j < end; j += kProductLanes) {
            const std::int32_t count = std::min(kProductLanes, end - j);
            WeightProductsAvx2(w.nodeCos, w.r, w.stride, j, count, products);
            for (std::int32_t c = 0; c < count; ++c) {
                w.baryWeight[j + c] = WeightOf(products[c]);
            }
        }
        return true;
    }
    for (std::int32_t j = block * kBlockNodes; j < end; j += kChains) {
        WeightsOf(w, j, std::min(kChains, end - j));
    }
    return true;
}

}  // namespace

bool SolveInterpolation(Workspace& workspace, std::int32_t r, const std::atomic<bool>* stop,
                        DesignThreads* threads) {
    const std::int32_t* extremal = workspace.extremal.data();
    const double* gridCos = workspace.gridCos.data();
    const double* desired = workspace.gridDesired.data();
    const double* weight = workspace.gridWeight.data();
    double* nodeCos = workspace.nodeCos.data();
    double* baryWeight = workspace.baryWeight.data();
    double* nodeValue = workspace.nodeValue.data();

    for (std::int32_t j = 0; j <= r; ++j) {
        nodeCos[j] = gridCos[extremal[j]];
    }
    const ErrorPath path = SelectedErrorPath();
    Weights w{nodeCos, baryWeight,
              r,       (r - 1) / kNodesPerPass + 1,
              stop,    path == ErrorPath::kAvx2 || path == ErrorPath::kAvx512};
    RunBlocks(threads, r / kBlockNodes + 1, WeightsBlock, &w);
    if (w.stopped.load()) {
        return false;
    }
    double numerator = 0.0;
    double denominator = 0.0;
    double sign = 1.0;
    for (std::int32_t j = 0; j <= r; ++j) {
        numerator = numerator + baryWeight[j] * desired[extremal[j]];
        denominator = denominator + sign * baryWeight[j] / weight[extremal[j]];
        sign = -sign;
    }
    // Not guarded: a zero denominator gives an infinite or not-a-number deviation and the
    // design goes on.
    const double deviation = numerator / denominator;
    sign = 1.0;
    for (std::int32_t j = 0; j <= r; ++j) {
        nodeValue[j] = desired[extremal[j]] - sign * deviation / weight[extremal[j]];
        sign = -sign;
    }
    workspace.deviation = deviation;
    return true;
}

}  // namespace zarni::design
