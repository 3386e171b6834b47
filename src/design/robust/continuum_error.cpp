#include "design/robust/continuum_error.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "design/band_values.h"
#include "design/numerics/tap_amplitude.h"
#include "design/robust/grid.h"
#include "design/robust/validity.h"
#include "design/robust/work_bound.h"
#include "design/threads/design_threads.h"

namespace zarni::design {

namespace {

// Samples per design grid step.
constexpr std::int32_t kPointsPerStep = 4;
// Samples per block, the share of one thread.
constexpr std::int32_t kBlockPoints = 1024;
// Peaks refined per block.
constexpr std::int32_t kBlockPeaks = 64;
// Bytes per sample: its frequency, its error and its band.
constexpr std::uint64_t kBytesPerPoint = 20;
// Golden-section steps per peak: the bracket of two samples shrinks to 1e-7 of itself, and the
// error of a smooth peak by its square.
constexpr std::int32_t kRefineSteps = 34;
// 1 / golden ratio.
constexpr double kGoldenStep = 0.6180339887498949;
// Where a kDifferentiator band starts at 0: this fraction of a sample step above it, where A(f) / f
// is its limit to many digits.
constexpr double kNearZeroStep = 1e-6;

struct Measure {
    const TapAmplitude* amplitude;
    const GeneralDesign* design;
    const double* freq;
    const std::int32_t* band;
    double* error;
    double* zeroFilterError;  // per block
    std::int32_t count;
    ErrorPeak* peaks;          // refined in place
    const double* bracketLow;  // per peak
    const double* bracketHigh;
    std::int32_t peakCount;
};

bool SampleBlock(void* context, std::int32_t block) {
    const auto& m = *static_cast<const Measure*>(context);
    const std::int32_t begin = block * kBlockPoints;
    const std::int32_t end = std::min(m.count - begin, kBlockPoints) + begin;
    m.amplitude->Evaluate(m.freq + begin, m.error + begin, static_cast<std::size_t>(end - begin));
    double zero = 0.0;
    for (std::int32_t i = begin; i < end; ++i) {
        const BandValues v =
            BandValuesAt(*m.design, static_cast<std::size_t>(m.band[i]), m.freq[i]);
        const double d = v.desired;
        const double w = v.weight;
        m.error[i] = (d - m.error[i]) * w;
        zero = std::max(zero, std::fabs(d * w));
    }
    m.zeroFilterError[block] = zero;
    return true;
}

// The golden-section search of one peak between its evaluations.
struct Search {
    double sign;  // of the peak's error: +1 or -1
    double low;
    double high;
    double x1;
    double x2;
    double e1;
    double e2;
    bool active;  // a bracket to search, and no error that is not a number met yet
    bool lower;   // the point evaluated next is x1 (else x2)
};

// e[j], the weighted error at f[j] in band bands[j], for j < count <= TapAmplitude::kBlock: the
// points side by side in one amplitude evaluation, each with the bits it has alone.
void ErrorsAt(const Measure& m, const std::int32_t* bands, const double* f, double* e,
              std::size_t count) {
    double a[TapAmplitude::kBlock];
    m.amplitude->Evaluate(f, a, count);
    for (std::size_t j = 0; j < count; ++j) {
        const BandValues v = BandValuesAt(*m.design, static_cast<std::size_t>(bands[j]), f[j]);
        e[j] = (v.desired - a[j]) * v.weight;
    }
}

// The largest signed error of the peak's sign within its bracket, the sample itself included.
// Up to TapAmplitude::kBlock peaks are searched in step, their points of each step evaluated
// side by side; each peak takes the steps it takes alone.
bool RefineBlock(void* context, std::int32_t block) {
    const auto& m = *static_cast<const Measure*>(context);
    constexpr auto kGroup = static_cast<std::int32_t>(TapAmplitude::kBlock);
    const std::int32_t begin = block * kBlockPeaks;
    const std::int32_t end = std::min(m.peakCount - begin, kBlockPeaks) + begin;
    for (std::int32_t first = begin; first < end; first += kGroup) {
        const std::int32_t size = std::min(kGroup, end - first);
        ErrorPeak* peaks = m.peaks + first;
        Search search[TapAmplitude::kBlock];
        std::int32_t slot[TapAmplitude::kBlock];  // the peak of each point evaluated
        std::int32_t bands[TapAmplitude::kBlock];
        double f[TapAmplitude::kBlock];
        double e[TapAmplitude::kBlock];
        const auto keep = [&](std::int32_t p, double x, double error) {
            ErrorPeak& peak = peaks[p];
            if (search[p].sign * error > search[p].sign * peak.error || error != error) {
                peak.frequency = x;
                peak.error = error;
            }
        };
        // Evaluates the points gathered in f, and returns how many there were.
        const auto evaluate = [&](std::int32_t points) {
            ErrorsAt(m, bands, f, e, static_cast<std::size_t>(points));
            return points;
        };
        std::int32_t points = 0;
        for (std::int32_t p = 0; p < size; ++p) {
            Search& s = search[p];
            s.sign = peaks[p].error > 0.0 ? 1.0 : -1.0;
            s.low = m.bracketLow[first + p];
            s.high = m.bracketHigh[first + p];
            s.active = s.low < s.high;
            if (s.active) {
                s.x1 = s.high - kGoldenStep * (s.high - s.low);
                s.x2 = s.low + kGoldenStep * (s.high - s.low);
                slot[points] = p;
                bands[points] = peaks[p].band;
                f[points++] = s.x1;
            }
        }
        evaluate(points);
        for (std::int32_t j = 0; j < points; ++j) {
            search[slot[j]].e1 = e[j];
            f[j] = search[slot[j]].x2;
        }
        evaluate(points);
        for (std::int32_t j = 0; j < points; ++j) {
            const std::int32_t p = slot[j];
            search[p].e2 = e[j];
            keep(p, search[p].x1, search[p].e1);
            keep(p, search[p].x2, search[p].e2);
        }
        for (std::int32_t k = 0; k < kRefineSteps; ++k) {
            points = 0;
            for (std::int32_t p = 0; p < size; ++p) {
                Search& s = search[p];
                s.active = s.active && peaks[p].error == peaks[p].error;
                if (!s.active) {
                    continue;
                }
                s.lower = !(s.sign * s.e1 < s.sign * s.e2);
                if (!s.lower) {
                    s.low = s.x1;
                    s.x1 = s.x2;
                    s.e1 = s.e2;
                    s.x2 = s.low + kGoldenStep * (s.high - s.low);
                } else {
                    s.high = s.x2;
                    s.x2 = s.x1;
                    s.e2 = s.e1;
                    s.x1 = s.high - kGoldenStep * (s.high - s.low);
                }
                slot[points] = p;
                bands[points] = peaks[p].band;
                f[points++] = s.lower ? s.x1 : s.x2;
            }
            if (points == 0) {
                break;
            }
            evaluate(points);
            for (std::int32_t j = 0; j < points; ++j) {
                Search& s = search[slot[j]];
                (s.lower ? s.e1 : s.e2) = e[j];
                keep(slot[j], f[j], e[j]);
            }
        }
    }
    return true;
}

// The band's first sample: its lower edge, but where its weight is divided by f not 0 itself.
double FirstSample(const GeneralDesign& design, std::size_t band, double spacing, double step) {
    const GeneralBand& g = design.bands[band];
    if (!DividesByFrequency(design, band)) {
        return g.lower;
    }
    if (design.form == BandForm::kDialogDifferentiator) {
        return std::min(std::max(g.lower, spacing), g.upper);
    }
    return g.lower > 0.0 ? g.lower : std::min(step * kNearZeroStep, g.upper);
}

}  // namespace

ContinuumError MeasureContinuumError(std::span<const double> taps, const GeneralDesign& design) {
    ContinuumError result;
    if (!RobustDesignValid(design) || taps.size() < static_cast<std::size_t>(design.order)) {
        return result;
    }
    try {
        const RobustCase c = RobustCaseOf(design);
        const double step = c.spacing / kPointsPerStep;
        std::vector<double> first(design.bands.size());
        std::uint64_t points = 0;
        for (std::size_t b = 0; b < design.bands.size(); ++b) {
            const GeneralBand& g = design.bands[b];
            first[b] = FirstSample(design, b, c.spacing, step);
            const double inner = std::ceil((g.upper - first[b]) / step);
            if (!(inner < static_cast<double>(kMaxRobustWorkspaceBytes))) {
                return result;
            }
            points += static_cast<std::uint64_t>(inner) + 1;
        }
        const std::uint64_t terms = points * (static_cast<std::uint64_t>(c.r) + 1);
        if (points * kBytesPerPoint > kMaxRobustWorkspaceBytes ||
            terms > kPointsPerStep * kMaxRobustIterationDivisions) {
            return result;
        }
        std::vector<double> freq;
        std::vector<std::int32_t> band;
        std::vector<std::int32_t> bandStart;
        freq.reserve(points);
        band.reserve(points);
        for (std::size_t b = 0; b < design.bands.size(); ++b) {
            const GeneralBand& g = design.bands[b];
            bandStart.push_back(static_cast<std::int32_t>(freq.size()));
            for (std::uint64_t i = 0;; ++i) {
                const double f = first[b] + static_cast<double>(i) * step;
                if (!(f < g.upper)) {
                    break;
                }
                freq.push_back(f);
                band.push_back(static_cast<std::int32_t>(b));
            }
            freq.push_back(g.upper);
            band.push_back(static_cast<std::int32_t>(b));
        }
        bandStart.push_back(static_cast<std::int32_t>(freq.size()));

        std::vector<double> error(freq.size());
        const std::span<const double> designed = taps.first(static_cast<std::size_t>(design.order));
        std::vector<double> series(designed.size() / 2 + 1);
        const TapAmplitude amplitude(designed, design.symmetric, series);
        const auto count = static_cast<std::int32_t>(freq.size());
        const std::int32_t blocks = (count - 1) / kBlockPoints + 1;
        std::vector<double> zeroFilterError(static_cast<std::size_t>(blocks));
        Measure m{&amplitude,
                  &design,
                  freq.data(),
                  band.data(),
                  error.data(),
                  zeroFilterError.data(),
                  count,
                  nullptr,
                  nullptr,
                  nullptr,
                  0};
        // A caller's function runs on the designing thread alone.
        DesignThreads threads(
            HasFunctionCurve(design) ? 1 : ThreadsFor(terms, kThreadedWork, kWorkPerThread));
        RunBlocks(&threads, blocks, SampleBlock, &m);
        result.zeroFilterError = *std::max_element(zeroFilterError.begin(), zeroFilterError.end());

        std::vector<double> bracketLow;
        std::vector<double> bracketHigh;
        for (std::size_t b = 0; b < design.bands.size(); ++b) {
            const std::int32_t begin = bandStart[b];
            const std::int32_t end = bandStart[b + 1];
            for (std::int32_t i = begin; i < end; ++i) {
                const double e = error[static_cast<std::size_t>(i)];
                if (e == 0.0 || e != e) {
                    continue;
                }
                const bool positive = e > 0.0;
                const bool left = i == begin || (positive ? e >= error[i - 1] : e <= error[i - 1]);
                const bool right = i + 1 == end || (positive ? e > error[i + 1] : e < error[i + 1]);
                if (!left || !right) {
                    continue;
                }
                result.peaks.push_back({freq[i], e, static_cast<std::int32_t>(b)});
                bracketLow.push_back(i == begin ? freq[i] : freq[i - 1]);
                bracketHigh.push_back(i + 1 == end ? freq[i] : freq[i + 1]);
            }
        }
        m.peaks = result.peaks.data();
        m.bracketLow = bracketLow.data();
        m.bracketHigh = bracketHigh.data();
        m.peakCount = static_cast<std::int32_t>(result.peaks.size());
        if (m.peakCount > 0) {
            RunBlocks(&threads, (m.peakCount - 1) / kBlockPeaks + 1, RefineBlock, &m);
        }

        bool notANumber = false;
        const auto consider = [&](double e, double f, std::int32_t b) {
            notANumber = notANumber || e != e;
            if (std::fabs(e) > result.largest) {
                result.largest = std::fabs(e);
                result.frequency = f;
                result.band = b;
            }
        };
        for (std::size_t i = 0; i < error.size(); ++i) {
            consider(error[i], freq[i], band[i]);
        }
        for (const ErrorPeak& peak : result.peaks) {
            consider(peak.error, peak.frequency, peak.band);
        }
        if (result.band < 0) {
            result.band = band.front();
            result.frequency = freq.front();
        }
        if (notANumber) {
            result.largest = std::numeric_limits<double>::quiet_NaN();
        }
        result.measured = true;
    } catch (...) {
        result = ContinuumError{};
    }
    return result;
}

namespace {

// Most peaks that alternate among those with |E| >= level: runs of one sign count once.
std::int32_t AlternationsAbove(std::span<const ErrorPeak> peaks, double level) {
    std::int32_t alternations = 0;
    bool lastPositive = false;
    for (const ErrorPeak& peak : peaks) {
        if (!(std::fabs(peak.error) >= level) || peak.error == 0.0) {
            continue;
        }
        const bool positive = peak.error > 0.0;
        if (alternations == 0 || positive != lastPositive) {
            ++alternations;
            lastPositive = positive;
        }
    }
    return alternations;
}

}  // namespace

double AlternationLevel(std::span<const ErrorPeak> peaks, std::int32_t count,
                        std::int32_t* alternations) {
    std::vector<double> levels;
    levels.reserve(peaks.size());
    for (const ErrorPeak& peak : peaks) {
        if (peak.error != 0.0 && peak.error == peak.error) {
            levels.push_back(std::fabs(peak.error));
        }
    }
    std::sort(levels.begin(), levels.end());
    // The count falls as the level rises: the last level that still has `count` is the answer.
    std::size_t low = 0;
    std::size_t high = levels.size();
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (AlternationsAbove(peaks, levels[mid]) >= count) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    const double level = low == 0 ? 0.0 : levels[low - 1];
    if (alternations != nullptr) {
        *alternations = level > 0.0 ? AlternationsAbove(peaks, level) : 0;
    }
    return level;
}

}  // namespace zarni::design
