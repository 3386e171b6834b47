#include "curve_design.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "analysis/freqz.h"
#include "analysis/report_text.h"
#include "exit_status.h"
#include "host_abi.h"
#include "run_outputs.h"
#include "tap_text.h"
#include "wav_file.h"
#include "zarni/zarni.h"

namespace zarni::host {

namespace {

constexpr std::int32_t kDefaultTaps = 75;  // the plug-in's default order

// A curve run was refused; the text has been said.
struct Refused {};

[[noreturn]] void Refuse(const std::string& text) {
    std::fprintf(stderr, "zarni-host: %s\n", text.c_str());
    throw Refused{};
}

double Number(const std::string& option, const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value)) {
        Refuse(option + " " + text + ": not a number");
    }
    return value;
}

// Options that only the dialog or the instance can serve.
void RefuseDialogOptions(const Options& options) {
    const std::pair<bool, const char*> dialogOnly[] = {
        {options.autoOrder, "--order auto"},
        {options.bands.has_value(), "--bands"},
        {options.writeFile, "--write-file"},
        {options.plotFile.has_value(), "--plot"},
        {options.responseFile.has_value(), "--response"},
        {options.saveState.has_value(), "--save-state"},
        {options.loadState.has_value(), "--load-state"},
        {options.lengthMode.has_value() || options.length.has_value(), "--length-mode/--length"},
        {options.pullPlay || !options.pullVarLen.empty(), "--pull-play/--pull-varlen"},
        {options.describe, "--describe"},
        {options.json, "--json"},
        {!options.design, "--no-update"},
        {options.method == kMethodSpecified, "--method specified"},
        {options.desiredCurve.has_value() && !options.desired.empty(), "--desired"},
        {options.weightCurve.has_value() && !options.weights.empty(), "--weights"},
    };
    for (const auto& [given, name] : dialogOnly) {
        if (given) {
            Refuse(std::string(name) +
                   " does not go with a curve: a curve is designed by the design library's robust "
                   "exchange, not through the dialog (the bands follow from --edges)");
        }
    }
}

CurveTable ReadTable(const std::string& path, const Options& options, bool weight) {
    CurveGains gains = CurveGains::kFromHeader;
    if (options.curveGains) {
        gains = *options.curveGains == "db" ? CurveGains::kDecibels : CurveGains::kLinear;
    }
    try {
        CurveTable table = ReadCurveFile(path, options.rate, gains);
        for (std::size_t k = 0; weight && k < table.values.size(); ++k) {
            if (table.scale == BandValue::Scale::kLinear && !(table.values[k] > 0.0)) {
                throw CurveError(table.lines[k], "a weight must be above 0");
            }
        }
        return table;
    } catch (const CurveError& error) {
        Refuse(path + ": " + error.what());
    }
}

