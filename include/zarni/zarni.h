// Zarni's linear-phase FIR designer as a library: equiripple (Parks-McClellan) designs of any
// band layout, with the engine of the plug-in and its robust exchange. Standard library only.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace zarni {

// With f the frequency in cycles per sample (an edge divided by the sample rate) and M = (N - 1)/2,
// the response of the taps is H(f) = exp(-j 2 pi f M) A(f) for kBandpass and
// H(f) = exp(-j 2 pi f M) (+-j) A(f) for the antisymmetric types, A real.
enum class FilterType : std::int32_t {
    // Symmetric taps; A(f) approximates each band's desired value, weighted by its weight.
    kBandpass = 0,
    // Antisymmetric taps with H(f) ~ j desired f (the ideal differentiator's sign): the desired
    // response is desired x f and the weight is weight / f in a band whose desired value is above
    // 0, as the classic program and scipy define it. The plug-in's differentiator differs: there
    // the desired value stays constant and only the weight is divided by f.
    kDifferentiator = 1,
    // Antisymmetric taps with H(f) ~ -j desired for f > 0: the ideal Hilbert transformer
    // -j sgn(w) (HilbertSign picks scipy's sign instead).
    kHilbert = 2,
};

// The sign of a Hilbert transformer's response for f > 0.
enum class HilbertSign : std::int32_t {
    kIdeal = 0,     // -j, the ideal transformer's (and the plug-in's)
    kPositive = 1,  // +j, scipy.signal.remez's: every tap negated
};

// Which exchange designs the taps.
enum class Method : std::int32_t {
    // The plug-in's exchange where the plug-in's record can hold the design (at most 5 bands, the
    // plug-in's edge rules: 0 first and 0.5 last for more than one band; no differentiator) and
    // its taps are level (Outcome); where they are not, the robust exchange too, and the better
    // taps are kept: taps over a failure, level over not level, then the smaller largest
    // weighted error on the continuum. A run whose |delta| falls below its largest so far in 10
    // iterations will not level: the robust exchange takes over there, and the plug-in's
    // exchange runs on to its end only where the robust taps are not level either. A design the
    // record cannot hold goes to the robust exchange alone. Taps that are no design (all 0, not
    // numbers, or a weighted error above 10
    // times that of taps that are all 0) are never returned: kFailed, or DesignError where the
    // bands are met far below round-off at this length.
    kAuto = 0,
    // The plug-in's exchange alone, bit for bit the plug-in's taps; at most 50 iterations.
    kSpecified = 1,
    // The robust exchange alone. Its level taps are checked by their certificate (the weighted
    // error on the continuum stays within 5 % of the level it alternates at and of |delta|):
    // taps that fail it end kBroken. The only exchange for bands whose desired
    // value or weight varies. Its taps are the minimax optimum on the continuum of the bands,
    // not only on its grid: the true peaks of the error join the grid until the largest weighted
    // error on the continuum is within 1e-6 of |delta| (the specified exchange keeps the optimum
    // of its grid).
    kRobust = 2,
};

// Taps are level only where their weighted error, measured on the user's bands between grid
// points as well (forced zeros of the type and length included), is within the certificate's 5 %
// of the level its peaks alternate at and of |delta|.
enum class Outcome : std::int32_t {
    kLevel = 0,           // "OK..": the weighted error is level
    kIterationLimit = 1,  // "Results may be bad.": not level within maxIterations
    kBroken = 2,          // "Results may be bad.": the exchange levelled, but the taps do not
    kFailed = 3,          // a failure text; no taps
    kStopped = 4,         // "Stopped..": a stop request ended the exchange; taps of that iteration
};

// A band's desired amplitude or weight across the band, f in the unit of sampleRate. A number
// converts to a constant, so a band is still written {lower, upper, desired, weight}.
class BandValue {
  public:
    enum class Kind : std::int32_t {
        kConstant = 0,
        kSlope = 1,     // a straight line from its value at the lower edge to that at the upper
        kPoints = 2,    // (f, value) points joined by straight lines; outside them the end values
        kFunction = 3,  // a function of f, called where the exchange and the report need it
    };
    // How the values of kPoints are given and joined.
    enum class Scale : std::int32_t {
        kLinear = 0,
        kDecibels = 1,  // 20 log10 of the amplitude, joined in dB
    };

    BandValue(double constant = 0.0) noexcept : constant_(constant) {}  // NOLINT: a number is one
    static BandValue Slope(double atLower, double atUpper);
    // One value per frequency; the frequencies rise strictly.
    static BandValue Points(std::vector<double> frequencies, std::vector<double> values,
                            Scale scale = Scale::kLinear);
    // Called on the thread that called Design, one call at a time; an exception it throws leaves
    // Design after the exchange, and a value that is not finite (or, for a weight, not above 0)
    // ends the design with DesignError naming the band and the frequency.
    static BandValue Function(std::function<double(double)> function);

