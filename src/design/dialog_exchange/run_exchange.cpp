#include "design/dialog_exchange/run_exchange.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>

#include "design/derive_case.h"
#include "design/design_failure.h"
#include "design/dialog_exchange/adjust_grid.h"
#include "design/dialog_exchange/build_grid.h"
#include "design/dialog_exchange/error_is_level.h"
#include "design/dialog_exchange/error_kernel.h"
#include "design/dialog_exchange/evaluate_error.h"
#include "design/dialog_exchange/locate_extremals.h"
#include "design/dialog_exchange/sample_impulse_response.h"
#include "design/dialog_exchange/solve_interpolation.h"
#include "design/dialog_exchange/spread_extremals.h"
#include "design/dialog_exchange/tap_check.h"
#include "design/dialog_exchange/workspace.h"
#include "design/failure_texts.h"
#include "design/numerics/error_path.h"
#include "design/numerics/math_constants.h"
#include "design/numerics/sincos_lanes.h"
#include "design/numerics/tap_factor.h"
#include "design/outcome_text.h"
#include "design/show_iteration.h"
#include "design/stop_request.h"
#include "design/threads/design_threads.h"
#include "design/work_bound.h"

namespace zarni::design {

namespace {

// Samples per block of the threaded amplitude evaluation.
constexpr std::int32_t kSamplesPerBlock = 128;

struct Sampling {
    ErrorInputs inputs;
    ErrorKernel kernel;
    std::int32_t count;
    std::atomic<bool> zero{false};  // some sample met a zero denominator
};

bool SampleBlock(void* context, std::int32_t block) {
    auto& s = *static_cast<Sampling*>(context);
    const std::int32_t begin = block * kSamplesPerBlock;
    const std::int32_t end = std::min(s.count - begin, kSamplesPerBlock) + begin;
    if (s.kernel(s.inputs, begin, end) != end) {
        s.zero.store(true, std::memory_order_relaxed);
        return false;
    }
    return true;
}

// tapSample[t] = EvaluateAmplitude(t / N) for t = 0 ... N / 2, on the error path's kernel, the
// samples shared among `threads`; each is computed alone, so the bits do not depend on the share.
void SampleAmplitudes(Workspace& workspace, std::int32_t order, std::int32_t r,
                      DesignReporter& reporter, DesignThreads* threads) {
    const double length = order;
    double* sample = workspace.tapSample.data();
    const std::int32_t count = order / 2 + 1;
    for (std::int32_t t = 0; t < count; ++t) {
        sample[t] = kTwoPi * (t / length);
    }
    CosInPlace(sample, static_cast<std::size_t>(count));
    Sampling sampling{{sample, nullptr, nullptr, workspace.nodeCos.data(),
                       workspace.baryWeight.data(), workspace.nodeValue.data(), sample, r},
                      SelectedErrorKernel(),
                      count};
    RunBlocks(threads, (count - 1) / kSamplesPerBlock + 1, SampleBlock, &sampling);
    if (sampling.zero.load()) {
        // EvaluateAmplitude's "division by zero!", shown as "CA Error".
        reporter.ShowProgress("100%");
        throw DesignFailure(kAmplitudeText);
    }
}

// Settings that no dialog produces: a weight not above 0 or not finite, a desired value not finite.
bool BandValuesValid(const DesignSettings& run) {
    for (std::int32_t b = 0; b < run.bandCount && b < kMaxBands; ++b) {
        const double desired = run.desired[b];
        const double weight = run.weights[b];
        if (!std::isfinite(desired) || !std::isfinite(weight) || !(weight > 0.0)) {
            return false;
        }
    }
    return true;
}

// The largest |weight * desired| over the grid: the weighted error of the zero filter. No level
// deviation of a sound design exceeds it.
double ZeroFilterError(const Workspace& workspace, std::int32_t gridSize) {
    double largest = 0.0;
    for (std::int32_t i = 0; i < gridSize; ++i) {
        const double e = std::fabs(workspace.gridWeight[i] * workspace.gridDesired[i]);
        if (e > largest) {
            largest = e;
        }
    }
    return largest;
}

// The design's work is above kMaxIterationDivisions; handled like an exhausted resource.
class WorkAboveBound final : public std::exception {
  public:
    const char* what() const noexcept override { return "work above bound"; }
};

ExchangeResult Exchange(Workspace& workspace, std::span<double> impulseResponse,
                        DesignSettings& run, DesignReporter& reporter, std::int32_t maxIterations,
                        IterationWatch* watch) {
    const DesignCase design = DeriveCase(run);
    if (!BandValuesValid(run)) {
        throw DesignFailure(kInvalidEntryText);
    }
    const std::uint64_t divisions = IterationDivisions(design.gridSize, design.r);
    if (divisions > kMaxIterationDivisions) {
        throw WorkAboveBound();
    }
    workspace.Prepare(design.gridSize, design.r);
    // Joined when the design ends, however it ends.
    DesignThreads threads(ThreadsFor(divisions, kThreadedWork, kWorkPerThread));
    // Prepare keeps G within 32 bits.
    const auto gridSize = static_cast<std::int32_t>(design.gridSize);
    const std::int32_t r = design.r;
    const std::int32_t order = design.order;

    BuildGrid(workspace, design, run, reporter);
    SpreadExtremals(workspace, design);
    AdjustGrid(workspace, design);
    PrepareGridCosines(workspace, gridSize);
    const double zeroFilterError = ZeroFilterError(workspace, gridSize);

    std::int32_t k = 0;
    bool level = false;
    for (; k < maxIterations; ++k) {
        // A stop request inside a stage ends the loop with the extremal set found last.
        if (!SolveInterpolation(workspace, r, &stopRequested, &threads) ||
            !EvaluateError(workspace, r, gridSize, reporter, &stopRequested, &threads)) {
            break;
        }
        LocateExtremals(workspace, r, gridSize, reporter);
        if (ErrorIsLevel(workspace, r)) {
            level = true;
            break;
        }
        ShowIteration(reporter, k);
        if (watch != nullptr && watch->Abandon(k, std::fabs(workspace.deviation))) {
            ExchangeResult abandoned;
            abandoned.deviation = std::fabs(workspace.deviation);
            abandoned.iterations = k + 1;
            abandoned.abandoned = true;
            return abandoned;
        }
        if (stopRequested.load(std::memory_order_relaxed)) {
            break;
        }
    }
    SolveInterpolation(workspace, r, nullptr, &threads);
    reporter.ShowProgress("100%");

    SampleAmplitudes(workspace, order, r, reporter, &threads);
    for (std::int32_t t = 0; t <= order / 2; ++t) {
        workspace.tapSample[t] =
            workspace.tapSample[t] * TapFactor(t, order, design.symmetric, design.oddLength);
    }
    if (impulseResponse.size() < static_cast<std::size_t>(order)) {
        throw std::bad_alloc();
    }
    // The grid's error is free until the tap check writes it.
    SampleImpulseResponse(order, workspace.tapSample, design.symmetric, impulseResponse, &threads,
                          workspace.gridError);

    ExchangeResult result;
    result.designed = true;
    result.deviation = std::fabs(workspace.deviation);
    result.iterations = k;
    // A level deviation above the zero filter's error, or not finite, cannot be the optimum; nor
    // can taps that leave the level the interpolant reached.
    const bool broken =
        level &&
        (!(result.deviation <= zeroFilterError) ||
         !TapsKeepLevel(
             TapGridError(workspace, design, impulseResponse.first(static_cast<std::size_t>(order)),
                          &threads),
             result.deviation));
    if (k == maxIterations) {
        result.outcome = ExchangeOutcome::kIterationLimit;
    } else if (broken) {
        result.outcome = ExchangeOutcome::kBroken;
    } else {
        // Below the iteration limit the loop ends level or on a stop request.
        result.outcome = level ? ExchangeOutcome::kLevel : ExchangeOutcome::kStopped;
    }
    result.text = OutcomeText(result.outcome);
    reporter.ShowStatus(result.text);
    reporter.ShowActivity("Done!");
    return result;
}

}  // namespace

ExchangeResult RunExchange(std::span<double> impulseResponse, DesignSettings& run,
                           DesignReporter& reporter, std::int32_t maxIterations,
                           IterationWatch* watch) {
    stopRequested.store(false, std::memory_order_relaxed);
    try {
        return Exchange(DesignWorkspace(), impulseResponse, run, reporter,
                        std::clamp(maxIterations, std::int32_t{1}, kMaxIterations), watch);
    } catch (const DesignFailure& failure) {
        reporter.ReportFailure(failure.text());
        throw;
    } catch (...) {
        reporter.ReportFailure(kOtherFailureText);
        ExchangeResult result;
        result.text = kOtherFailureText;
        return result;
    }
}

}  // namespace zarni::design