FilterDesign DesignOf(const Options& options) {
    FilterDesign d;
    d.sampleRate = options.rate;
    d.method = Method::kRobust;
    d.taps = kDefaultTaps;
    if (options.order) {
        const double taps = Number("--order", *options.order);
        if (taps != std::floor(taps) || taps < 1 || taps > (1 << 24)) {
            Refuse("--order " + *options.order + ": a whole number of taps from 1");
        }
        d.taps = static_cast<std::int32_t>(taps);
    }
    if (options.density) {
        const double density = Number("--density", *options.density);
        if (density != std::floor(density) || density < 2 || density > (1 << 16)) {
            Refuse("--density " + *options.density + ": a whole number from 2");
        }
        d.gridDensity = static_cast<std::int32_t>(density);
    }
    if (options.filterType) {
        d.type = *options.filterType == "2"   ? FilterType::kDifferentiator
                 : *options.filterType == "3" ? FilterType::kHilbert
                                              : FilterType::kBandpass;
    }
    if (options.threads) {
        d.threads = *options.threads;
    }
    std::vector<double> edges{0, options.rate / 2.0};
    if (!options.edges.empty()) {
        edges.clear();
        for (const std::string& e : options.edges) {
            edges.push_back(Number("--edges", e));
        }
    }
    if (edges.size() % 2 != 0) {
        Refuse("--edges: two edges per band");
    }
    const std::size_t count = edges.size() / 2;
    const auto values = [&](const std::vector<std::string>& texts, const char* name,
                            double fallback) {
        std::vector<double> out(count, fallback);
        if (!texts.empty() && texts.size() != count) {
            Refuse(std::string(name) + ": one value per band (" + std::to_string(count) +
                   " bands)");
        }
        for (std::size_t b = 0; b < texts.size(); ++b) {
            out[b] = Number(name, texts[b]);
        }
        return out;
    };
    if (!options.desiredCurve && options.desired.empty()) {
        Refuse("--weight-curve needs --desired or --desired-curve");
    }
    const std::vector<double> desired = values(options.desired, "--desired", 0);
    const std::vector<double> weights = values(options.weights, "--weights", 1);
    std::optional<BandValue> desiredCurve;
    std::optional<BandValue> weightCurve;
    if (options.desiredCurve) {
        desiredCurve = ReadTable(*options.desiredCurve, options, false).Value();
    }
    if (options.weightCurve) {
        weightCurve = ReadTable(*options.weightCurve, options, true).Value();
    }
    for (std::size_t b = 0; b < count; ++b) {
        d.bands.push_back({edges[2 * b], edges[2 * b + 1],
                           desiredCurve ? *desiredCurve : BandValue(desired[b]),
                           weightCurve ? *weightCurve : BandValue(weights[b])});
    }
    return d;
}

// Per band: against a curve the deviation from it and the gain relative to it, else the figures
// of a flat band; then the weighted error beside |delta|.
void Report(const DesignResult& r, const FilterDesign& d) {
    for (std::size_t b = 0; b < r.bands.size(); ++b) {
        const BandReport& band = r.bands[b];
        std::fprintf(stderr, "band %zu  %.1f - %.1f Hz  ", b + 1, band.lower, band.upper);
        if (d.bands[b].desired.kind() != BandValue::Kind::kConstant) {
            std::fprintf(stderr,
                         "largest deviation from the curve %.6g (gain %+.4f to %+.4f dB of it)  ",
                         band.largestDeviation, band.smallestGainDb, band.largestGainDb);
        } else if (band.passBand) {
            std::fprintf(stderr, "desired %g  ripple %.4g dB  largest deviation %.6g  ",
                         band.desired, band.rippleDb, band.largestDeviation);
        } else {
            std::fprintf(stderr, "desired 0  attenuation %.2f dB  ", band.attenuationDb);
        }
        std::fprintf(stderr, "weighted error %.6g at %.1f Hz\n", band.largestWeightedError,
                     band.worstFrequency);
    }
    std::fprintf(stderr, "weighted error: largest measured %.6g, engine |delta| %.6g\n",
                 r.largestWeightedError, r.deviation);
    std::fprintf(stderr, "design: the robust exchange, %d iterations\n", r.iterations);
}

// Whether a band's desired value is other than 0 at f, an edge of the band.
bool PassesAt(const BandValue& value, const Band& band, double f) {
    switch (value.kind()) {
        case BandValue::Kind::kConstant:
            return value.constant() != 0.0;
        case BandValue::Kind::kSlope:
            return (f == band.lower ? value.atLower() : value.atUpper()) != 0.0;
        case BandValue::Kind::kPoints: {
            if (value.scale() == BandValue::Scale::kDecibels) {
                return true;
            }
            const std::vector<double>& x = value.frequencies();
            const std::vector<double>& y = value.values();
            if (f <= x.front()) {
                return y.front() != 0.0;
            }
            if (f >= x.back()) {
                return y.back() != 0.0;
            }
            std::size_t k = 1;
            while (x[k] < f) {
                ++k;
            }
            return y[k - 1] + (y[k] - y[k - 1]) * (f - x[k - 1]) / (x[k] - x[k - 1]) != 0.0;
        }
        case BandValue::Kind::kFunction:
            return false;
    }
    return false;
}

