// zarni-host: designs a filter with the module, working its dialog as a person would.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analysis/freqz.h"
#include "analysis/length_search.h"
#include "analysis/report_text.h"
#include "analysis/ripple_report.h"
#include "analysis/round_off_length.h"
#include "command_line.h"
#include "curve_design.h"
#include "design/coefficient_file.h"
#include "design/threads/design_threads.h"
#include "design_run.h"
#include "dialog_controls.h"
#include "exit_status.h"
#include "option_entry.h"
#include "option_rules.h"
#include "outcome_summary.h"
#include "platform/environment.h"
#include "platform/loader.h"
#include "platform/ui_driver.h"
#include "platform/whole_file.h"
#include "platform/window_message.h"
#include "reference_host.h"
#include "response_output.h"
#include "run_outputs.h"
#include "run_report.h"
#include "state_design.h"
#include "state_file.h"
#include "wav_file.h"

namespace {

using zarni::host::CoefficientFileWritten;
using zarni::host::DesignOutcome;
using zarni::host::FileMark;
using zarni::host::Finished;
using zarni::host::Host;
using zarni::host::kExitBadOption;
using zarni::host::kExitFileFailed;
using zarni::host::kExitFinished;
using zarni::host::kExitModuleFailed;
using zarni::host::kExitStopped;
using zarni::host::kPathBox;
using zarni::host::MarkFile;
using zarni::host::Options;
using zarni::host::SavePlot;
using zarni::host::Slot;
using zarni::host::StateDesign;
using zarni::host::Worse;
using zarni::host::WriteFile;
namespace driver = zarni::platform::driver;
using zarni::platform::NativeWindow;

// The module beside the program, as in the build tree; else where the install put it.
std::string DefaultModule(const char* argv0) {
    // The platform's answer comes first, since argv[0] may be a bare name found through the search
    // path. Where there is no answer, the folder is cut from argv[0]: "bin/zarni-host" gives
    // "bin", a name without a slash gives ".".
    std::string folder = zarni::platform::ProgramFolder();
    if (folder.empty()) {
        const std::string path = argv0 != nullptr ? argv0 : "";
        const std::size_t slash = path.find_last_of("/\\");
        folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    }
    const std::string beside = folder + "/" + zarni::platform::ModuleFileName();
    const std::string installed =
        folder + "/" + ZARNI_MODULE_DIR_FROM_PROGRAM + "/" + zarni::platform::ModuleFileName();
    std::error_code error;
    // The installed path is taken only where it exists and the one beside the program does not.
    // With neither present, the path beside the program is returned, and loading it reports the
    // failure. The error_code overload keeps a failed lookup from throwing; it counts as not
    // found.
    return std::filesystem::exists(beside, error) || !std::filesystem::exists(installed, error)
               ? beside
               : installed;
}

}  // namespace

