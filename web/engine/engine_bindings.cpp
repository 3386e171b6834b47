// The engine as the page's worker calls it. Designs come in as plain objects and go back as
// plain objects with the taps in a Float64Array, so no bit is lost on the way; the library's
// refusal comes back as its field and rule, never as an exception into JavaScript.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "command_line.h"
#include "design/coefficient_file.h"
#include "design/sample_rate_units.h"
#include "engine/state_bytes.h"
#include "library/check_design.h"
#include "library/engine_forms.h"
#include "outcome_summary.h"
#include "state_design.h"
#include "status_hints.h"
#include "tap_text.h"
#include "wav_file.h"
#include "zarni/zarni.h"

namespace zarni::web {
namespace {

using emscripten::val;

// The most bands a page design may have: beyond it the table is not a filter anyone types.
constexpr std::size_t kMaxPageBands = 64;
// The largest whole sample rate the WAV and JSON formats carry.
constexpr double kLargestWholeRate = 2147483647.0;

val Float64Array(std::span<const double> values) {
    return val(emscripten::typed_memory_view(values.size(), values.data())).call<val>("slice");
}

val Uint8Array(std::span<const std::uint8_t> bytes) {
    return val(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<val>("slice");
}

std::vector<double> Doubles(const val& array) {
    return emscripten::convertJSArrayToNumberVector<double>(array);
}

val Refusal(const std::string& field, const std::string& rule) {
    val refused = val::object();
    refused.set("field", field);
    refused.set("rule", rule);
    refused.set("text", field + ": " + rule);
    val out = val::object();
    out.set("refused", refused);
    return out;
}

// A number field of a JavaScript object, or nullopt where it is missing or not a number.
std::optional<double> NumberOf(const val& plan, const char* name) {
    if (plan.isNull() || plan.isUndefined()) {
        return std::nullopt;
    }
    const val v = plan[name];
    if (!v.isNumber()) {
        return std::nullopt;
    }
    return v.as<double>();
}

// A whole number field of an object, held to the 32-bit range so that the library's rule names the
// limit; fallback where it is missing or not a number.
std::int32_t WholeOf(const val& plan, const char* name, std::int32_t fallback) {
    const std::optional<double> v = NumberOf(plan, name);
    if (!v || std::isnan(*v)) {
        return fallback;
    }
    return static_cast<std::int32_t>(std::clamp(*v, -2147483648.0, 2147483647.0));
}

// The page's design as the library's. Fields the page cannot get wrong (the type's menu) are
// taken as they come; numbers are handed over unchanged for the library to judge.
FilterDesign DesignOf(const val& plan) {
    FilterDesign d;
    d.type = static_cast<FilterType>(WholeOf(plan, "type", 0));
    d.taps = WholeOf(plan, "taps", 0);
    d.sampleRate = NumberOf(plan, "sampleRate").value_or(NAN);
    d.gridDensity = WholeOf(plan, "gridDensity", 16);
    d.maxIterations = WholeOf(plan, "maxIterations", 50);
    d.method = static_cast<Method>(WholeOf(plan, "method", 0));
    d.hilbertSign = static_cast<HilbertSign>(WholeOf(plan, "hilbertSign", 0));
    const val bands = plan["bands"];
    if (!bands.isArray()) {
        return d;  // no bands: the library refuses the design for it
    }
    const auto count = std::min<std::size_t>(bands["length"].as<std::size_t>(), kMaxPageBands);
    for (std::size_t b = 0; b < count; ++b) {
        val band = bands[b];
        if (band.isNull() || band.isUndefined()) {
            band = val::object();  // a band of no numbers, refused as such
        }
        d.bands.push_back(
            {NumberOf(band, "lower").value_or(NAN), NumberOf(band, "upper").value_or(NAN),
             NumberOf(band, "desired").value_or(NAN), NumberOf(band, "weight").value_or(NAN)});
    }
    return d;
}

val ResultObject(const DesignResult& r) {
    val out = val::object();
    out.set("taps", Float64Array(r.taps));
    out.set("deviation", r.deviation);
    out.set("iterations", r.iterations);
    out.set("outcome", static_cast<int>(r.outcome));
    out.set("text", r.text);
    out.set("hint", host::StatusHint(r.text, r.path == Method::kRobust || r.fellBack));
    out.set("path", static_cast<int>(r.path));
    out.set("fellBack", r.fellBack);
    out.set("largestWeightedError", r.largestWeightedError);
    val bands = val::array();
    for (const BandReport& b : r.bands) {
        val band = val::object();
        band.set("lower", b.lower);
        band.set("upper", b.upper);
        band.set("desired", b.desired);
        band.set("weight", b.weight);
        band.set("passBand", b.passBand);
        band.set("largestGainDb", b.largestGainDb);
        band.set("smallestGainDb", b.smallestGainDb);
        band.set("rippleDb", b.rippleDb);
        band.set("attenuationDb", b.attenuationDb);
        band.set("largestDeviation", b.largestDeviation);
        band.set("largestWeightedError", b.largestWeightedError);
        band.set("worstFrequency", b.worstFrequency);
        bands.call<void>("push", band);
    }
    out.set("bands", bands);
    return out;
}

// {result} for a design of the given length; with plan.figures (one per band, dB) the shortest
// length that meets them, {result, search}. {refused} where the library refuses the design.
val Design(const val& plan) {
    const FilterDesign d = DesignOf(plan);
    try {
        const val figures = plan["figures"];
        val out = val::object();
        if (figures.isArray()) {
            const std::int32_t longest = WholeOf(plan, "longest", 2048);
            const LengthSearchResult s = SearchLength(d, Doubles(figures), true, longest);
            val search = val::object();
            search.set("met", s.met);
            search.set("estimate", s.estimate.taps);
            search.set("reason", s.estimate.reason);
            search.set("explanation", s.explanation);
            search.set("taps", s.settings.taps);
            val weights = val::array();
            for (const Band& b : s.settings.bands) {
                weights.call<void>("push", b.weight.constant());
            }
            search.set("weights", weights);
            val trials = val::array();
            for (const LengthTrial& t : s.trials) {
                val trial = val::object();
                trial.set("taps", t.taps);
                trial.set("met", t.met);
                trial.set("failure", t.failure);
                trials.call<void>("push", trial);
            }
            search.set("trials", trials);
            out.set("search", search);
            out.set("result", ResultObject(s.design));
            return out;
        }
        out.set("result", ResultObject(zarni::Design(d)));
        return out;
    } catch (const DesignError& e) {
        return Refusal(e.field(), e.rule());
    }
}

// How the taps came about, in the words zarni-host writes into a C header.
std::string OutcomeOf(const val& result) {
    if (result.isNull() || result.isUndefined()) {
        return host::OutcomeSummary({}, "", false);
    }
    host::DesignOutcome outcome;
    host::DesignResultRecord record;
    record.designed = 1;
    record.iterations = WholeOf(result, "iterations", 0);
    record.path = WholeOf(result, "path", 0);
    record.fellBack = result["fellBack"].isTrue() ? 1 : 0;
    outcome.result = record;
    const val text = result["text"];
    return host::OutcomeSummary(outcome, text.isString() ? text.as<std::string>() : "", true);
}

// The taps of result as one of the text formats: "file" the plug-in's coefficient file, or the
// host's "hex", "c", "csv" and "json".
val TapText(const val& result, const std::string& format, double sampleRate) {
    if (result.isNull() || result.isUndefined()) {
        return Refusal("design", "no taps to write");
    }
    const std::vector<double> values = Doubles(result["taps"]);
    if (format == "file") {
        std::string text;
        for (const double v : values) {
            text += design::CoefficientLine(v) + "\n";
        }
        return val(text);
    }
    const bool whole = std::isfinite(sampleRate) && sampleRate >= 1 &&
                       sampleRate <= kLargestWholeRate && std::floor(sampleRate) == sampleRate;
    if (format == "json" && !whole) {
        return Refusal("sampleRate", "JSON carries a whole number of Hz");
    }
    const host::TapFormat f = format == "hex"    ? host::TapFormat::kHex
                              : format == "c"    ? host::TapFormat::kC
                              : format == "csv"  ? host::TapFormat::kCsv
                              : format == "json" ? host::TapFormat::kJson
                                                 : host::TapFormat::kText;
    return val(host::TapText(values, f, whole ? static_cast<std::int32_t>(sampleRate) : 0,
                             OutcomeOf(result)));
}

val WavBytes(const val& taps, double sampleRate) {
    if (!(std::isfinite(sampleRate) && sampleRate >= 1 && sampleRate <= kLargestWholeRate &&
          std::floor(sampleRate) == sampleRate)) {
        return Refusal("sampleRate", "a WAV file's rate is a whole number of Hz");
    }
    const std::vector<double> values = Doubles(taps);
    val out = val::object();
    out.set("bytes", Uint8Array(host::WavBytes(values, static_cast<std::int32_t>(sampleRate))));
    return out;
}

// The plug-in's saved state of the design and its taps; {refused} where the plug-in's record
// cannot hold the design.
val StateOf(const val& plan, const val& taps, const std::string& status) {
    const FilterDesign d = DesignOf(plan);
    try {
        library::CheckDesign(d);
    } catch (const DesignError& e) {
        return Refusal(e.field(), e.rule());
    }
    const std::optional<design::DesignSettings> settings = library::SettingsFor(d);
    if (!settings) {
        return Refusal("design",
                       "the plug-in holds at most 5 bands, edges rising strictly from 0 to half "
                       "the sample rate when there are several bands, and no differentiator");
    }
    // The record keeps no first edge: the plug-in starts band 1 at 0 Hz.
    if (settings->edges[0] != 0.0) {
        return Refusal("design",
                       "the plug-in's band 1 starts at 0 Hz, and its state keeps no other start");
    }
    val out = val::object();
    out.set("bytes", Uint8Array(StateBytes(*settings, status, Doubles(taps))));
    return out;
}

// A saved state's design with the edges in the unit of sampleRate; null for bytes that are no
// saved state.
val ReadState(const val& bytes, double sampleRate) {
    const std::vector<std::uint8_t> data =
        emscripten::convertJSArrayToNumberVector<std::uint8_t>(bytes);
    const std::optional<host::StateDesign> state = host::DecodeStateDesign(data);
    if (!state) {
        return val::null();
    }
    const design::DesignSettings& s = state->settings;
    val out = val::object();
    out.set("taps", s.order);
    out.set("filterType", s.filterType);
    out.set("gridDensity", s.gridDensity);
    val bands = val::array();
    const int count = std::clamp(s.bandCount, 0, design::kMaxBands);
    for (int b = 0; b < count; ++b) {
        val band = val::object();
        band.set("lower", design::FractionToHertz(s.edges[2 * b], sampleRate));
        band.set("upper", design::FractionToHertz(s.edges[2 * b + 1], sampleRate));
        band.set("desired", s.desired[b]);
        band.set("weight", s.weights[b]);
        bands.call<void>("push", band);
    }
    out.set("bands", bands);
    out.set("coefficients", Float64Array(state->taps));
    return out;
}

}  // namespace
}  // namespace zarni::web

EMSCRIPTEN_BINDINGS(zarni_engine) {
    emscripten::function("design", &zarni::web::Design);
    emscripten::function("tapText", &zarni::web::TapText);
    emscripten::function("wavBytes", &zarni::web::WavBytes);
    emscripten::function("stateBytes", &zarni::web::StateOf);
    emscripten::function("readState", &zarni::web::ReadState);
}
