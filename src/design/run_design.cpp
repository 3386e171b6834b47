#include "design/run_design.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "design/coefficient_file.h"
#include "design/design_failure.h"
#include "design/dialog_exchange/workspace.h"
#include "design/failure_texts.h"
#include "design/run_method.h"
#include "design/validate_edges.h"

namespace zarni::design {
namespace {

constexpr char kPathHintText[] = "Set a valid path...";
constexpr char kEdgesRejectedActivity[] = "Done!";

// The run's own copy of the settings and its taps, reused by every run in the process.
struct RunArrays {
    DesignSettings run;
    std::vector<double> impulseResponse;
};

RunArrays& TheRunArrays() {
    static RunArrays arrays;
    return arrays;
}

}  // namespace

void RunDesign(DesignTarget& target, DesignReporter& reporter) {
    const DesignSettings& settings = target.Settings();
    const std::int32_t n = settings.order;
    const std::int32_t bands = settings.bandCount;
    if (n < 0 || static_cast<std::uint64_t>(n) * sizeof(double) > kMaxWorkspaceBytes) {
        throw std::length_error("order outside what a run can hold");
    }
    const DesignMethod method = target.RequestedMethod();
    RunArrays& arrays = TheRunArrays();
    arrays.impulseResponse.resize(static_cast<std::size_t>(n));
    arrays.run = settings;
    const bool edgesValid = ValidateEdges(bands, arrays.run.edges);

    bool replacing = false;
    try {
        if (!edgesValid) {
            reporter.ShowStatus(kInvalidEdgesText);
            reporter.ShowActivity(kEdgesRejectedActivity);
            return;
        }
        ExchangeResult result;
        try {
            result = RunMethod(arrays.impulseResponse, settings, arrays.run, method, reporter);
        } catch (const DesignFailure& failure) {
            result.text = failure.text();
            target.ReportResult(result);
            throw;
        }
        target.ReportResult(result);
        // An exchange that failed without raising has left its taps unfinished: keep the
        // previous design.
        if (!result.designed) {
            return;
        }
        // The new store exists before the bracket opens, so running out of memory never leaves
        // the host an emptied store.
        std::vector<double> fresh(arrays.impulseResponse.begin(), arrays.impulseResponse.end());
        target.BeginUpdate();
        replacing = true;
        target.ReplaceCoefficients(fresh);
        replacing = false;
        target.EndUpdate();
        target.PlotResponse(arrays.impulseResponse.data(), n);
        const std::string& path = target.OutputPath();
        if (path.empty()) {
            reporter.ShowPathHint(kPathHintText);
            return;
        }
        // The taps of a stopped run are not a design: the file keeps the last one.
        if (result.outcome == ExchangeOutcome::kStopped || !reporter.WriteFileWanted()) {
            return;
        }
        // The file is written from the store as it now stands.
        const platform::WriteResult written = WriteCoefficientFile(path, arrays.impulseResponse);
        if (!written) {
            reporter.ShowPathHint(kPathHintText);
            target.ReportFileFailure(written);
        }
    } catch (const DesignFailure& failure) {
        reporter.ReportFailure(failure.text());
        if (replacing) {
            target.EndUpdate();
        }
    } catch (...) {
        reporter.ReportFailure(kOtherFailureText);
        if (replacing) {
            target.EndUpdate();
        }
    }
}

}  // namespace zarni::design
