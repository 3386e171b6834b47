/*
 * Splits the points into blocks of 128, runs the selected kernel on them through the thread pool
 * and condenses the outcome into one status.
 */
#include "design/robust/error.h"

#include <algorithm>

namespace zarni::design {

namespace {

// Points between two reads of the stop request, and the share one thread takes at a time.
constexpr std::int32_t kBlockPoints = 128;

// Shared by every block; the two flags only go from false to true, so the order in which threads
// set them does not matter.
struct Evaluation {
    RobustErrorInputs inputs;
    RobustKernel kernel;
    std::int32_t count;
    const std::atomic<bool>* stop;
    std::atomic<bool> zeroDivisor{false};
    std::atomic<bool> stopped{false};
};

bool EvaluateBlock(void* context, std::int32_t block) {
    auto& ev = *static_cast<Evaluation*>(context);
    if (ev.stop != nullptr && ev.stop->load(std::memory_order_relaxed)) {
        ev.stopped.store(true, std::memory_order_relaxed);
        return false;
    }
    const std::int32_t begin = block * kBlockPoints;
    const std::int32_t end = std::min(ev.count - begin, kBlockPoints) + begin;
    // A kernel that ends before the block's end has met a zero divisor.
    if (ev.kernel(ev.inputs, begin, end) != end) {
        ev.zeroDivisor.store(true, std::memory_order_relaxed);
        return false;
    }
    return true;
}

}  // namespace

RobustEvaluation EvaluateRobust(const RobustErrorInputs& inputs, std::int32_t count,
                                const std::atomic<bool>* stop, DesignThreads* threads) {
    Evaluation ev{inputs, SelectedRobustKernel(), count, stop};
    // Rounds up: 300 points make 3 blocks, the last covering 256 to 299.
    RunBlocks(threads, (count - 1) / kBlockPoints + 1, EvaluateBlock, &ev);
    // A zero divisor outranks a stop when both occurred.
    if (ev.zeroDivisor.load()) {
        return RobustEvaluation::kZeroDivisor;
    }
    return ev.stopped.load() ? RobustEvaluation::kStopped : RobustEvaluation::kDone;
}

}  // namespace zarni::design
