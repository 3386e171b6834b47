#include "design/robust/exchange.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "design/band_values.h"
#include "design/failure_texts.h"
#include "design/numerics/tap_factor.h"
#include "design/outcome_text.h"
#include "design/robust/certificate.h"
#include "design/robust/chebyshev.h"
#include "design/robust/continuum_peaks.h"
#include "design/robust/convergence.h"
#include "design/robust/error.h"
#include "design/robust/extrema.h"
#include "design/robust/grid.h"
#include "design/robust/reference.h"
#include "design/robust/refinement.h"
#include "design/robust/sampling.h"
#include "design/robust/taps.h"
#include "design/robust/validity.h"
#include "design/robust/weights.h"
#include "design/robust/work_bound.h"
#include "design/show_iteration.h"
#include "design/stop_request.h"
#include "design/threads/design_threads.h"
#include "design/work_bound.h"

namespace zarni::design {

namespace {

// Above this many approximating functions the first reference is that of a design of half the
// length, scaled: its ripples are where the longer design's lie, two to one, and the longer design
// then levels in a few iterations instead of tens. A reference spread over the bands of a design
// with a small deviation (401 taps, a transition of 1000 Hz at 44100 Hz: 7e-8) starts with a
// deviation below round-off, whose error alternates no more; the shorter design's deviation is
// far larger. So does a spread reference between a wide transition and a narrow band (124 taps,
// a stop band from 0.198 to 0.209 between transitions of 0.04 and 0.1: 1e-59, level after 64
// iterations against 8 from the shorter design). Below this count the spread reference levels
// as fast.
constexpr std::int32_t kScaledReferenceFunctions = 16;
// The shorter design's own first reference is scaled only above this many functions: a spread
// one serves it as well, and a shorter design of its own moves the ripple counts it hands on
// (the 255-tap Hilbert transformer then needs 19 iterations instead of 10).
constexpr std::int32_t kNestedScaledReferenceFunctions = 64;

// Refinements of the band ends at most: each makes their grid four times finer.
constexpr std::int32_t kEdgeRefinements = 2;

// Grid steps between two points of the coarse grid on which scaled references are compared.
constexpr std::int32_t kCoarseStride = 4;

// Bytes per grid point (frequency, the two parts of its cosine, desired value, weight, error, the
// band of each point while the grid is built, the search's four arrays), per node (reference, the
// two parts of its cosine, weight, value, exponent, the three arrays of amplitude samples) and per
// tap (the table of sines or cosines of the taps' transform).
constexpr std::uint64_t kBytesPerPoint = 6 * 8 + 4 + 4 * 4;
constexpr std::uint64_t kBytesPerNode = 4 + 4 * 8 + 4 + 3 * 8;
constexpr std::uint64_t kBytesPerTap = 2 * 8;

// A failure with one of the engine's texts.
struct Failure {
    const char* text;
};

// Memory or work above its bound: shown as an exhausted resource.
struct AboveBound {};

// The order of the shorter design whose reference seeds this one: R / 2 functions, same case.
std::int32_t HalfOrder(const RobustCase& c) {
    const std::int32_t half = c.r / 2;
    if (c.symmetric) {
        return c.oddLength ? 2 * half - 1 : 2 * half;
    }
    return c.oddLength ? 2 * half + 1 : 2 * half;
}

// The work of one design: its grid and node storage within kMaxRobustWorkspaceBytes, its
// divisions per iteration within kMaxRobustIterationDivisions.
std::uint64_t CheckedDivisions(const RobustCase& c, std::int32_t order) {
    const auto points = static_cast<std::uint64_t>(c.points);
    const auto nodes = static_cast<std::uint64_t>(c.r) + 1;
    const std::uint64_t bytes = points * kBytesPerPoint + nodes * kBytesPerNode +
                                static_cast<std::uint64_t>(order) * kBytesPerTap;
    if (c.points >= (std::int64_t{1} << 31) || bytes > kMaxRobustWorkspaceBytes) {
        throw AboveBound();
    }
    const std::uint64_t divisions = IterationDivisions(c.points, c.r);
    if (divisions > kMaxRobustIterationDivisions) {
        throw AboveBound();
    }
    return divisions;
}

// The largest |W D| over the grid: the weighted error of the zero filter.
double ZeroFilterError(const RobustGrid& grid) {
    double largest = 0.0;
    for (std::size_t i = 0; i < grid.freq.size(); ++i) {
        largest = std::max(largest, std::fabs(grid.weight[i] * grid.desired[i]));
    }
    return largest;
}

// One design's exchange on its own grid.
struct Exchange {
    RobustGrid grid;
    std::vector<std::int32_t> reference;
    RobustInterpolant interpolant;
    std::vector<double> error;
    RobustSearchScratch scratch;
};

struct LoopEnd {
    std::int32_t iterations = 0;
    bool level = false;
    bool stopped = false;
    const char* failure = nullptr;  // the failure text that ended the loop, if one did
};

RobustErrorInputs ErrorInputsOf(Exchange& x) {
    return {x.grid.end.data(),    x.grid.offset.data(),   x.grid.desired.data(),
            x.grid.weight.data(), NodesOf(x.interpolant), x.error.data()};
}

// Whether the interpolant meets the desired values on the whole grid to round-off, so that no
// error is left to alternate: a design such as one constant band.
bool FitsExactly(const Exchange& x) {
    double largest = 0.0;
    for (const double e : x.error) {
        largest = std::max(largest, std::fabs(e));
    }
    return largest <= kExactFit * ZeroFilterError(x.grid);
}

// The exchange loop. reporter null: a shorter design, which shows nothing and stops once its error
// is flat to kShorterFlatness. A failure ends it with its text, the reference as it was.
LoopEnd Iterate(Exchange& x, std::int32_t firstIteration, std::int32_t maxIterations,
                DesignReporter* reporter, DesignThreads& threads, double level = kRobustLevel) {
    LoopEnd end;
    double lastDeviation = 0.0;
    std::int32_t k = firstIteration;
    for (; k < maxIterations; ++k) {
        if (!SolveRobustInterpolation(x.grid, x.reference, x.interpolant, &stopRequested,
                                      &threads)) {
            end.stopped = true;
            break;
        }
        const RobustEvaluation evaluation =
            EvaluateRobust(ErrorInputsOf(x), x.grid.Size(), &stopRequested, &threads);
        if (evaluation == RobustEvaluation::kZeroDivisor) {
            end.failure = kErrorEvaluationText;
            break;
        }
        if (evaluation == RobustEvaluation::kStopped) {
            end.stopped = true;
            break;
        }
        // An error of round-off alone has no ripples to exchange; its sign changes are noise.
        if (FitsExactly(x)) {
            end.level = true;
            end.iterations = k;
            return end;
        }
        switch (FindRobustReference(x.grid, x.error, x.reference, x.scratch)) {
            case RobustSearch::kFound:
                break;
            case RobustSearch::kTooFew:
                if (CompleteRobustReference(x.grid, x.error, x.reference, x.scratch) !=
                    RobustSearch::kFound) {
                    end.failure = kExtremalSearchText;
                    end.iterations = k;
                    return end;
                }
                break;
            case RobustSearch::kNotANumber:
                end.failure = kErrorEvaluationText;
                end.iterations = k;
                return end;
        }
        double smallest = std::fabs(x.error[x.reference[0]]);
        double largest = smallest;
        for (const std::int32_t i : x.reference) {
            smallest = std::min(smallest, std::fabs(x.error[i]));
            largest = std::max(largest, std::fabs(x.error[i]));
        }
        const double flatness = (largest - smallest) / largest;
        const double deviation = std::fabs(x.interpolant.deviation);
        if (flatness < level || (reporter == nullptr && flatness < kShorterFlatness) ||
            (flatness < kRobustFlatness && deviation <= lastDeviation)) {
            end.level = true;
            break;
        }
        lastDeviation = deviation;
        if (reporter != nullptr) {
            ShowIteration(*reporter, k);
        }
        if (stopRequested.load(std::memory_order_relaxed)) {
            end.stopped = true;
            break;
        }
    }
    end.iterations = k;
    return end;
}

void Prepare(Exchange& x, const GeneralDesign& design, const RobustCase& c,
             DesignThreads& threads) {
    BuildRobustGrid(design, c, x.grid, &threads);
    x.reference.assign(static_cast<std::size_t>(c.r) + 1, 0);
    x.error.assign(x.grid.freq.size(), 0.0);
    x.scratch.Reserve(x.grid.freq.size());
}

// The reference of a shorter design: its frequencies, its members per band, and the members per
// band of the reference that seeded it (empty when it was spread over the bands).
struct ShorterReference {
    std::vector<double> freq;
    std::vector<std::int64_t> counts;
    std::vector<std::int64_t> seedCounts;
};

std::vector<std::int64_t> CountsPerBand(const RobustGrid& grid,
                                        std::span<const std::int32_t> reference) {
    std::vector<std::int64_t> counts(grid.bandStart.size() - 1, 0);
    std::size_t b = 0;
    for (const std::int32_t i : reference) {
        while (i >= grid.bandStart[b + 1]) {
            ++b;
        }
        ++counts[b];
    }
    return counts;
}

// The reference of the design of half the length (itself seeded the same way when long enough),
// run until its error is flat; empty when it fails.
ShorterReference HalfReference(const GeneralDesign& design, const RobustCase& c,
                               DesignThreads& threads);

// The grid points of every kCoarseStride-th step and each band's last, as a grid of their own,
// with the index of each in the full grid.
struct CoarseGrid {
    RobustGrid grid;
    std::vector<std::int32_t> full;
};

CoarseGrid CoarseGridOf(const RobustGrid& grid) {
    CoarseGrid coarse;
    const std::size_t bands = grid.bandStart.size() - 1;
    coarse.grid.bandStart.assign(bands + 1, 0);
    for (std::size_t b = 0; b < bands; ++b) {
        coarse.grid.bandStart[b] = static_cast<std::int32_t>(coarse.full.size());
        const std::int32_t first = grid.bandStart[b];
        const std::int32_t last = grid.bandStart[b + 1] - 1;
        for (std::int32_t i = first; i <= last;
             i = i == last ? last + 1 : std::min(i + kCoarseStride, last)) {
            coarse.full.push_back(i);
            coarse.grid.freq.push_back(grid.freq[i]);
            coarse.grid.end.push_back(grid.end[i]);
            coarse.grid.offset.push_back(grid.offset[i]);
            coarse.grid.desired.push_back(grid.desired[i]);
            coarse.grid.weight.push_back(grid.weight[i]);
        }
    }
    coarse.grid.bandStart[bands] = static_cast<std::int32_t>(coarse.full.size());
    return coarse;
}

// |delta| after one exchange on the coarse grid from `reference`: the larger, the nearer the
// reference is to the optimum. 0 when the step cannot be made or a stop came.
double CoarseStepDeviation(Exchange& x, const CoarseGrid& coarse,
                           std::span<const std::int32_t> reference, DesignThreads& threads) {
    if (!SolveRobustInterpolation(x.grid, reference, x.interpolant, &stopRequested, &threads)) {
        return 0.0;
    }
    std::vector<double> error(coarse.full.size());
    RobustErrorInputs in = ErrorInputsOf(x);
    in.gridEnd = coarse.grid.end.data();
    in.gridOffset = coarse.grid.offset.data();
    in.desired = coarse.grid.desired.data();
    in.weight = coarse.grid.weight.data();
    in.error = error.data();
    if (EvaluateRobust(in, static_cast<std::int32_t>(error.size()), &stopRequested, &threads) !=
        RobustEvaluation::kDone) {
        return 0.0;
    }
    std::vector<std::int32_t> next(reference.size());
    RobustSearchScratch scratch;
    if (FindRobustReference(coarse.grid, error, next, scratch) != RobustSearch::kFound) {
        return 0.0;
    }
    for (std::int32_t& i : next) {
        i = coarse.full[static_cast<std::size_t>(i)];
    }
    if (!SolveRobustInterpolation(x.grid, next, x.interpolant, &stopRequested, &threads)) {
        return 0.0;
    }
    const double deviation = std::fabs(x.interpolant.deviation);
    return deviation == deviation ? deviation : 0.0;
}

// The scaled reference: of the predicted members per band and the counts with one member moved
// between two neighbouring bands, the one whose deviation after one exchange on a coarse grid is
// the largest (the deviation of a reference never exceeds the optimum's, and grows towards it). A
// count one off makes the exchange carry a ripple across a band, about one ripple per iteration;
// the coarse step costs a fraction of one iteration per candidate. False when no counts fit the
// grid.
bool ChooseScaledReference(Exchange& x, const ShorterReference& half, DesignThreads& threads) {
    ScaledSeed seed;
    if (!PredictScaledCounts(x.grid, half.freq, half.counts, half.seedCounts,
                             static_cast<std::int64_t>(x.reference.size()), seed)) {
        return false;
    }
    std::vector<std::vector<std::int64_t>> candidates{seed.counts};
    const std::size_t bands = seed.counts.size();
    for (std::size_t b = 0; b + 1 < bands; ++b) {
        for (const auto& [from, to] : {std::pair{b, b + 1}, std::pair{b + 1, b}}) {
            const std::int64_t points = x.grid.bandStart[to + 1] - x.grid.bandStart[to];
            if (seed.counts[from] > 2 && seed.counts[to] < points && !seed.inBand[to].empty()) {
                std::vector<std::int64_t> moved = seed.counts;
                --moved[from];
                ++moved[to];
                candidates.push_back(moved);
            }
        }
    }
    std::size_t best = 0;
    if (candidates.size() > 1) {
        std::vector<std::int32_t> trial(x.reference.size());
        double largest = 0.0;
        const CoarseGrid coarse = CoarseGridOf(x.grid);
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            ResampleReference(x.grid, seed, candidates[k], trial);
            const double deviation = CoarseStepDeviation(x, coarse, trial, threads);
            if (deviation > largest) {
                largest = deviation;
                best = k;
            }
        }
    }
    ResampleReference(x.grid, seed, candidates[best], x.reference);
    return true;
}

// Fills the first reference; returns the members per band of the shorter design's reference it
// scaled, or nothing when it spread the reference over the bands.
std::vector<std::int64_t> SeedReference(Exchange& x, const GeneralDesign& design,
                                        const RobustCase& c, DesignThreads& threads,
                                        std::int32_t scaledAbove) {
    if (c.r > scaledAbove) {
        const ShorterReference half = HalfReference(design, c, threads);
        if (!half.freq.empty()) {
            Prepare(x, design, c, threads);
            if (ChooseScaledReference(x, half, threads)) {
                return half.counts;
            }
        }
    }
    Prepare(x, design, c, threads);
    if (!SpreadOverBands(x.grid, x.reference)) {
        throw Failure{kExtremalSearchText};
    }
    return {};
}

ShorterReference HalfReference(const GeneralDesign& design, const RobustCase& c,
                               DesignThreads& threads) {
    GeneralDesign half = design;
    half.order = HalfOrder(c);
    const RobustCase hc = RobustCaseOf(half);
    ShorterReference shorter;
    try {
        Exchange x;
        shorter.seedCounts = SeedReference(x, half, hc, threads, kNestedScaledReferenceFunctions);
        if (Iterate(x, 0, design.maxIterations, nullptr, threads).failure != nullptr) {
            return ShorterReference{};
        }
        shorter.freq.reserve(x.reference.size());
        for (const std::int32_t i : x.reference) {
            shorter.freq.push_back(x.grid.freq[i]);
        }
        shorter.counts = CountsPerBand(x.grid, x.reference);
    } catch (const Failure&) {
        shorter = ShorterReference{};
    }
    return shorter;
}

// The true optimum of a level design: while the largest error of its interpolant on the continuum
// (RefineRobustPeaks) exceeds |delta| by more than kContinuumTolerance, the true peaks join the
// grid and the exchange levels again to kContinuumLevel. The iterations of the refinement come on
// top of maxIterations; a round that does not level leaves the design as the round before.
LoopEnd RefineOnContinuum(Exchange& x, const GeneralDesign& design, const RobustCase& c,
                          LoopEnd end, DesignReporter& reporter, DesignThreads& threads) {
    double lastExcess = HUGE_VAL;
    for (std::int32_t round = 0; round < kContinuumRounds; ++round) {
        SolveRobustInterpolation(x.grid, x.reference, x.interpolant, nullptr, &threads);
        if (EvaluateRobust(ErrorInputsOf(x), x.grid.Size(), nullptr, &threads) !=
                RobustEvaluation::kDone ||
            FitsExactly(x)) {
            break;
        }
        const RobustPeaks peaks =
            RefineRobustPeaks(design, c, x.interpolant, x.grid, x.error, &threads);
        const double deviation = std::fabs(x.interpolant.deviation);
        const double excess = peaks.largest / deviation - 1.0;
        // Past the tolerance, or at the floor of round-off, where rounds no longer gain.
        if (!(excess > kContinuumTolerance) || !(excess < kContinuumGain * lastExcess)) {
            break;
        }
        lastExcess = excess;
        // The peaks that lie between grid points, each once.
        std::vector<double> freq;
        std::vector<std::int32_t> band;
        std::size_t i = 0;
        for (std::size_t p = 0; p < peaks.freq.size(); ++p) {
            while (i < x.grid.freq.size() && x.grid.freq[i] < peaks.freq[p]) {
                ++i;
            }
            const bool onGrid = i < x.grid.freq.size() && x.grid.freq[i] == peaks.freq[p];
            if (!onGrid && (freq.empty() || freq.back() < peaks.freq[p])) {
                freq.push_back(peaks.freq[p]);
                band.push_back(peaks.band[p]);
            }
        }
        if (freq.empty()) {
            break;
        }
        const RobustGrid before = x.grid;
        const std::vector<std::int32_t> reference = x.reference;
        InsertRobustPoints(design, c, freq, band, x.grid, x.reference);
        x.error.assign(x.grid.freq.size(), 0.0);
        x.scratch.Reserve(x.grid.freq.size());
        const LoopEnd refined = Iterate(x, end.iterations, end.iterations + design.maxIterations,
                                        &reporter, threads, kContinuumLevel);
        if (refined.failure != nullptr || !refined.level) {
            x.grid = before;
            x.reference = reference;
            x.error.assign(x.grid.freq.size(), 0.0);
            end.stopped = refined.stopped;
            break;
        }
        end = refined;
    }
    return end;
}

// The value of the middle tap when one tap meets every band exactly: every desired value 0 (all
// taps 0), or one constant for odd symmetric taps of constant bands. The exchange would only chase
// the ripples of its round-off there.
std::optional<double> OneTapValue(const GeneralDesign& design) {
    const double value = design.bands.front().desired;
    for (std::size_t b = 0; b < design.bands.size(); ++b) {
        if (design.bands[b].desired != value || BandVaries(design, b)) {
            return std::nullopt;
        }
    }
    if (value == 0.0) {
        return 0.0;
    }
    const bool constant =
        design.symmetric && design.order % 2 != 0 && design.form == BandForm::kConstant;
    return constant ? std::optional<double>(value) : std::nullopt;
}

ExchangeResult Design(std::span<double> taps, const GeneralDesign& design,
                      DesignReporter& reporter) {
    ExchangeResult result;
    result.path = DesignMethod::kRobust;
    if (!RobustDesignValid(design) || taps.size() < static_cast<std::size_t>(design.order)) {
        throw Failure{kInvalidEntryText};
    }
    if (!WeightedProductsInRange(design)) {
        throw Failure{kProductRangeText};
    }
    if (const std::optional<double> value = OneTapValue(design)) {
        std::fill(taps.begin(), taps.begin() + design.order, 0.0);
        taps[static_cast<std::size_t>(design.order / 2)] = *value;
        result.designed = true;
        result.outcome = ExchangeOutcome::kLevel;
        result.text = kLevelText;
        return result;
    }
    const RobustCase c = RobustCaseOf(design);
    const std::uint64_t divisions = CheckedDivisions(c, design.order);
    DesignThreads threads(ThreadsFor(divisions, kThreadedWork, kWorkPerThread));

    Exchange x;
    const bool scaled = !SeedReference(x, design, c, threads, kScaledReferenceFunctions).empty();
    LoopEnd end = Iterate(x, 0, design.maxIterations, &reporter, threads);
    if (end.failure != nullptr && scaled) {
        // A scaled reference that leads nowhere: the iterations go on from one spread over the
        // bands.
        if (!SpreadOverBands(x.grid, x.reference)) {
            throw Failure{kExtremalSearchText};
        }
        end = Iterate(x, end.iterations, design.maxIterations, &reporter, threads);
    }
    if (end.failure != nullptr) {
        throw Failure{end.failure};
    }
    for (std::int32_t round = 0; round < kEdgeRefinements && end.level; ++round) {
        SolveRobustInterpolation(x.grid, x.reference, x.interpolant, nullptr, &threads);
        if (!RefineBandEnds(design, c, x.interpolant, x.grid, x.reference, &threads)) {
            break;
        }
        x.error.assign(x.grid.freq.size(), 0.0);
        x.scratch.Reserve(x.grid.freq.size());
        end = Iterate(x, end.iterations, design.maxIterations, &reporter, threads);
        if (end.failure != nullptr) {
            throw Failure{end.failure};
        }
    }
    if (end.level && design.continuous) {
        end = RefineOnContinuum(x, design, c, end, reporter, threads);
    }
    SolveRobustInterpolation(x.grid, x.reference, x.interpolant, nullptr, &threads);

    const std::int32_t order = design.order;
    const double length = order;
    const std::int32_t samples = order / 2 + 1;
    std::vector<double> sampleEnd(static_cast<std::size_t>(samples));
    std::vector<double> sampleOffset(static_cast<std::size_t>(samples));
    std::vector<double> sample(static_cast<std::size_t>(samples));
    for (std::int32_t t = 0; t < samples; ++t) {
        const RobustAbscissa a = RobustAbscissaOf(t / length);
        sampleEnd[t] = a.end;
        sampleOffset[t] = a.offset;
    }
    if (design.bands.front().lower > 0.0 || design.bands.back().upper < 0.5) {
        // Ascending frequencies, descending abscissas.
        const AbscissaSpan span{x.grid.end.back() + x.grid.offset.back(),
                                x.grid.end.front() + x.grid.offset.front()};
        SampleRobustByChebyshev(x.interpolant, span, sampleEnd.data(), sampleOffset.data(),
                                sample.data(), samples, &threads);
    } else {
        SampleRobustInterpolant(x.interpolant, sampleEnd.data(), sampleOffset.data(), sample.data(),
                                samples, &threads);
    }
    for (std::int32_t t = 0; t < samples; ++t) {
        sample[t] = sample[t] * TapFactor(t, order, c.symmetric, c.oddLength);
    }
    RobustImpulseResponse(order, sample, c.symmetric, taps, &threads);

    result.designed = true;
    result.deviation = std::fabs(x.interpolant.deviation);
    result.iterations = end.iterations;
    const bool tapsFinite =
        std::all_of(taps.begin(), taps.begin() + order, [](double h) { return std::isfinite(h); });
    const bool broken = !tapsFinite || !(result.deviation <= ZeroFilterError(x.grid));
    if (end.stopped) {
        result.outcome = ExchangeOutcome::kStopped;
    } else if (!end.level) {
        result.outcome = ExchangeOutcome::kIterationLimit;
    } else {
        result.outcome = broken ? ExchangeOutcome::kBroken : ExchangeOutcome::kLevel;
    }
    if (broken && result.outcome == ExchangeOutcome::kStopped) {
        result.outcome = ExchangeOutcome::kBroken;
    }
    result.text = OutcomeText(result.outcome);
    return result;
}

ExchangeResult Failed(const char* text) {
    ExchangeResult result;
    result.outcome = ExchangeOutcome::kFailed;
    result.text = text;
    result.path = DesignMethod::kRobust;
    return result;
}

}  // namespace

ExchangeResult RunRobustExchange(std::span<double> taps, const GeneralDesign& design,
                                 DesignReporter& reporter) {
    stopRequested.store(false, std::memory_order_relaxed);
    try {
        return Design(taps, design, reporter);
    } catch (const Failure& failure) {
        return Failed(failure.text);
    } catch (...) {
        return Failed(kOtherFailureText);
    }
}

}  // namespace zarni::design
