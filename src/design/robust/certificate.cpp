#include "design/robust/certificate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "design/band_values.h"
#include "design/numerics/tap_amplitude.h"
#include "design/robust/grid.h"
#include "design/robust/validity.h"
#include "design/robust/work_bound.h"
#include "design/threads/design_threads.h"

namespace zarni::design {

namespace {

// Certificate points per design grid step.
constexpr std::int32_t kPointsPerStep = 4;
// Points per block, the share of one thread.
constexpr std::int32_t kBlockPoints = 1024;
// Bytes per certificate point: its frequency and its error.
constexpr std::uint64_t kBytesPerPoint = 16;
// As the robust exchange: one thread below 2^19 terms, else one per 2^18.
constexpr std::uint64_t kThreadedTerms = std::uint64_t{1} << 19;
constexpr std::uint64_t kTermsPerThread = std::uint64_t{1} << 18;

struct Evaluation {
    const TapAmplitude* amplitude;
    const GeneralDesign* design;
    const double* freq;
    const std::int32_t* band;
    double* error;
    double* zeroFilterError;  // per block: max |W D|, the error of taps that are all 0
    std::int32_t count;
};

// The weighted error of the taps at the points of one block, with D and W by the band form.
bool ErrorBlock(void* context, std::int32_t block) {
    const auto& ev = *static_cast<const Evaluation*>(context);
    const std::int32_t begin = block * kBlockPoints;
    const std::int32_t end = std::min(ev.count - begin, kBlockPoints) + begin;
    ev.amplitude->Evaluate(ev.freq + begin, ev.error + begin,
                           static_cast<std::size_t>(end - begin));
    double zero = 0.0;
    for (std::int32_t i = begin; i < end; ++i) {
        const BandValues v =
            BandValuesAt(*ev.design, static_cast<std::size_t>(ev.band[i]), ev.freq[i]);
        const double d = v.desired;
        const double w = v.weight;
        ev.error[i] = (d - ev.error[i]) * w;
        zero = std::max(zero, std::fabs(d * w));
    }
    ev.zeroFilterError[block] = zero;
    return true;
}

// Where point i is a ripple's extremum among its neighbours in the same band, the peak of the
// parabola through the three, which the grid may straddle when a narrow band holds many ripples;
// else E itself.
double PeakBetween(const std::vector<double>& error, const std::vector<std::int32_t>& band,
                   std::size_t i) {
    const double e = error[i];
    if (i == 0 || i + 1 == error.size() || band[i - 1] != band[i] || band[i + 1] != band[i]) {
        return e;
    }
    const double left = error[i - 1];
    const double right = error[i + 1];
    const double curvature = left - 2.0 * e + right;
    const bool peak = e > 0.0 ? e >= left && e >= right && curvature < 0.0
                              : e <= left && e <= right && curvature > 0.0;
    if (!peak) {
        return e;
    }
    const double slope = right - left;
    return e - slope * slope / (8.0 * curvature);
}

}  // namespace

Certificate CertifyTaps(std::span<const double> taps, const GeneralDesign& design, double deviation,
                        double tolerance) {
    Certificate certificate;
    certificate.deviation = std::fabs(deviation);
    if (!RobustDesignValid(design) || taps.size() < static_cast<std::size_t>(design.order)) {
        return certificate;
    }
    try {
        const RobustCase c = RobustCaseOf(design);
        const double step = c.spacing / kPointsPerStep;
        std::uint64_t points = 0;
        std::vector<RobustBandSpan> spans;
        for (std::size_t b = 0; b < design.bands.size(); ++b) {
            spans.push_back(RobustBandSpanOf(design, c, b));
            if (spans.back().points > 0) {
                const double inner = std::ceil((spans.back().upper - spans.back().lower) / step);
                if (!(inner < static_cast<double>(kMaxRobustWorkspaceBytes))) {
                    return certificate;
                }
                points += static_cast<std::uint64_t>(inner) + 1;
            }
        }
        const std::uint64_t terms = points * (static_cast<std::uint64_t>(c.r) + 1);
        if (points * kBytesPerPoint > kMaxRobustWorkspaceBytes ||
            terms > kPointsPerStep * kMaxRobustIterationDivisions) {
            return certificate;
        }
        std::vector<double> freq;
        std::vector<std::int32_t> band;
        freq.reserve(points);
        band.reserve(points);
        for (std::size_t b = 0; b < spans.size(); ++b) {
            const RobustBandSpan& s = spans[b];
            if (s.points == 0) {
                continue;
            }
            for (std::uint64_t i = 0;; ++i) {
                const double f = s.lower + static_cast<double>(i) * step;
                if (!(f < s.upper)) {
                    break;
                }
                freq.push_back(f);
                band.push_back(static_cast<std::int32_t>(b));
            }
            freq.push_back(s.upper);
            band.push_back(static_cast<std::int32_t>(b));
        }
        std::vector<double> error(freq.size());
        const std::span<const double> designed = taps.first(static_cast<std::size_t>(design.order));
        std::vector<double> series(designed.size() / 2 + 1);
        const TapAmplitude amplitude(designed, design.symmetric, series);
        const auto count = static_cast<std::int32_t>(freq.size());
        const std::int32_t blocks = (count - 1) / kBlockPoints + 1;
        std::vector<double> zeroFilterError(static_cast<std::size_t>(blocks));
        Evaluation ev{&amplitude,  &design,      freq.data(),
                      band.data(), error.data(), zeroFilterError.data(),
                      count};
        // A caller's function runs on the designing thread alone.
        DesignThreads threads(
            HasFunctionCurve(design) ? 1 : ThreadsFor(terms, kThreadedTerms, kTermsPerThread));
        RunBlocks(&threads, blocks, ErrorBlock, &ev);
        const double zeroError = *std::max_element(zeroFilterError.begin(), zeroFilterError.end());

        const double ceiling = (1.0 + tolerance) * certificate.deviation;
        const double floor = (1.0 - tolerance) * certificate.deviation;
        double largest = 0.0;
        bool notANumber = false;
        std::int32_t alternations = 0;
        bool lastPositive = false;
        for (std::size_t i = 0; i < error.size(); ++i) {
            const double e = error[i];
            notANumber = notANumber || e != e;
            largest = std::max(largest, std::fabs(e));
            if ((std::fabs(e) >= floor || std::fabs(PeakBetween(error, band, i)) >= floor) &&
                e != 0.0) {
                const bool positive = e > 0.0;
                if (alternations == 0 || positive != lastPositive) {
                    ++alternations;
                    lastPositive = positive;
                }
            }
        }
        certificate.largestError = notANumber ? std::nan("") : largest;
        certificate.alternations = alternations;
        // Taps that meet every band to round-off leave no error to alternate.
        const bool exact = largest <= kExactFit * zeroError;
        certificate.passed =
            !notANumber && (exact || (largest <= ceiling && alternations >= c.r + 1));
    } catch (...) {
        certificate.passed = false;
    }
    return certificate;
}

}  // namespace zarni::design