// Runs in a fixed order: check the options, load the module, restore a state, type the options
// into the dialog, design, then write and print what was asked for. Failures up to the typing
// return at once. After the design, a failed output is reported and folded into status, so the
// remaining outputs are still tried.
int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!zarni::host::ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kExitBadOption;
    }
    if (options.help) {
        std::fputs(zarni::host::UsageText(), stdout);
        return kExitFinished;
    }
    // A design from a curve is handled completely by RunCurveDesign; it returns before a module is
    // looked for or loaded.
    if (zarni::host::DesignsFromCurve(options)) {
        return zarni::host::RunCurveDesign(options);
    }
    // Refused here rather than at the point of writing, so that a long design is not run for an
    // image that cannot be made.
    if (options.responseFile && !zarni::host::ResponseImagesAvailable()) {
        std::fprintf(stderr, "zarni-host: --response is not available in this build\n");
        return kExitBadOption;
    }
    if (const auto refusal = zarni::host::RefuseOutputFiles(options)) {
        std::fprintf(stderr, "%s\n", refusal->c_str());
        return kExitBadOption;
    }
    if (options.module.empty()) {
        options.module = DefaultModule(argv[0]);
    }
    // The module reads the count where it starts a design; set before it is loaded.
    if (options.threads &&
        !zarni::platform::SetEnvironmentValue(zarni::design::kThreadsVariable,
                                              std::to_string(*options.threads).c_str())) {
        std::fprintf(stderr, "zarni-host: cannot set %s\n", zarni::design::kThreadsVariable);
        return kExitBadOption;
    }
    auto host = Host::Load(options.module, error);
    if (host == nullptr) {
        std::fprintf(stderr, "zarni-host: %s\n", error.c_str());
        return kExitModuleFailed;
    }
    // These fields are filled in before Create, so that the instance meets the final buffer
    // length, rate and method from its first call to the host.
    host->playBufferLength = options.playBuffer;
    host->sampleRate = options.rate;
    host->knowsDesignChannel = true;
    host->designMethod = options.method;
    if (options.loadState) {
        // An empty string means the file was read. The bytes wait in savedState until LoadState is
        // called on the instance further down.
        const std::string why = zarni::host::ReadStateFile(*options.loadState, host->savedState);
        if (!why.empty()) {
            std::fprintf(stderr, "zarni-host: cannot read %s: %s\n", options.loadState->c_str(),
                         why.c_str());
            return kExitBadOption;
        }
    }
    auto instance = host->Create();
    // Create hands back an object even where the module gave no effect, so the object itself is
    // tested, not the pointer to it.
    if (!*instance) {
        std::fprintf(stderr, "zarni-host: LoadEffect returned null\n");
        return kExitModuleFailed;
    }
    // A module without the channel still designs; its report then lacks the engine's figures.
    instance->OpenDesignChannel();
    const NativeWindow dialog = instance->Editor();
    if (dialog.handle == nullptr) {
        std::fprintf(stderr, "zarni-host: the instance has no dialog\n");
        return kExitModuleFailed;
    }
    if (options.loadState) {
        // Puts the reading position back at the first byte of savedState before the module is
        // asked to load from it.
        host->readPosition = 0;
        instance->Call(Slot::LoadState, {});
    }
    // Nothing is typed before every value passed the dialog's own rules.
    const std::optional<StateDesign> start = ReadDesign(*host, *instance);
    if (!start) {
        std::fprintf(stderr, "zarni-host: the instance's saved state cannot be read\n");
        return kExitModuleFailed;
    }
    // The options are judged together with the settings the instance holds now, loaded state
    // included, because a value not given on the command line stays as it is there.
    if (const auto refusal = zarni::host::RefuseOptions(options, {start->settings, options.rate})) {
        std::fprintf(stderr, "%s\n", refusal->c_str());
        return kExitBadOption;
    }
    ApplyOptions(options, dialog);
    // Read after the options are applied, since they can change the path box, and before the
    // design starts. The mark taken next records the file as it was, so that a file left by an
    // earlier run is not mistaken for this run's output.
    const std::string filePath = driver::Text(dialog, kPathBox);
    const FileMark fileBefore = MarkFile(filePath);

    DesignOutcome outcome;
    std::optional<zarni::analysis::LengthSearch> search;
    // The order search runs designs of its own and also fills search for the JSON output. Without
    // a design request neither branch runs, and outcome keeps its initial values.
    if (options.design && options.autoOrder) {
        outcome = SearchOrder(*host, *instance, dialog, options, search);
    } else if (options.design) {
        outcome = Design(*instance, dialog, options.quiet, true);
    }
    // A stop takes precedence over the exit value the design reported.
    int status = outcome.stopped ? kExitStopped : outcome.exit;

    // What a finished design achieved; without a design, what the loaded coefficients achieve.
    const bool finished = options.design && Finished(outcome.exit);
    // Read again, since the design has replaced the taps read at the start. It can be empty, so
    // each later use tests it first.
    const std::optional<StateDesign> design = ReadDesign(*host, *instance);
    // Where the exchanges fall below round-off, the length that meets the bands to round-off.
    if (options.design && design &&
        driver::Text(dialog, zarni::host::kStatusText) == zarni::host::kNoUsableTapsText) {
        const std::optional<std::int32_t> length =
            zarni::analysis::RoundOffLength(design->settings);
        // The hint is given only when it would shorten the filter: with order 300 and an estimate
        // of 180 it is printed, with an estimate of 320 it is not. It leaves the exit status
        // alone.
        if (length && *length < design->settings.order) {
            std::fprintf(stderr,
                         "zarni-host: about %d taps meet these bands to 1e-12: try --order %d, or "
                         "--order auto with --ripple\n",
                         static_cast<int>(*length), static_cast<int>(*length));
        }
    }
    // The taps of a stopped run are no design: no file is written from them unless asked for.
    const bool withhold = outcome.stopped && !options.keepStopped;
    // Just a notice: status already says the run was stopped. Printing to stdout is not withheld,
    // so --print and --json still show the taps of a stopped run.
    if (withhold && (options.writeFile || options.plotFile || options.responseFile ||
                     options.wavFile || options.saveState)) {
        std::fprintf(stderr,
                     "zarni-host: the run was stopped: no file is written from its taps "
                     "(--keep-stopped writes them)\n");
    }
    // For a stopped run that is to be kept, the host writes the coefficient file itself from the
    // taps it read back. For a finished one, the block below only checks the file that the module
    // wrote.
    if (outcome.stopped && options.keepStopped && options.writeFile && design) {
        const zarni::platform::WriteResult written =
            zarni::design::WriteCoefficientFile(filePath, design->taps);
        if (!written) {
            std::fprintf(stderr, "zarni-host: cannot write %s: %s\n", filePath.c_str(),
                         zarni::platform::WriteFaultText(written).c_str());
            status = Worse(status, kExitFileFailed);
        }
    }
    if (finished && options.writeFile && design) {
        // Two tests must agree: the module reports no failure, and the file at the path has
        // changed against its mark and fits the number of taps. The path goes to stderr, which
        // leaves stdout to the data.
        const auto failure = instance->LastFileFailure();
        if (!failure && CoefficientFileWritten(filePath, fileBefore, design->taps.size())) {
            std::fprintf(stderr, "path: %s\n", filePath.c_str());
        } else {
            // The module says why where it can; otherwise the usual causes.
            const std::string reason = failure ? zarni::platform::WriteFaultText(*failure)
                                               : "its folder may not exist or not be writable";
            std::fprintf(stderr,
                         "zarni-host: the coefficient file was not written (the path box shows "
                         "\"%s\"): %s; choose another with --write-file=PATH\n",
                         driver::Text(dialog, kPathBox).c_str(), reason.c_str());
            status = Worse(status, kExitFileFailed);
        }
    }
    std::string reason;
    // The order of the tests matters: SavePlot is called only when a plot was asked for and is not
    // withheld. It puts its explanation in reason, which the later writers reuse.
    if (options.plotFile && !withhold && !SavePlot(dialog, *options.plotFile, reason)) {
        std::fprintf(stderr, "zarni-host: cannot write %s: %s\n", options.plotFile->c_str(),
                     reason.c_str());
        status = Worse(status, kExitFileFailed);
    }
    std::optional<zarni::analysis::RippleReport> report;
    std::string refusal;
    const bool measured = finished || outcome.stopped;
    // Taps are measured after a finished or stopped run, or when no design was asked for and the
    // loaded ones are to be judged. A run that failed gets no report, as its taps stand for no
    // result.
    if (design && (measured || !options.design)) {
        report = zarni::analysis::MeasureRipple(design->taps, design->settings, &refusal);
    }
    // A report on merely loaded coefficients is not printed here; it serves the response image and
    // the JSON output.
    if (measured && report) {
        status = Worse(status, Report(options, outcome, *design, *report));
    } else if (measured) {
        std::fprintf(stderr, "zarni-host: no ripple report: %s\n", refusal.c_str());
    }
    std::optional<std::vector<zarni::analysis::FreqzPoint>> freqz;
    if (options.freqzPoints) {
        if (design) {
            freqz = zarni::analysis::Freqz(design->taps, *options.freqzPoints, options.rate);
        }
        // Covers both cases, no readable design and taps from which no response could be computed.
        // With --json the points are kept for PrintJson, so that stdout stays one document.
        if (!freqz) {
            std::fprintf(stderr, "zarni-host: --freqz: the instance holds no coefficients\n");
            status = Worse(status, kExitModuleFailed);
        } else if (!options.json) {
            std::fputs(zarni::analysis::FormatFreqz(*freqz).c_str(), stdout);
        }
    }
    if (options.responseFile && !withhold) {
        // Filled in beforehand for the cases where SaveResponse is not reached: the refusal of the
        // measurement if there is one, else a general text. The tests for design and report come
        // first, so neither is dereferenced while empty.
        reason = refusal.empty() ? "the instance holds no finished design" : refusal;
        if (!design || !report || !SaveResponse(options, *design, *report, reason)) {
            std::fprintf(stderr, "zarni-host: cannot write %s: %s\n", options.responseFile->c_str(),
                         reason.c_str());
            status = Worse(status, kExitFileFailed);
        }
    }
    if (options.wavFile && !withhold) {
        // No taps counts as a module failure, while a file that cannot be written counts as a file
        // failure; the two give different exit values.
        if (!design || design->taps.empty()) {
            std::fprintf(stderr, "zarni-host: --write-wav: the instance holds no coefficients\n");
            status = Worse(status, kExitModuleFailed);
        } else if (!WriteFile(*options.wavFile, zarni::host::WavBytes(design->taps, options.rate),
                              reason)) {
            std::fprintf(stderr, "zarni-host: cannot write %s: %s\n", options.wavFile->c_str(),
                         reason.c_str());
            status = Worse(status, kExitFileFailed);
        }
    }
    if (options.describe) {
        Describe(*host, *instance);
    }
    // Made once, while the dialog still exists, and handed to each PrintValues call below, so that
    // all printed blocks carry the same outcome.
    const std::string outcomeText = zarni::host::OutcomeSummary(
        outcome, driver::Text(dialog, zarni::host::kStatusText), options.design);
    // The stream the host pulls is as long as the coefficient store the state holds.
    const auto stored = static_cast<std::int32_t>(design ? design->taps.size() : 0);
    // JSON takes the place of --print: with both given, only the JSON is written here. Otherwise
    // the taps are pulled through the module's own stream, with room for as many doubles as the
    // state holds: 101 stored taps ask for 101, no design asks for 0.
    if (options.json) {
        PrintJson(options, dialog, outcome, design, report, search, freqz);
    } else if (options.print) {
        PrintValues(
            Pull(*instance, zarni::host::kFamilyVarLen | zarni::host::kSampleDouble, 0, stored),
            options.format, options.rate, outcomeText);
    }
    // Separate from --print: this asks for the play-buffer format, with the buffer length given
    // both as the length and as the capacity.
    if (options.pullPlay) {
        const auto values =
            Pull(*instance, zarni::host::kFamilyPlayBuffer, options.playBuffer, options.playBuffer);
        std::printf("pull format 0x%x: %zu values\n",
                    static_cast<unsigned>(zarni::host::kFamilyPlayBuffer), values.size());
        PrintValues(values, options.format, options.rate, outcomeText);
    }
    // One pull per capacity given: 64 and 128 produce two blocks, each headed by the number of
    // values that really came, which need not equal the capacity.
    for (const std::int32_t capacity : options.pullVarLen) {
        const auto values =
            Pull(*instance, zarni::host::kFamilyVarLen | zarni::host::kSampleDouble, 0, capacity);
        std::printf("pull format 0x%x: %zu values\n",
                    static_cast<unsigned>(zarni::host::kFamilyVarLen | zarni::host::kSampleDouble),
                    values.size());
        PrintValues(values, options.format, options.rate, outcomeText);
    }
    if (options.saveState && !withhold) {
        // Emptied first because it may still hold the bytes of --load-state; what is written must
        // be the state saved now and nothing before it.
        host->savedState.clear();
        instance->Call(Slot::SaveState, {});
        if (!WriteFile(*options.saveState, host->savedState, reason)) {
            std::fprintf(stderr, "zarni-host: cannot write %s: %s\n", options.saveState->c_str(),
                         reason.c_str());
            status = Worse(status, kExitFileFailed);
        }
    }
    // The instance is closed before the faults are listed, so that those raised while closing are
    // counted too. The host outlives it, as its list is read afterwards.
    instance.reset();
    for (const auto& fault : host->Faults()) {
        std::fprintf(stderr, "zarni-host: fault: %s\n", fault.c_str());
    }
    // A recorded fault overrides the status gathered so far: even a finished design with all its
    // files written then exits as a module failure.
    return host->Faults().empty() ? status : kExitModuleFailed;
}