// Where the length and symmetry force the gain to 0 at an edge the curve asks gain of, the line
// that names it and the change that removes it; empty where none is.
std::string ForcedZeroCause(const FilterDesign& d) {
    const bool symmetric = d.type == FilterType::kBandpass;
    const bool odd = d.taps % 2 != 0;
    const double nyquist = d.sampleRate / 2;
    std::string causes;
    const auto add = [&causes](const std::string& cause) {
        causes += (causes.empty() ? "" : "; ") + cause;
    };
    const Band& first = d.bands.front();
    // A differentiator's constant is a slope, 0 at 0 Hz.
    const bool slope =
        d.type == FilterType::kDifferentiator && first.desired.kind() == BandValue::Kind::kConstant;
    if (!symmetric && !slope && first.lower == 0 && PassesAt(first.desired, first, 0)) {
        add("a differentiator or Hilbert transformer is zero at 0 Hz, where band 1 asks for "
            "gain: start the band above 0 Hz with --edges");
    }
    const Band& last = d.bands.back();
    if (last.upper == nyquist && symmetric == !odd && PassesAt(last.desired, last, nyquist)) {
        add(std::string(symmetric ? "a symmetric filter of even length"
                                  : "an antisymmetric filter of odd length") +
            " (" + std::to_string(d.taps) + " taps) is zero at the Nyquist frequency, where band " +
            std::to_string(d.bands.size()) + " asks for gain: use --order " +
            std::to_string(d.taps + 1));
    }
    return causes;
}

// What a result that is not level means for a curve and what to change.
std::string Hint(const DesignResult& r) {
    if (r.outcome == Outcome::kFailed) {
        return "the robust exchange left no usable taps at this length: try fewer taps, another "
               "--density, or bands that leave less of 0 Hz to Nyquist uncovered";
    }
    return "the robust exchange did not level the error against the curve: try another --order "
           "or --density, or a smoother curve";
}

int Run(const Options& options) {
    RefuseDialogOptions(options);
    const FilterDesign d = DesignOf(options);
    DesignResult r;
    try {
        r = Design(d);
    } catch (const DesignError& error) {
        Refuse(error.what());
    }
    // As the dialog's run: --quiet silences the progress, never the outcome.
    std::fprintf(stderr, "status: %s\n", r.text.c_str());
    const std::string cause = ForcedZeroCause(d);
    if (r.outcome == Outcome::kFailed) {
        std::fprintf(stderr, "zarni-host: %s\n", (cause.empty() ? Hint(r) : cause).c_str());
        return kExitFailed;
    }
    Report(r, d);
    if (!cause.empty()) {
        std::fprintf(stderr, "zarni-host: %s\n", cause.c_str());
    } else if (r.outcome != Outcome::kLevel) {
        std::fprintf(stderr, "zarni-host: %s\n", Hint(r).c_str());
    }
    int status = r.outcome == Outcome::kLevel && cause.empty() ? kExitFinished : kExitMayBeBad;
    std::string reason;
    if (options.wavFile && !WriteFile(*options.wavFile, WavBytes(r.taps, options.rate), reason)) {
        std::fprintf(stderr, "zarni-host: cannot write %s: %s\n", options.wavFile->c_str(),
                     reason.c_str());
        status = Worse(status, kExitFileFailed);
    }
    if (options.freqzPoints) {
        if (const auto points = analysis::Freqz(r.taps, *options.freqzPoints, options.rate)) {
            std::fputs(analysis::FormatFreqz(*points).c_str(), stdout);
        }
    }
    if (options.print) {
        // The C header's comment says the outcome as the dialog's run does.
        const std::string outcome = "status \"" + r.text + "\", the robust exchange, " +
                                    std::to_string(r.iterations) + " iterations";
        std::fputs(TapText(r.taps, options.format, options.rate, outcome).c_str(), stdout);
    }
    return status;
}

}  // namespace

int RunCurveDesign(const Options& options) {
    try {
        return Run(options);
    } catch (const Refused&) {
        return kExitBadOption;
    }
}

}  // namespace zarni::host