    Kind kind() const noexcept { return kind_; }
    double constant() const noexcept { return constant_; }  // kConstant: the value, else 0
    double atLower() const noexcept { return atLower_; }    // kSlope
    double atUpper() const noexcept { return atUpper_; }
    const std::vector<double>& frequencies() const noexcept { return frequencies_; }  // kPoints
    const std::vector<double>& values() const noexcept { return values_; }
    Scale scale() const noexcept { return scale_; }
    const std::function<double(double)>& function() const noexcept { return function_; }

  private:
    Kind kind_ = Kind::kConstant;
    double constant_ = 0.0;
    double atLower_ = 0.0;
    double atUpper_ = 0.0;
    std::vector<double> frequencies_;
    std::vector<double> values_;
    Scale scale_ = Scale::kLinear;
    std::function<double(double)> function_;
};

struct Band {
    double lower = 0.0;  // edge in the unit of sampleRate, 0 <= lower < upper <= sampleRate / 2
    double upper = 0.0;  // bands ascend and do not touch: upper < the next band's lower
    // The amplitude, finite (kDifferentiator: a constant is the slope per cycle per sample, the
    // amplitude desired x f; a value that varies is the amplitude itself).
    BandValue desired = 0.0;
    // The weight of the band's error, finite and above 0 (kDifferentiator: a constant is divided
    // by f where the desired slope is a constant above 0; a value that varies is used as it is).
    BandValue weight = 1.0;
};

// One design. Invalid fields are refused with DesignError, never clamped.
struct FilterDesign {
    std::int32_t taps = 0;  // N, number of taps: >= 1, >= 2 for the antisymmetric types
    std::vector<Band> bands;
    FilterType type = FilterType::kBandpass;
    double sampleRate = 1.0;          // Hz or any unit of the edges, finite and > 0
    std::int32_t gridDensity = 16;    // grid points per approximating function, >= 2
    std::int32_t maxIterations = 50;  // >= 1; kSpecified takes at most 50
    Method method = Method::kAuto;
    HilbertSign hilbertSign = HilbertSign::kIdeal;
    bool report = true;  // measure the per-band report
    // The robust exchange's optimum: on the continuum of the bands (true), or on its grid (false),
    // the problem scipy.signal.remez and the classic program pose.
    bool continuous = true;
    // Threads the design may use, 0 to 16: 0 takes the default, the count in the environment
    // variable ZARNI_THREADS where it holds one (1 to 16), else the cores the process may use
    // (its affinity mask and CPU quota). Short designs use fewer. The taps do not depend on it.
    std::int32_t threads = 0;
};

// What the taps achieve in one band, measured on a grid 16 times finer than the design grid.
struct BandReport {
    double lower = 0.0;    // the band as the design grid covers it, in the unit of sampleRate,
    double upper = 0.0;    // never outside the band (one edge where the grid keeps one point)
    double desired = 0.0;  // a varying value: at worstFrequency
    double weight = 0.0;
    bool passBand = false;              // desired value other than 0 (somewhere in the band)
    double largestGainDb = 0.0;         // 20 log10 of the largest |A| (|A / D(f)| for a
                                        // varying desired value, where D(f) is not 0)
    double smallestGainDb = 0.0;        // 20 log10 of the smallest |A|
    double rippleDb = 0.0;              // pass bands: largest - smallest gain, else 0
    double attenuationDb = 0.0;         // stop bands: -largestGainDb, else 0
    double largestDeviation = 0.0;      // largest |A - D(f)|: from the curve, where it varies
    double largestWeightedError = 0.0;  // largest |W(f) (D(f) - A(f))|
    double worstFrequency = 0.0;        // where that error lies, in the unit of sampleRate
};

struct DesignResult {
    std::vector<double> taps;     // N taps; empty when outcome is kFailed
    double deviation = 0.0;       // |delta| of the exchange's last interpolation
    std::int32_t iterations = 0;  // exchange iterations run (the robust refinement's included)
    Outcome outcome = Outcome::kFailed;
    std::string text;                   // the engine's status or failure text, "OK.." when level
    Method path = Method::kSpecified;   // the exchange that designed the taps
    bool fellBack = false;              // the robust exchange took over from the specified one
    std::vector<BandReport> bands;      // empty when not asked for, no taps or no report possible
    double largestWeightedError = 0.0;  // over all bands of the report; NaN without a report
};

