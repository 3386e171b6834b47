#pragma once

#include <span>
#include <vector>

#include "analysis/freqz.h"
#include "analysis/json_writer.h"
#include "analysis/length_search.h"
#include "analysis/ripple_report.h"
#include "design/design_settings.h"

namespace zarni::analysis {

// Pieces of the --json document; each writes one value (the caller writes its key first).

// {"order", "filterType", "bandCount", "gridDensity", "sampleRate", "bands": [{"lowerHz",
// "upperHz", "lower", "upper", "desired", "weight"}]}: edges in Hz and in cycles per sample.
void WriteSettings(JsonWriter& json, const design::DesignSettings& settings, double sampleRate);

// {"largestWeightedError", "designGridStep", "fineGridStep", "finePerStep", "bands": [...]},
// every field of BandReport per band, frequencies also in Hz.
void WriteReport(JsonWriter& json, const RippleReport& report, double sampleRate);

// [{"hex", "decimal"}, ...] in tap order.
void WriteTaps(JsonWriter& json, std::span<const double> taps);

// {"estimate", "estimateReason", "step", "met", "length", "explanation", "trials": [{"length",
// "met", "failure", "checks": [{"band", "passBand", "requiredDb", "achievedDb", "met"}]}]}.
void WriteLengthSearch(JsonWriter& json, const LengthSearch& search);

// [{"frequencyHz", "gainDb", "phase"}, ...].
void WriteFreqz(JsonWriter& json, const std::vector<FreqzPoint>& points);

}  // namespace zarni::analysis
