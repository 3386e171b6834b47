#include "analysis/report_json.h"

#include "analysis/typed_hertz.h"

namespace zarni::analysis {

namespace {

void Field(JsonWriter& json, std::string_view key, double value) {
    json.Key(key);
    json.Number(value);
}

void WriteChecks(JsonWriter& json, const std::vector<FigureCheck>& checks) {
    json.BeginArray();
    for (const FigureCheck& check : checks) {
        json.BeginObject();
        json.Key("band");
        json.Integer(check.band + 1);
        json.Key("passBand");
        json.Bool(check.passBand);
        Field(json, "requiredDb", check.requiredDb);
        Field(json, "achievedDb", check.achievedDb);
        json.Key("met");
        json.Bool(check.met);
        json.EndObject();
    }
    json.EndArray();
}

}  // namespace

void WriteSettings(JsonWriter& json, const design::DesignSettings& settings, double sampleRate) {
    json.BeginObject();
    json.Key("order");
    json.Integer(settings.order);
    json.Key("filterType");
    json.Integer(settings.filterType);
    json.Key("bandCount");
    json.Integer(settings.bandCount);
    json.Key("gridDensity");
    json.Integer(settings.gridDensity);
    Field(json, "sampleRate", sampleRate);
    json.Key("bands");
    json.BeginArray();
    for (int b = 0; b < settings.bandCount && b < design::kMaxBands; ++b) {
        json.BeginObject();
        Field(json, "lowerHz", TypedHertz(settings.edges[2 * b], sampleRate));
        Field(json, "upperHz", TypedHertz(settings.edges[2 * b + 1], sampleRate));
        Field(json, "lower", settings.edges[2 * b]);
        Field(json, "upper", settings.edges[2 * b + 1]);
        Field(json, "desired", settings.desired[b]);
        Field(json, "weight", settings.weights[b]);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

void WriteReport(JsonWriter& json, const RippleReport& report, double sampleRate) {
    json.BeginObject();
    Field(json, "largestWeightedError", report.largestWeightedError);
    Field(json, "designGridStep", report.designGridStep);
    Field(json, "fineGridStep", report.fineGridStep);
    json.Key("finePerStep");
    json.Integer(report.finePerStep);
    json.Key("bands");
    json.BeginArray();
    for (const BandReport& band : report.bands) {
        json.BeginObject();
        Field(json, "lowerHz", TypedHertz(band.lower, sampleRate));
        Field(json, "upperHz", TypedHertz(band.upper, sampleRate));
        Field(json, "desired", band.desired);
        Field(json, "weight", band.weight);
        json.Key("passBand");
        json.Bool(band.passBand);
        json.Key("points");
        json.Integer(band.points);
        Field(json, "largestGainDb", band.largestGainDb);
        Field(json, "smallestGainDb", band.smallestGainDb);
        if (band.passBand) {
            json.Key("gainVanishes");
            json.Bool(band.gainVanishes);
        }
        if (band.passBand && !band.gainVanishes) {
            Field(json, "rippleDb", band.rippleDb);
        } else if (band.passBand) {
            // No ripple figure describes a band whose gain falls to 0.
            json.Key("rippleDb");
            json.Null();
        } else {
            Field(json, "attenuationDb", band.attenuationDb);
        }
        Field(json, "largestDeviation", band.largestDeviation);
        Field(json, "largestWeightedError", band.largestWeightedError);
        Field(json, "worstFrequencyHz", TypedHertz(band.worstFrequency, sampleRate));
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

void WriteTaps(JsonWriter& json, std::span<const double> taps) {
    json.BeginArray();
    for (const double tap : taps) {
        json.ExactNumber(tap);
    }
    json.EndArray();
}

void WriteLengthSearch(JsonWriter& json, const LengthSearch& search) {
    json.BeginObject();
    json.Key("estimate");
    json.Integer(search.estimate.length);
    json.Key("estimateReason");
    json.String(search.estimate.reason);
    json.Key("step");
    json.Integer(search.estimate.step);
    json.Key("met");
    json.Bool(search.met);
    json.Key("length");
    json.Integer(search.length);
    json.Key("explanation");
    json.String(search.explanation);
    json.Key("trials");
    json.BeginArray();
    for (const LengthTrial& trial : search.trials) {
        json.BeginObject();
        json.Key("length");
        json.Integer(trial.length);
        json.Key("met");
        json.Bool(trial.met);
        json.Key("failure");
        json.String(trial.failure);
        json.Key("checks");
        WriteChecks(json, trial.checks);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

void WriteFreqz(JsonWriter& json, const std::vector<FreqzPoint>& points) {
    json.BeginArray();
    for (const FreqzPoint& point : points) {
        json.BeginObject();
        Field(json, "frequencyHz", point.frequencyHz);
        Field(json, "gainDb", point.gainDb);
        Field(json, "phase", point.phase);
        json.EndObject();
    }
    json.EndArray();
}

}  // namespace zarni::analysis
