#include "design/robust/continuum_error.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "design/band_values.h"
#include "design/numerics/clenshaw_kernel.h"
#include "design/numerics/tap_amplitude.h"
#include "design/robust/grid.h"
#include "design/robust/validity.h"
#include "design/robust/work_bound.h"
#include "design/threads/design_threads.h"

namespace zarni::design {

namespace {

// Samples per design grid step.
constexpr std::int32_t kPointsPerStep = 4;
// Samples per block, the share of one thread: whole calls of the amplitude kernel.
constexpr std::int32_t kBlockPoints = 42 * static_cast<std::int32_t>(kAmplitudePoints);
// Peaks refined per block.
constexpr std::int32_t kBlockPeaks = 64;
// Bytes per sample: its frequency, its error and its place in the list of the block's peaks.
constexpr std::uint64_t kBytesPerPoint = 20;
// Golden-section steps per peak: the bracket of two samples shrinks to 1e-7 of itself, and the
// error of a smooth peak by its square.
constexpr std::int32_t kRefineSteps = 34;
// 1 / golden ratio.
constexpr double kGoldenStep = 0.6180339887498949;
// Where a kDifferentiator band starts at 0: this fraction of a sample step above it, where A(f) / f
// is its limit to many digits.
constexpr double kNearZeroStep = 1e-6;

// The vertex search of an interior peak. Near its peak E is E* cos(w (f - f*)) to second order;
// each step fits a parabola to E at c - s, c and c + s and moves c to its vertex, which then
// misses f* by about (E''' / E'') (d^2 + s^2 / 3) / 2 for a miss d of c: the miss is squared from
// step to step. A phase is w times a distance, w taken from the parabola (E'' = -w^2 E).
// Most steps before the golden-section search takes over.
constexpr std::int32_t kMostVertexSteps = 6;
// Converged when w (|move| + s) is below this many least phases: the vertex then misses f* by a
// phase of about its square, and E* by the square of that, far below the rounding of E.
constexpr double kConvergedPhases = 10.0;
// The least phase of s: closer points would leave the vertex to the rounding of E.
constexpr double kLeastPhase = 1e-6;
// The most phase of s: where E is that close to its rounding, the search has nothing to win.
constexpr double kMostPhase = 1e-3;
// How many times its estimate (NoiseAt) the rounding of E may reach.
constexpr double kNoiseMargin = 8.0;
// The next s is this many times the miss the last step predicts, so that its points span f*.
constexpr double kStencilMargin = 4.0;

// A band's values where they do not vary with f (BandConstant).
struct ConstantValues {
    bool constant;
    BandValues values;
};

// A peak among the samples: where its search may look, and what it starts from (BracketOf).
struct PeakBracket {
    double low;        // its left neighbour's frequency, its own at a band's lower end
    double high;       // its right neighbour's, its own at a band's upper end
    double lowError;   // E at low
    double highError;  // E at high
    bool interior;     // a neighbour on either side in its band
    // At a band end with two samples inwards: the second one, and E there.
    bool inward;
    double inner;
    double innerError;
};

// What the samples of one block found: the largest |E| among them, the first where it is.
struct BlockSummary {
    double zeroFilterError;  // max |W D|
    double largest;          // max |E|, >= 0
    double frequency;        // where largest lies
    std::int32_t band;       // its band, -1 while none is above 0
    bool notANumber;         // some E is not a number
    std::int32_t peaks;      // the block's inner peaks (InnerPeak), listed from its first sample
};

struct Measure {
    AmplitudeSeries series;  // of the taps' amplitude (TapAmplitude's)
    AmplitudeKernel kernel;
    const GeneralDesign* design;
    const ConstantValues* bandValues;  // per band
    double seriesSum;  // sum of |coefficients| of the amplitude's series: the scale of its rounding
    double step;       // between samples, cycles per sample
    const double* firstSample;  // per band, its first sample's frequency
    const std::int32_t* inner;  // per band, its samples below its upper edge
    double* freq;
    double* error;
    std::int32_t* blockPeaks;  // per sample: its block's inner peaks from the block's first
    BlockSummary* summary;     // per block
    std::int32_t count;
    const std::int32_t* bandStart;  // per band, its first sample; then the count
    ErrorPeak* peaks;               // refined in place
    const std::int32_t* sample;     // per peak: the sample it was found at
    std::int32_t peakCount;
    char* searched;  // per peak: whether it had a vertex search (else a golden-section search)
    const std::int32_t* listed;  // the peaks of the second golden-section search
    std::int32_t listedCount;
};

BandValues ValuesAt(const Measure& m, std::int32_t band, double f) {
    const ConstantValues& c = m.bandValues[band];
    return c.constant ? c.values : BandValuesAt(*m.design, static_cast<std::size_t>(band), f);
}

// The rounding of E at f in band b: a unit roundoff of W (|D| + sum |series|).
double NoiseAt(const Measure& m, std::int32_t band, double f) {
    const BandValues values = ValuesAt(m, band, f);
    return std::numeric_limits<double>::epsilon() * std::fabs(values.weight) *
           (std::fabs(values.desired) + m.seriesSum);
}

// The bracket of a peak from its sample i: the samples i - 1 and i + 1 of its band, i itself at
// a band end, and at a band end the sample i + 2 or i - 2 where the band has it.
PeakBracket BracketOf(const Measure& m, std::int32_t peak) {
    const std::int32_t i = m.sample[peak];
    const std::int32_t begin = m.bandStart[m.peaks[peak].band];
    const std::int32_t end = m.bandStart[m.peaks[peak].band + 1];
    const std::int32_t low = i == begin ? i : i - 1;
    const std::int32_t high = i + 1 == end ? i : i + 1;
    const std::int32_t inner = i == begin ? i + 2 : i - 2;
    const bool inward = low < high && (low == i || high == i) && inner >= begin && inner < end;
    return {m.freq[low],
            m.freq[high],
            m.error[low],
            m.error[high],
            low < i && i < high,
            inward,
            inward ? m.freq[inner] : 0.0,
            inward ? m.error[inner] : 0.0};
}

// out[j] = A(f[j]) for j < count, kAmplitudePoints side by side, the last call filled up with
// copies of its last point: each point has the bits it has alone.
void Amplitudes(const Measure& m, const double* f, double* out, std::size_t count) {
    std::size_t done = 0;
    for (; done + kAmplitudePoints <= count; done += kAmplitudePoints) {
        m.kernel(m.series, f + done, out + done);
    }
    if (done < count) {
        double rest[kAmplitudePoints];
        double amplitude[kAmplitudePoints];
        for (std::size_t j = 0; j < kAmplitudePoints; ++j) {
            rest[j] = f[std::min(done + j, count - 1)];
        }
        m.kernel(m.series, rest, amplitude);
        std::copy(amplitude, amplitude + (count - done), out + done);
    }
}

// Whether sample i of the band [begin, end) is a peak: |E| no less than at its left neighbour,
// more than at its right one, with the same sign; E not 0 and a number.
bool PeakAt(const double* error, std::int32_t i, std::int32_t begin, std::int32_t end) {
    const double e = error[i];
    if (e == 0.0 || e != e) {
        return false;
    }
    const bool positive = e > 0.0;
    const bool left = i == begin || (positive ? e >= error[i - 1] : e <= error[i - 1]);
    const bool right = i + 1 == end || (positive ? e > error[i + 1] : e < error[i + 1]);
    return left && right;
}

// The band of sample i, at or after band b.
std::int32_t BandFrom(const Measure& m, std::int32_t b, std::int32_t i) {
    while (m.bandStart[b + 1] <= i) {
        ++b;
    }
    return b;
}

// The samples of a block, their errors, what they found (BlockSummary) and the peaks among them
// whose neighbours lie in the block too, in order from the block's first sample in blockPeaks.
bool SampleBlock(void* context, std::int32_t block) {
    const auto& m = *static_cast<const Measure*>(context);
    const std::int32_t begin = block * kBlockPoints;
    const std::int32_t end = std::min(m.count - begin, kBlockPoints) + begin;
    const std::int32_t firstBand = BandFrom(m, 0, begin);
    // The frequencies of the samples: a band's own steps from its first sample, then its upper
    // edge.
    for (std::int32_t b = firstBand, i = begin; i < end; ++b) {
        const std::int32_t stop = std::min(end, m.bandStart[b + 1]);
        const std::int32_t start = m.bandStart[b];
        const double first = m.firstSample[b];
        const std::int32_t steps = std::min(stop, start + m.inner[b]);
        for (; i < steps; ++i) {
            m.freq[i] = first + static_cast<double>(i - start) * m.step;
        }
        for (; i < stop; ++i) {
            m.freq[i] = m.design->bands[static_cast<std::size_t>(b)].upper;
        }
    }
    Amplitudes(m, m.freq + begin, m.error + begin, static_cast<std::size_t>(end - begin));
    BlockSummary summary{0.0, 0.0, 0.0, -1, false, 0};
    const auto keep = [&](std::int32_t i, std::int32_t b, double e) {
        m.error[i] = e;
        summary.notANumber = summary.notANumber || e != e;
        if (std::fabs(e) > summary.largest) {
            summary.largest = std::fabs(e);
            summary.frequency = m.freq[i];
            summary.band = b;
        }
    };
    for (std::int32_t b = firstBand, i = begin; i < end; ++b) {
        const std::int32_t stop = std::min(end, m.bandStart[b + 1]);
        const ConstantValues& c = m.bandValues[b];
        if (c.constant) {
            const double d = c.values.desired;
            const double w = c.values.weight;
            summary.zeroFilterError = std::max(summary.zeroFilterError, std::fabs(d * w));
            for (; i < stop; ++i) {
                keep(i, b, (d - m.error[i]) * w);
            }
            continue;
        }
        for (; i < stop; ++i) {
            const BandValues v = BandValuesAt(*m.design, static_cast<std::size_t>(b), m.freq[i]);
            const double d = v.desired;
            const double w = v.weight;
            summary.zeroFilterError = std::max(summary.zeroFilterError, std::fabs(d * w));
            keep(i, b, (d - m.error[i]) * w);
        }
    }
    // Peaks of the block's inner samples; its first and last wait for the neighbouring blocks.
    const double* error = m.error;
    for (std::int32_t b = firstBand, i = begin + 1; i + 1 < end; ++b) {
        const std::int32_t bandBegin = m.bandStart[b];
        const std::int32_t bandEnd = m.bandStart[b + 1];
        const std::int32_t stop = std::min(end - 1, bandEnd);
        if (i == bandBegin && i < stop) {
            if (PeakAt(error, i, bandBegin, bandEnd)) {
                m.blockPeaks[begin + summary.peaks++] = i;
            }
            ++i;
        }
        // Samples with a neighbour on either side in the band: PeakAt without the band's ends.
        for (const std::int32_t inside = std::min(stop, bandEnd - 1); i < inside; ++i) {
            const double e = error[i];
            const double left = error[i - 1];
            const double right = error[i + 1];
            if ((e > 0.0 && e >= left && e > right) || (e < 0.0 && e <= left && e < right)) {
                m.blockPeaks[begin + summary.peaks++] = i;
            }
        }
        if (i < stop) {
            if (PeakAt(error, i, bandBegin, bandEnd)) {
                m.blockPeaks[begin + summary.peaks++] = i;
            }
            ++i;
        }
    }
    m.summary[block] = summary;
    return true;
}

// e[j], the weighted error at f[j] in band bands[j], for j < count.
void ErrorsAt(const Measure& m, const std::int32_t* bands, const double* f, double* e,
              std::size_t count) {
    Amplitudes(m, f, e, count);
    for (std::size_t j = 0; j < count; ++j) {
        const BandValues v = ValuesAt(m, bands[j], f[j]);
        e[j] = (v.desired - e[j]) * v.weight;
    }
}

// Keeps (f, e) as the peak's value where it is larger with the peak's sign, or not a number.
void Keep(ErrorPeak& peak, double sign, double f, double e) {
    if (sign * e > sign * peak.error || e != e) {
        peak.frequency = f;
        peak.error = e;
    }
}

double SignOf(const ErrorPeak& peak) {
    return peak.error > 0.0 ? 1.0 : -1.0;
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
};

// One step of the search, towards x2 (`lower` false) or towards x1: the bracket shrinks past the
// other point, and the point returned is the one to evaluate next. The points depend on the
// directions alone, not on the errors.
double Move(Search& s, bool lower) {
    if (!lower) {
        s.low = s.x1;
        s.x1 = s.x2;
        s.e1 = s.e2;
        s.x2 = s.low + kGoldenStep * (s.high - s.low);
        return s.x2;
    }
    s.high = s.x2;
    s.x2 = s.x1;
    s.e2 = s.e1;
    s.x1 = s.high - kGoldenStep * (s.high - s.low);
    return s.x1;
}

// The direction of the search's next step: towards x1 unless x2 holds the larger error.
bool Lower(const Search& s) {
    return !(s.sign * s.e1 < s.sign * s.e2);
}

// Steps looked ahead per evaluation by the number of peaks searched side by side: each level
// doubles the points of the next evaluation, so a few peaks look ahead far and many not at all.
std::int32_t LookAhead(std::int32_t peaks) {
    constexpr std::int32_t kManyPeaks = 8;
    constexpr std::int32_t kSomePeaks = 3;
    return peaks > kManyPeaks ? 1 : peaks > kSomePeaks ? 2 : 3;
}

// The largest signed error of each listed peak's sign within its bracket, the value it holds
// included. Up to TapAmplitude::kBlock peaks are searched side by side; each evaluation takes the
// next step of every peak together with the steps after it for either outcome (LookAhead), and
// each peak then follows the outcomes it meets: the same points and steps as one at a time.
void GoldenSearch(const Measure& m, const std::int32_t* listed, std::int32_t count) {
    constexpr auto kGroup = static_cast<std::int32_t>(TapAmplitude::kBlock);
    constexpr std::int32_t kMostLookAhead = 3;
    constexpr std::int32_t kTree = (1 << kMostLookAhead) - 1;  // points per peak at most
    for (std::int32_t first = 0; first < count; first += kGroup) {
        const std::int32_t size = std::min(kGroup, count - first);
        const std::int32_t* index = listed + first;
        Search search[TapAmplitude::kBlock];
        std::int32_t at[TapAmplitude::kBlock];  // each peak's first point
        std::int32_t bands[kTree * TapAmplitude::kBlock];
        double f[kTree * TapAmplitude::kBlock];
        double e[kTree * TapAmplitude::kBlock];
        const auto keep = [&](std::int32_t p, double x, double error) {
            Keep(m.peaks[index[p]], search[p].sign, x, error);
        };
        // x1 and x2 of every peak with a bracket, side by side.
        std::int32_t points = 0;
        std::int32_t active = 0;
        for (std::int32_t p = 0; p < size; ++p) {
            Search& s = search[p];
            const ErrorPeak& peak = m.peaks[index[p]];
            const PeakBracket b = BracketOf(m, index[p]);
            s.sign = SignOf(peak);
            s.low = b.low;
            s.high = b.high;
            s.active = s.low < s.high;
            if (s.active) {
                s.x1 = s.high - kGoldenStep * (s.high - s.low);
                s.x2 = s.low + kGoldenStep * (s.high - s.low);
                at[p] = points;
                bands[points] = peak.band;
                f[points++] = s.x1;
                bands[points] = peak.band;
                f[points++] = s.x2;
                ++active;
            }
        }
        ErrorsAt(m, bands, f, e, static_cast<std::size_t>(points));
        for (std::int32_t p = 0; p < size; ++p) {
            Search& s = search[p];
            if (s.active) {
                s.e1 = e[at[p]];
                s.e2 = e[at[p] + 1];
                keep(p, s.x1, s.e1);
                keep(p, s.x2, s.e2);
            }
        }
        for (std::int32_t k = 0; k < kRefineSteps && active > 0;) {
            const std::int32_t depth = std::min(LookAhead(active), kRefineSteps - k);
            const std::int32_t tree = (1 << depth) - 1;
            // The points of each peak's next `depth` steps for every outcome: node n's steps
            // continue in node 2 n + 1 towards x2 and in node 2 n + 2 towards x1.
            points = 0;
            for (std::int32_t p = 0; p < size; ++p) {
                Search& s = search[p];
                const ErrorPeak& peak = m.peaks[index[p]];
                s.active = s.active && peak.error == peak.error;
                if (!s.active) {
                    continue;
                }
                at[p] = points;
                Search node[kTree];
                node[0] = s;
                f[points] = Move(node[0], Lower(s));
                for (std::int32_t n = 1; n < tree; ++n) {
                    node[n] = node[(n - 1) / 2];
                    f[points + n] = Move(node[n], n % 2 == 0);
                }
                for (std::int32_t n = 0; n < tree; ++n) {
                    bands[points + n] = peak.band;
                }
                points += tree;
            }
            ErrorsAt(m, bands, f, e, static_cast<std::size_t>(points));
            active = 0;
            for (std::int32_t p = 0; p < size; ++p) {
                Search& s = search[p];
                if (!s.active) {
                    continue;
                }
                const ErrorPeak& peak = m.peaks[index[p]];
                std::int32_t n = 0;
                for (std::int32_t level = 0; level < depth && peak.error == peak.error; ++level) {
                    const bool lower = Lower(s);
                    if (level > 0) {
                        n = 2 * n + (lower ? 2 : 1);
                    }
                    const double x = Move(s, lower);
                    (lower ? s.e1 : s.e2) = e[at[p] + n];
                    keep(p, x, e[at[p] + n]);
                }
                s.active = peak.error == peak.error;
                active += s.active ? 1 : 0;
            }
            k += depth;
        }
    }
}

// The parabola through (x0, g0), (x1, g1), (x2, g2), x0 < x1 < x2: its vertex and w^2 = -E'' / E
// at x1. False where it does not open downwards, g1 is not above 0 or the vertex is no number.
bool ParabolaVertex(double x0, double x1, double x2, double g0, double g1, double g2,
                    double& vertex, double& w2) {
    const double left = (g1 - g0) / (x1 - x0);   // the slope at (x0 + x1) / 2
    const double right = (g2 - g1) / (x2 - x1);  // the slope at (x1 + x2) / 2
    const double bend = right - left;            // E'' (x2 - x0) / 2
    if (!(bend < 0.0) || !(g1 > 0.0)) {
        return false;
    }
    const double middle = 0.5 * (x0 + x1);
    const double halfWidth = 0.5 * (x2 - x0);
    vertex = middle - left * halfWidth / bend;
    w2 = -bend / (halfWidth * g1);
    return std::isfinite(vertex) && std::isfinite(w2);
}

// The half width s of the next step, whose centre the last parabola predicts to miss f* by
// `miss`; never below the least phase.
double NextHalf(double miss, double w, double phase) {
    return std::max(kStencilMargin * miss, phase / w);
}

// Whether the peak at a band end lies at the end itself: the parabola through the end
// (x0, g0 or x2, g2) and its two samples inwards opens upwards, so |E| is largest at an end of
// the bracket, the band end as its sample is the larger; or its vertex lies beyond the band end
// by more than kStencilMargin times the miss it may have. x0 < x1 < x2, g the error times its sign.
bool EndHolds(bool lowerEnd, double x0, double x1, double x2, double g0, double g1, double g2) {
    const double left = (g1 - g0) / (x1 - x0);
    const double right = (g2 - g1) / (x2 - x1);
    const double bend = right - left;
    if (!(bend < 0.0)) {
        return bend >= 0.0;
    }
    if (!(g1 > 0.0)) {
        return false;
    }
    const double halfWidth = 0.5 * (x2 - x0);
    const double vertex = 0.5 * (x0 + x1) - left * halfWidth / bend;
    const double w = std::sqrt(-bend / (halfWidth * g1));
    const double offset = vertex - x1;
    const double miss = 0.5 * w * (offset * offset + halfWidth * halfWidth / 3.0);
    const double beyond = lowerEnd ? x0 - vertex : vertex - x2;
    return beyond > kStencilMargin * miss;
}

// Whether a band end's peak lies at the end (EndHolds), judged from its samples.
bool AtEnd(const ErrorPeak& peak, const PeakBracket& b, double sign) {
    if (!b.inward) {
        return false;
    }
    const bool lowerEnd = peak.frequency == b.low;
    return lowerEnd ? EndHolds(true, peak.frequency, b.high, b.inner, sign * peak.error,
                               sign * b.highError, sign * b.innerError)
                    : EndHolds(false, b.inner, b.low, peak.frequency, sign * b.innerError,
                               sign * b.lowError, sign * peak.error);
}

// One interior peak's vertex search.
struct Vertex {
    double sign;
    double center;  // c
    double half;    // s, > 0
    double phase;   // the least phase of s: kLeastPhase, more where E is rounded coarsely
    std::int32_t steps;
    bool last;  // converged: only c is left to evaluate
};

// Refines each interior peak of [begin, end) by a vertex search, up to TapAmplitude::kBlock
// side by side, the first parabola through the peak's sample and its neighbours; a peak at a band
// end that lies at the end itself (AtEnd) keeps its sample. Lists in `golden` the other peaks at
// band ends and those whose search leaves their bracket, meets a parabola that does not open
// downwards or takes more than kMostVertexSteps; returns how many.
std::int32_t VertexSearch(const Measure& m, std::int32_t begin, std::int32_t end,
                          std::int32_t* golden) {
    constexpr auto kGroup = static_cast<std::int32_t>(TapAmplitude::kBlock);
    constexpr std::int32_t kStencil = 3;
    std::int32_t listed = 0;
    for (std::int32_t first = begin; first < end; first += kGroup) {
        const std::int32_t size = std::min(kGroup, end - first);
        Vertex vertex[TapAmplitude::kBlock];
        bool active[TapAmplitude::kBlock];
        std::int32_t open = 0;
        for (std::int32_t p = 0; p < size; ++p) {
            const std::int32_t index = first + p;
            const ErrorPeak& peak = m.peaks[index];
            const PeakBracket b = BracketOf(m, index);
            Vertex& v = vertex[p];
            v.sign = SignOf(peak);
            v.steps = 0;
            v.last = false;
            double w2 = 0.0;
            active[p] = b.interior &&
                        ParabolaVertex(b.low, peak.frequency, b.high, v.sign * b.lowError,
                                       v.sign * peak.error, v.sign * b.highError, v.center, w2);
            if (!active[p]) {
                if (!b.interior && AtEnd(peak, b, v.sign)) {
                    m.searched[index] = 1;
                } else {
                    golden[listed++] = index;
                }
                continue;
            }
            const double w = std::sqrt(w2);
            const double noise = NoiseAt(m, peak.band, peak.frequency);
            m.searched[index] = 1;
            v.phase = std::min(kMostPhase,
                               std::max(kLeastPhase, std::sqrt(noise / std::fabs(peak.error))));
            const double offset = v.center - peak.frequency;
            const double width = b.high - b.low;
            const double miss = 0.5 * w * (offset * offset + width * width / 12.0);
            v.half =
                std::min(NextHalf(miss, w, v.phase), std::min(v.center - b.low, b.high - v.center));
            ++open;
        }
        std::int32_t bands[kStencil * TapAmplitude::kBlock];
        double f[kStencil * TapAmplitude::kBlock];
        double e[kStencil * TapAmplitude::kBlock];
        std::int32_t at[TapAmplitude::kBlock];  // each open peak's first point
        while (open > 0) {
            std::int32_t points = 0;
            for (std::int32_t p = 0; p < size; ++p) {
                if (!active[p]) {
                    continue;
                }
                const Vertex& v = vertex[p];
                const std::int32_t band = m.peaks[first + p].band;
                at[p] = points;
                bands[points] = band;
                f[points++] = v.center;
                if (!v.last) {
                    bands[points] = band;
                    f[points++] = v.center - v.half;
                    bands[points] = band;
                    f[points++] = v.center + v.half;
                }
            }
            ErrorsAt(m, bands, f, e, static_cast<std::size_t>(points));
            for (std::int32_t p = 0; p < size; ++p) {
                if (!active[p]) {
                    continue;
                }
                Vertex& v = vertex[p];
                ErrorPeak& peak = m.peaks[first + p];
                const PeakBracket b = BracketOf(m, first + p);
                const std::int32_t j = at[p];
                Keep(peak, v.sign, f[j], e[j]);
                bool fails = false;
                const bool ends = v.last;
                if (!ends) {
                    Keep(peak, v.sign, f[j + 1], e[j + 1]);
                    Keep(peak, v.sign, f[j + 2], e[j + 2]);
                    double next = 0.0;
                    double w2 = 0.0;
                    fails = ++v.steps > kMostVertexSteps ||
                            !ParabolaVertex(f[j + 1], f[j], f[j + 2], v.sign * e[j + 1],
                                            v.sign * e[j], v.sign * e[j + 2], next, w2) ||
                            !(next > b.low && next < b.high);
                    if (!fails) {
                        const double w = std::sqrt(w2);
                        const double move = std::fabs(next - v.center);
                        if (move > v.half) {
                            // The vertex lies outside the parabola's points, which did not
                            // span f*: the next ones do.
                            v.half = move;
                        } else {
                            v.last = w * (move + v.half) <= kConvergedPhases * v.phase;
                            const double miss = 0.5 * w * (move * move + v.half * v.half / 3.0);
                            v.half = NextHalf(miss, w, v.phase);
                        }
                        v.center = next;
                    }
                }
                if (fails || ends) {
                    active[p] = false;
                    --open;
                    if (fails) {
                        // The golden-section search starts from the sample, as everywhere.
                        const auto i = static_cast<std::size_t>(m.sample[first + p]);
                        peak.frequency = m.freq[i];
                        peak.error = m.error[i];
                        m.searched[first + p] = 0;
                        golden[listed++] = first + p;
                    }
                }
            }
        }
    }
    return listed;
}

// The largest signed error of the peak's sign near each peak of the block: a vertex search
// where it converges inside the peak's bracket, else a golden-section search of the bracket.
bool RefineBlock(void* context, std::int32_t block) {
    const auto& m = *static_cast<const Measure*>(context);
    const std::int32_t begin = block * kBlockPeaks;
    const std::int32_t end = std::min(m.peakCount - begin, kBlockPeaks) + begin;
    std::int32_t golden[kBlockPeaks];
    const std::int32_t listed = VertexSearch(m, begin, end, golden);
    GoldenSearch(m, golden, listed);
    return true;
}

// The golden-section search of a block of the listed peaks.
bool ListedBlock(void* context, std::int32_t block) {
    const auto& m = *static_cast<const Measure*>(context);
    const std::int32_t begin = block * kBlockPeaks;
    GoldenSearch(m, m.listed + begin, std::min(m.listedCount - begin, kBlockPeaks));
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
        // Each band's samples below its upper edge: the steps whose frequency stays below it,
        // which rise with the step, from the estimate on.
        std::vector<std::int32_t> inner(design.bands.size());
        std::vector<std::int32_t> bandStart;
        std::int32_t count = 0;
        for (std::size_t b = 0; b < design.bands.size(); ++b) {
            const double upper = design.bands[b].upper;
            const auto below = [&](std::int64_t i) {
                return first[b] + static_cast<double>(i) * step < upper;
            };
            auto n = static_cast<std::int64_t>(std::max(0.0, std::ceil((upper - first[b]) / step)));
            while (n > 0 && !below(n - 1)) {
                --n;
            }
            while (below(n)) {
                ++n;
            }
            inner[b] = static_cast<std::int32_t>(n);
            bandStart.push_back(count);
            count += inner[b] + 1;
        }
        bandStart.push_back(count);

        const auto samples = static_cast<std::size_t>(count);
        const std::unique_ptr<double[]> freq(new double[samples]);
        const std::unique_ptr<double[]> error(new double[samples]);
        const std::unique_ptr<std::int32_t[]> blockPeaks(new std::int32_t[samples]);
        const std::span<const double> designed = taps.first(static_cast<std::size_t>(design.order));
        std::vector<double> series(designed.size() / 2 + 1);
        // The constructor leaves the taps' series in `series`, which the kernels evaluate.
        const TapAmplitude amplitude(designed, design.symmetric, series);
        const std::int32_t blocks = (count - 1) / kBlockPoints + 1;
        std::vector<BlockSummary> summary(static_cast<std::size_t>(blocks));
        std::vector<ConstantValues> bandValues;
        for (std::size_t b = 0; b < design.bands.size(); ++b) {
            bandValues.push_back(
                {BandConstant(design, b), {design.bands[b].desired, design.bands[b].weight}});
        }
        double seriesSum = 0.0;
        for (const double s : series) {
            seriesSum += std::fabs(s);
        }
        Measure m{};
        m.series = AmplitudeSeriesOf(series.data(), designed.size(), design.symmetric);
        m.kernel = SelectedAmplitudeKernel();
        m.design = &design;
        m.bandValues = bandValues.data();
        m.seriesSum = seriesSum;
        m.step = step;
        m.firstSample = first.data();
        m.inner = inner.data();
        m.freq = freq.get();
        m.error = error.get();
        m.blockPeaks = blockPeaks.get();
        m.summary = summary.data();
        m.count = count;
        m.bandStart = bandStart.data();
        // A caller's function runs on the designing thread alone.
        DesignThreads threads(
            HasFunctionCurve(design) ? 1 : ThreadsFor(terms, kThreadedWork, kWorkPerThread));
        RunBlocks(&threads, blocks, SampleBlock, &m);

        // The blocks' findings in order: the first largest error stays the first, and each
        // block's peaks come between those at its first and last samples.
        bool notANumber = false;
        const auto consider = [&](double e, double f, std::int32_t b) {
            if (std::fabs(e) > result.largest) {
                result.largest = std::fabs(e);
                result.frequency = f;
                result.band = b;
            }
        };
        std::vector<std::int32_t> sample;
        const auto edge = [&](std::int32_t i) {
            const std::int32_t b = BandFrom(m, 0, i);
            if (PeakAt(error.get(), i, bandStart[b], bandStart[b + 1])) {
                result.peaks.push_back({freq[i], error[i], b});
                sample.push_back(i);
            }
        };
        std::size_t most = 0;  // peaks: the blocks' own and their first and last samples
        for (const BlockSummary& found : summary) {
            most += static_cast<std::size_t>(found.peaks) + 2;
        }
        result.peaks.reserve(most);
        sample.reserve(most);
        for (std::int32_t block = 0; block < blocks; ++block) {
            const BlockSummary& found = summary[static_cast<std::size_t>(block)];
            result.zeroFilterError = std::max(result.zeroFilterError, found.zeroFilterError);
            notANumber = notANumber || found.notANumber;
            consider(found.largest, found.frequency, found.band);
            const std::int32_t begin = block * kBlockPoints;
            const std::int32_t end = std::min(count - begin, kBlockPoints) + begin;
            edge(begin);
            std::int32_t b = 0;
            for (std::int32_t p = 0; p < found.peaks; ++p) {
                const std::int32_t i = blockPeaks[begin + p];
                b = BandFrom(m, b, i);
                result.peaks.push_back({freq[i], error[i], b});
                sample.push_back(i);
            }
            if (end - 1 > begin) {
                edge(end - 1);
            }
        }
        m.peaks = result.peaks.data();
        m.bandStart = bandStart.data();
        m.sample = sample.data();
        m.peakCount = static_cast<std::int32_t>(result.peaks.size());
        std::vector<char> searched(result.peaks.size());
        m.searched = searched.data();
        if (m.peakCount > 0) {
            RunBlocks(&threads, (m.peakCount - 1) / kBlockPeaks + 1, RefineBlock, &m);
        }
        // The largest error is the top of E's rounding at its peak, which the golden-section
        // search samples more densely than the vertex search: the peaks whose vertex may hold
        // the largest error within that rounding are searched so too, from their samples.
        double top = 0.0;
        std::size_t topPeak = 0;
        for (std::size_t p = 0; p < result.peaks.size(); ++p) {
            if (std::fabs(result.peaks[p].error) > top) {
                top = std::fabs(result.peaks[p].error);
                topPeak = p;
            }
        }
        std::vector<std::int32_t> listed;
        if (m.peakCount > 0) {
            const ErrorPeak& highest = result.peaks[topPeak];
            const double reach = kNoiseMargin * NoiseAt(m, highest.band, highest.frequency);
            for (std::size_t p = 0; p < result.peaks.size(); ++p) {
                ErrorPeak& peak = result.peaks[p];
                const auto i = static_cast<std::size_t>(sample[p]);
                if (searched[p] != 0 &&
                    !(std::fabs(peak.error) + kNoiseMargin * NoiseAt(m, peak.band, freq[i]) +
                          reach <
                      top)) {
                    peak.frequency = freq[i];
                    peak.error = error[i];
                    listed.push_back(static_cast<std::int32_t>(p));
                }
            }
        }
        m.listed = listed.data();
        m.listedCount = static_cast<std::int32_t>(listed.size());
        if (m.listedCount > 0) {
            RunBlocks(&threads, (m.listedCount - 1) / kBlockPeaks + 1, ListedBlock, &m);
        }

        for (const ErrorPeak& peak : result.peaks) {
            notANumber = notANumber || peak.error != peak.error;
            consider(peak.error, peak.frequency, peak.band);
        }
        if (result.band < 0) {
            result.band = 0;
            result.frequency = freq[0];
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
