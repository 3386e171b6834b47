// What a run achieved, said on stderr or as JSON.
#include "run_report.h"

#include <cstdio>
#include <string>

#include "analysis/band_misses.h"
#include "analysis/json_writer.h"
#include "analysis/report_json.h"
#include "analysis/report_text.h"
#include "dialog_controls.h"
#include "platform/ui_driver.h"

namespace zarni::host {

namespace driver = platform::driver;
using platform::NativeWindow;

namespace {

// "specified" or "robust": the exchange that designed the taps, as the run reported it.
const char* PathName(const zarni::host::DesignResultRecord& result) {
    return result.path == zarni::host::kPathRobust ? "robust" : "specified";
}

}  // namespace

void PrintJson(const Options& options, NativeWindow dialog, const DesignOutcome& outcome,
               const std::optional<StateDesign>& design,
               const std::optional<zarni::analysis::RippleReport>& report,
               const std::optional<zarni::analysis::LengthSearch>& search,
               const std::optional<std::vector<zarni::analysis::FreqzPoint>>& freqz) {
    zarni::analysis::JsonWriter json;
    json.BeginObject();
    json.Key("settings");
    if (design) {
        zarni::analysis::WriteSettings(json, design->settings, options.rate);
    } else {
        json.Null();
    }
    json.Key("outcome");
    json.BeginObject();
    json.Key("status");
    json.String(driver::Text(dialog, kStatusText));
    json.Key("runState");
    json.String(driver::Text(dialog, kRunStateText));
    json.Key("progress");
    json.String(driver::Text(dialog, kProgressText));
    json.Key("stopped");
    json.Bool(outcome.stopped);
    json.EndObject();
    json.Key("iterations");
    if (outcome.lastIteration) {
        json.Integer(*outcome.lastIteration);
    } else {
        json.Null();
    }
    const bool reported = outcome.result && outcome.result->designed != 0;
    json.Key("engineDeviation");
    if (reported) {
        json.Number(outcome.result->deviation);
    } else {
        json.Null();
    }
    json.Key("designPath");
    if (reported) {
        json.String(PathName(*outcome.result));
    } else {
        json.Null();
    }
    json.Key("fellBack");
    json.Bool(reported && outcome.result->fellBack != 0);
    json.Key("report");
    if (report) {
        zarni::analysis::WriteReport(json, *report, options.rate);
    } else {
        json.Null();
    }
    if (search) {
        json.Key("lengthSearch");
        zarni::analysis::WriteLengthSearch(json, *search);
    }
    if (freqz) {
        json.Key("freqz");
        zarni::analysis::WriteFreqz(json, *freqz);
    }
    json.Key("taps");
    if (design) {
        zarni::analysis::WriteTaps(json, design->taps);
    } else {
        json.Null();
    }
    json.EndObject();
    std::printf("%s\n", json.Text().c_str());
}

int Report(const Options& options, const DesignOutcome& outcome, const StateDesign& design,
           const zarni::analysis::RippleReport& report) {
    if (outcome.stopped) {
        std::fprintf(stderr, "report of the stopped run%s:\n",
                     outcome.lastIteration
                         ? (" (iteration " + std::to_string(*outcome.lastIteration) + ")").c_str()
                         : "");
    }
    const bool reported = outcome.result && outcome.result->designed != 0;
    const std::optional<double> engineDeviation =
        reported ? std::optional<double>(outcome.result->deviation) : std::nullopt;
    std::fputs(zarni::analysis::FormatReport(report, options.rate, engineDeviation).c_str(),
               stderr);
    if (reported) {
        const bool robust = outcome.result->path == zarni::host::kPathRobust;
        const char* after = outcome.result->fellBack == 0 ? ""
                            : robust                      ? " after the specified one failed"
                                                          : " (the robust one left no better taps)";
        std::fprintf(stderr, "design: the %s exchange%s, %d iterations\n",
                     PathName(*outcome.result), after,
                     static_cast<int>(outcome.result->iterations));
    } else {
        std::fprintf(stderr, "engine |delta|: unknown (the module sent no design result)\n");
    }
    // A forced zero in a pass band is worth saying even where the band is not missed by far.
    const auto misses = zarni::analysis::FarMisses(report, options.rate);
    const std::string cause = zarni::analysis::StructuralCause(design.settings);
    for (const auto& miss : misses) {
        std::fprintf(stderr, "zarni-host: missed by far: %s\n", miss.what.c_str());
    }
    if (!cause.empty()) {
        std::fprintf(stderr, "zarni-host: %s\n", cause.c_str());
    } else if (!misses.empty()) {
        std::fprintf(stderr,
                     "zarni-host: the length may be too short for the bands, or the "
                     "weights too uneven: try --order auto with --ripple\n");
    }
    // A pass band through a forced zero is missed there, whatever the rest of the report says.
    return (misses.empty() && cause.empty()) || outcome.stopped ? kExitFinished : kExitMayBeBad;
}

}  // namespace zarni::host