// A field that no design can have. what() is "field: rule".
class DesignError : public std::invalid_argument {
  public:
    DesignError(const std::string& field, const std::string& rule);
    const std::string& field() const noexcept { return field_; }  // as named in FilterDesign
    const std::string& rule() const noexcept { return rule_; }

  private:
    std::string field_;
    std::string rule_;
};

// Designs the taps. Throws DesignError for an invalid design (also the largest weight times the
// largest |desired| above 1e280, where weighted errors leave the range of a double) and for one
// whose bands are met far below round-off at its length; an exchange that fails returns outcome
// kFailed with its text. Designs run one at a time in the process; callers on several
// threads wait for each other.
DesignResult Design(const FilterDesign& design);

// A target curve read from text: (frequency, gain) points for a band's desired value or weight.
struct CurveTable {
    std::vector<double> frequencies;  // in the unit of the rate, rising, 0 to sampleRate / 2
    std::vector<double> values;       // gains, finite, as scale says
    BandValue::Scale scale = BandValue::Scale::kLinear;
    std::vector<std::int64_t> lines;  // the line each point came from, from 1

    BandValue Value() const { return BandValue::Points(frequencies, values, scale); }
};

// How the gains of a curve are given.
enum class CurveGains : std::int32_t {
    kFromHeader = 0,  // as the header line says: "dB" in it for dB, "lin" or "gain" for linear
    kLinear = 1,
    kDecibels = 2,
};

// Text that is no curve. what() is "line N: rule", or the rule alone (line 0) where no line is to
// blame: a file that cannot be read ("cannot read it: no such file") or holds no lines.
class CurveError : public std::runtime_error {
  public:
    CurveError(std::int64_t line, const std::string& rule);
    std::int64_t line() const noexcept { return line_; }
    const std::string& rule() const noexcept { return rule_; }

  private:
    std::int64_t line_;
    std::string rule_;
};

// Reads a curve: one point per line, frequency then gain, separated by a comma, a semicolon, tabs
// or spaces (further columns, such as a phase, are ignored); empty lines and lines from '#' are
// skipped; one header line of words may come before the first point. gains other than
// kFromHeader overrides the header. Throws CurveError for no points, a field that is not a
// number, a line with one field, a value that is not finite, a frequency not above the one
// before, below 0 or above sampleRate / 2, a line longer than 4096 characters, or gains whose
// unit neither the header nor gains says.
CurveTable ReadCurve(std::istream& text, double sampleRate,
                     CurveGains gains = CurveGains::kFromHeader);

// ReadCurve of a file; one that cannot be read (no such file, a folder) is CurveError of line 0.
CurveTable ReadCurveFile(const std::string& path, double sampleRate,
                         CurveGains gains = CurveGains::kFromHeader);

// The shortest length the bands may need to meet figuresDb: one figure per band, the pass-band
// ripple allowed (peak to peak, dB) for a band with a desired value other than 0, the attenuation
// required (dB) for a stop band. The design's taps are not read. At most 5 bands, constant
// desired values and weights.
struct LengthEstimate {
    std::int32_t taps = 0;         // the formula rounded up to the parity the bands need
    std::int32_t step = 1;         // 2 when only every other length can meet the bands
    double formulaLength = 0.0;    // the formula's value at the transition that set taps
    std::int32_t transition = -1;  // between bands transition and transition + 1; -1 for none
    std::string reason;            // how taps came about
};

LengthEstimate EstimateLength(const FilterDesign& design, const std::vector<double>& figuresDb);

// One trial of the length search.
struct LengthTrial {
    std::int32_t taps = 0;
    bool met = false;     // every figure met
    std::string failure;  // the design's failure text, else empty
};

struct LengthSearchResult {
    LengthEstimate estimate;
    bool met = false;       // design meets every figure
    FilterDesign settings;  // as designed: taps the chosen length, the weights used
    DesignResult design;    // of the chosen length, or of the last one tried
    std::vector<LengthTrial> trials;
    std::string explanation;  // which length was chosen and why, or which figure failed
};

// From the estimate, designs lengths one step apart until every figure is met, as the reference
// host's "--order auto" does: with weightsFromFigures (bandpass only) the weights follow from the
// figures so that the equiripple error meets them all at once. No length above longest taps is
// designed and at most maxTrials designs are made. kBandpass and kHilbert only.
LengthSearchResult SearchLength(const FilterDesign& design, const std::vector<double>& figuresDb,
                                bool weightsFromFigures = true, std::int32_t longest = 2048,
                                std::int32_t maxTrials = 64);

}  // namespace zarni
