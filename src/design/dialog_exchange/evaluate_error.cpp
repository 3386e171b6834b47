/*
 * Computes the weighted error over the grid by cutting it into blocks that RunBlocks hands to the
 * selected kernel. The blocks share one Evaluation, whose atomics record a stop request or the
 * lowest zero denominator seen. The caller reads them after RunBlocks and throws or returns
 * accordingly.
 */
#include "design/dialog_exchange/evaluate_error.h"

#include <algorithm>

#include "design/design_failure.h"
#include "design/dialog_exchange/error_kernel.h"
#include "design/failure_texts.h"
#include "design/numerics/error_path.h"

namespace zarni::design {

namespace {

// Points between two reads of the stop request, and the share one thread takes at a time.
constexpr std::int32_t kBlockPoints = 128;

struct Evaluation {
    ErrorInputs inputs;
    ErrorKernel kernel;
    std::int32_t gridSize;
    const std::atomic<bool>* stop;
    std::atomic<std::int32_t> firstZero;  // lowest point with a zero denominator, else gridSize
    std::atomic<bool> stopped{false};
};

bool EvaluateBlock(void* context, std::int32_t block) {
    auto& ev = *static_cast<Evaluation*>(context);
    if (ev.stop != nullptr && ev.stop->load(std::memory_order_relaxed)) {
        ev.stopped.store(true, std::memory_order_relaxed);
        return false;
    }
    const std::int32_t begin = block * kBlockPoints;
    // Taking the minimum before adding begin keeps the sum within gridSize, so it cannot overflow:
    // with 300 points, block 2 covers 256 to 299.
    const std::int32_t end = std::min(ev.gridSize - begin, kBlockPoints) + begin;
    const std::int32_t zero = ev.kernel(ev.inputs, begin, end);
    if (zero == end) {
        return true;
    }
    // A failed exchange reloads seen, so the loop ends once this index or a lower one is stored,
    // whichever thread wrote it.
    std::int32_t seen = ev.firstZero.load(std::memory_order_relaxed);
    while (zero < seen && !ev.firstZero.compare_exchange_weak(seen, zero)) {
    }
    return false;
}

}  // namespace

bool EvaluateError(Workspace& workspace, std::int32_t r, std::int32_t gridSize,
                   DesignReporter& reporter, const std::atomic<bool>* stop,
                   DesignThreads* threads) {
    Evaluation ev{
        {workspace.gridCos.data(), workspace.gridDesired.data(), workspace.gridWeight.data(),
         workspace.nodeCos.data(), workspace.baryWeight.data(), workspace.nodeValue.data(),
         workspace.gridError.data(), r},
        SelectedErrorKernel(),
        gridSize,
        stop,
        {gridSize}};
    const std::int32_t blocks = (gridSize - 1) / kBlockPoints + 1;
    RunBlocks(threads, blocks, EvaluateBlock, &ev);
    // Tested before stopped, so a zero denominator throws even when a stop was also seen.
    if (ev.firstZero.load() != gridSize) {
        reporter.ShowProgress("100%");  // the amplitude evaluation's own "CA Error"
        reporter.ShowProgress("100%");
        throw DesignFailure(kErrorEvaluationText);
    }
    return !ev.stopped.load();
}

}  // namespace zarni::design
