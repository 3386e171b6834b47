// zarni-host: designs a filter with the module, working its dialog as a person would.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "analysis/band_misses.h"
#include "analysis/freqz.h"
#include "analysis/json_writer.h"
#include "analysis/length_search.h"
#include "analysis/report_json.h"
#include "analysis/report_text.h"
#include "analysis/ripple_report.h"
#include "command_line.h"
#include "design/sample_rate_units.h"
#include "option_rules.h"
#include "platform/loader.h"
#include "platform/png_file.h"
#include "platform/terminal.h"
#include "platform/ui_driver.h"
#include "platform/window_message.h"
#include "reference_host.h"
#include "response_output.h"
#include "state_design.h"
#include "status_hints.h"
#include "tap_text.h"
#include "wav_file.h"

namespace {

namespace driver = zarni::platform::driver;
using zarni::host::Host;
using zarni::host::Instance;
using zarni::host::Options;
using zarni::host::PinRecord;
using zarni::host::Slot;
using zarni::host::StateDesign;
using zarni::host::StatusHint;
using zarni::platform::NativeWindow;

constexpr int kExitFinished = 0;
constexpr int kExitModuleFailed = 1;
constexpr int kExitBadOption = 2;
constexpr int kExitMayBeBad = 3;  // also a band missed by far
constexpr int kExitFailed = 4;
constexpr int kExitFileFailed = 5;
constexpr int kExitStopped = 130;  // as a shell reports a program ended by Ctrl-C

// The controls of the module's dialog, as a person finds them.
constexpr std::int32_t kLengthModeList = 6000;
constexpr std::int32_t kPathBox = 6005;
constexpr std::int32_t kLengthField = 6006;
constexpr std::int32_t kOrderField = 6007;
constexpr std::int32_t kFilterTypeField = 6009;
constexpr std::int32_t kBandsField = 6010;
constexpr std::int32_t kGridDensityField = 6011;
constexpr std::int32_t kUpdateButton = 6013;
constexpr std::int32_t kStatusText = 6030;
constexpr std::int32_t kRunStateText = 6031;
constexpr std::int32_t kSetPathButton = 6033;
constexpr std::int32_t kProgressText = 6035;
constexpr std::int32_t kWriteFileBox = 6037;
constexpr std::int32_t kFftButton = 6038;
constexpr std::int32_t kPlotWindow = 123456;
constexpr std::int32_t kEdgeFields[10] = {6012, 6014, 6015, 6016, 6017,
                                          6018, 6019, 6020, 6029, 6032};
constexpr std::int32_t kDesiredFields[5] = {6021, 6022, 6023, 6024, 6034};
constexpr std::int32_t kWeightFields[5] = {6025, 6026, 6027, 6028, 6036};

constexpr char kFinishedText[] = "OK..";
constexpr char kMayBeBadText[] = "Results may be bad.";
constexpr int kPinNameBytes = 64;
constexpr std::int32_t kDirectionInput = 0;
constexpr std::int32_t kDirectionOutput = 1;

// Iteration numbers the progress field shows have fewer digits than this.
constexpr std::size_t kIterationDigits = 10;

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) {
    interrupted = 1;
}

// Shows the run's progress while the module designs, and passes on a Ctrl-C as the Escape key
// the dialog stops a design with.
struct ProgressView {
    NativeWindow dialog;
    bool quiet = false;
    bool terminal = false;
    bool stopSent = false;
    bool shown = false;
    std::optional<std::int32_t> lastIteration;  // the last iteration number the field showed

    static void Watch(void* context, std::int32_t id, const std::string& text) {
        auto* view = static_cast<ProgressView*>(context);
        if (id != kProgressText) {
            return;
        }
        if (view->quiet) {
        } else if (view->terminal) {
            std::fprintf(stderr, "\riteration %-6s", text.c_str());
            view->shown = true;
        } else {
            std::fprintf(stderr, "progress: %s\n", text.c_str());
        }
        if (!text.empty() && text.size() < kIterationDigits &&
            std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            view->lastIteration = std::stoi(text);
        }
        if (interrupted != 0 && !view->stopSent) {
            view->stopSent = true;
            driver::PressKey(view->dialog, zarni::platform::kKeyEscape);
        }
    }
};

std::string ProgramDirectory(const char* argv0) {
    const std::string path = argv0 != nullptr ? argv0 : "";
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Types text into a field and commits it with Enter, as a person would.
void Enter(NativeWindow dialog, std::int32_t id, const std::string& text) {
    driver::TypeText(dialog, id, text);
    driver::PressKey(dialog, zarni::platform::kKeyReturn);
}

// The values of enabled fields are typed. A disabled field holds what the option rules checked it
// must hold (the first edge 0, the last edge the Nyquist frequency where the dialog pins it, given
// as pinnedLast); any other that differs means the instance's rules differ from them, and is said.
void EnterList(NativeWindow dialog, const std::vector<std::string>& values, const std::int32_t* ids,
               const char* what, bool pinnedLast) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (driver::Enabled(dialog, ids[i])) {
            Enter(dialog, ids[i], values[i]);
        } else if (!(pinnedLast && i + 1 == values.size()) &&
                   std::strtod(driver::Text(dialog, ids[i]).c_str(), nullptr) !=
                       std::strtod(values[i].c_str(), nullptr)) {
            std::fprintf(stderr, "zarni-host: %s %zu is fixed at \"%s\" here; %s not typed\n", what,
                         i + 1, driver::Text(dialog, ids[i]).c_str(), values[i].c_str());
        }
    }
}

void ApplyOptions(const Options& options, NativeWindow dialog) {
    if (options.lengthMode) {
        driver::SelectListItem(dialog, kLengthModeList, *options.lengthMode);
    }
    if (options.length) {
        Enter(dialog, kLengthField, *options.length);
    }
    if (options.filterType) {
        Enter(dialog, kFilterTypeField, *options.filterType);
    }
    if (options.bands) {
        Enter(dialog, kBandsField, *options.bands);
    }
    if (options.order) {
        Enter(dialog, kOrderField, *options.order);
    }
    if (options.density) {
        Enter(dialog, kGridDensityField, *options.density);
    }
    // Two edges per band, so more than two edges are two bands or more: the last is pinned.
    constexpr std::size_t kOneBandsEdges = 2;
    EnterList(dialog, options.edges, kEdgeFields, "edge", options.edges.size() > kOneBandsEdges);
    EnterList(dialog, options.desired, kDesiredFields, "desired value", false);
    EnterList(dialog, options.weights, kWeightFields, "weight", false);
    if (options.writeFile && !driver::Checked(dialog, kWriteFileBox)) {
        driver::Click(dialog, kWriteFileBox);
    }
    if (options.writePath) {
        driver::AnswerNextSaveFileDialog(std::filesystem::absolute(*options.writePath).string());
        driver::Click(dialog, kSetPathButton);
    }
}

struct DesignOutcome {
    int exit = kExitFinished;  // the exit status the outcome calls for
    bool stopped = false;      // by Ctrl-C
    std::optional<std::int32_t> lastIteration;
    std::optional<zarni::host::DesignResultRecord> result;  // what the run reported, if it did
};

DesignOutcome Ending(int exit) {
    DesignOutcome outcome;
    outcome.exit = exit;
    return outcome;
}

bool Finished(int exit) {
    return exit == kExitFinished || exit == kExitMayBeBad;
}

// Says what the run's texts are; a failure text is followed by a short hint of what it means here.
void Tell(NativeWindow dialog, const DesignOutcome& outcome) {
    const std::string status = driver::Text(dialog, kStatusText);
    std::fprintf(stderr, "status: %s\nrun: %s\n", status.c_str(),
                 driver::Text(dialog, kRunStateText).c_str());
    if (outcome.stopped) {
        std::fprintf(stderr, "zarni-host: stopped by Ctrl-C");
        if (outcome.lastIteration) {
            std::fprintf(stderr, " at iteration %d", static_cast<int>(*outcome.lastIteration));
        }
        std::fprintf(stderr, "; the taps are those of that iteration, not equiripple\n");
    }
    const std::string hint = StatusHint(status);
    if (!hint.empty()) {
        std::fprintf(stderr, "zarni-host: %s: %s\n", status.c_str(), hint.c_str());
    }
}

// Presses "Update"; with talk, says what the run's texts are.
DesignOutcome Design(Instance& instance, NativeWindow dialog, bool quiet, bool talk) {
    ProgressView view;
    view.dialog = dialog;
    view.quiet = quiet;
    view.terminal = zarni::platform::IsTerminal(stderr);
    driver::WatchTexts(dialog, &ProgressView::Watch, &view);
    interrupted = 0;
    instance.ForgetDesignResult();
    const auto previous = std::signal(SIGINT, OnInterrupt);
    driver::Click(dialog, kUpdateButton);
    std::signal(SIGINT, previous);
    driver::WatchTexts(dialog, nullptr, nullptr);
    if (view.shown) {
        std::fputc('\n', stderr);
    }
    const std::string status = driver::Text(dialog, kStatusText);
    DesignOutcome outcome;
    outcome.exit = kExitFailed;
    outcome.stopped = view.stopSent || interrupted != 0;
    outcome.lastIteration = view.lastIteration;
    outcome.result = instance.LastDesignResult();
    if (outcome.result && outcome.result->designed != 0) {
        outcome.lastIteration = outcome.result->iterations;
    }
    if (status == kFinishedText) {
        outcome.exit = kExitFinished;
    } else if (status == kMayBeBadText) {
        outcome.exit = kExitMayBeBad;
    }
    if (talk) {
        Tell(dialog, outcome);
    }
    return outcome;
}

// The settings and coefficients the instance holds, read from a state it saves for the purpose;
// saving changes nothing in the instance.
std::optional<StateDesign> ReadDesign(Host& host, Instance& instance) {
    host.savedState.clear();
    instance.Call(Slot::SaveState, {});
    auto design = zarni::host::DecodeStateDesign(host.savedState);
    host.savedState.clear();
    return design;
}

// --order auto: each trial length is typed into the dialog and designed there, as a person would
// search; the trials are quiet. The weights follow from the figures where the dialog lets them be
// typed (multiband). Where the last trial was not the shortest length that met, that one is
// designed once more at the end, so that the instance holds it.
DesignOutcome SearchOrder(Host& host, Instance& instance, NativeWindow dialog,
                          const Options& options,
                          std::optional<zarni::analysis::LengthSearch>& search) {
    const std::optional<StateDesign> start = ReadDesign(host, instance);
    if (!start) {
        std::fprintf(stderr, "zarni-host: the instance's saved state cannot be read\n");
        return Ending(kExitModuleFailed);
    }
    zarni::analysis::LengthSearchLimits limits;
    limits.weightsFromFigures = start->settings.filterType == zarni::design::kFilterMultiband;
    DesignOutcome last = Ending(kExitFailed);
    std::int32_t designed = 0;
    const auto enterLength = [&](const zarni::design::DesignSettings& trial) {
        Enter(dialog, kOrderField, std::to_string(trial.order));
        for (int b = 0; limits.weightsFromFigures && b < trial.bandCount; ++b) {
            if (driver::Enabled(dialog, kWeightFields[b])) {
                Enter(dialog, kWeightFields[b], zarni::analysis::ShortestDecimal(trial.weights[b]));
            }
        }
    };
    const auto designFunction = [&](const zarni::design::DesignSettings& trial) {
        zarni::analysis::TrialDesign trialDesign;
        if (last.stopped) {
            trialDesign.failure = "stopped by Ctrl-C";
            return trialDesign;
        }
        enterLength(trial);
        last = Design(instance, dialog, true, false);
        designed = trial.order;
        if (last.stopped) {
            trialDesign.failure = "stopped by Ctrl-C";
        } else if (last.exit != kExitFinished) {
            trialDesign.failure = driver::Text(dialog, kStatusText);
        } else if (auto state = ReadDesign(host, instance)) {
            trialDesign.taps = std::move(state->taps);
        } else {
            trialDesign.failure = "the instance's saved state cannot be read";
        }
        return trialDesign;
    };
    std::string refusal;
    search = zarni::analysis::SearchLength(start->settings, options.rippleDb, designFunction,
                                           limits, &refusal);
    if (!search) {
        std::fprintf(stderr, "zarni-host: --ripple: %s\n", refusal.c_str());
        return Ending(kExitBadOption);
    }
    std::fprintf(stderr, "estimate: %s\nlength: %s\n", search->estimate.reason.c_str(),
                 search->explanation.c_str());
    if (last.stopped) {
        return last;
    }
    if (search->met && designed == search->length) {
        Tell(dialog, last);
        return last;
    }
    if (search->met) {
        enterLength(search->settings);
        return Design(instance, dialog, options.quiet, true);
    }
    last.exit = kExitFailed;
    return last;
}

bool SaveResponse(const Options& options, const StateDesign& design,
                  const zarni::analysis::RippleReport& report, std::string& error) {
    zarni::host::ResponseImageInput input;
    input.taps = design.taps;
    input.sampleRate = options.rate;
    const zarni::design::DesignSettings& settings = design.settings;
    for (int b = 0; b < settings.bandCount && b < zarni::design::kMaxBands; ++b) {
        input.bands.push_back(
            {zarni::design::FractionToHertz(settings.edges[2 * b], options.rate),
             zarni::design::FractionToHertz(settings.edges[2 * b + 1], options.rate),
             settings.desired[b]});
    }
    input.report = &report;
    input.figuresDb = options.rippleDb;
    static constexpr const char* kTypeNames[] = {"", "multiband", "differentiator", "Hilbert"};
    const int type = settings.filterType;
    char title[160];
    std::snprintf(title, sizeof(title), "%d taps, %s, %d band%s, %d Hz",
                  static_cast<int>(settings.order), type >= 1 && type <= 3 ? kTypeNames[type] : "?",
                  static_cast<int>(settings.bandCount), settings.bandCount == 1 ? "" : "s",
                  static_cast<int>(options.rate));
    input.title = title;
    return zarni::host::SaveResponseImage(input, *options.responseFile, error);
}

// "specified" or "robust": the exchange that designed the taps, as the run reported it.
const char* PathName(const zarni::host::DesignResultRecord& result) {
    return result.path == zarni::host::kPathRobust ? "robust" : "specified";
}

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

bool SavePlot(NativeWindow dialog, const std::string& path) {
    const zarni::platform::Rect panel = driver::ItemRect(dialog, kPlotWindow);
    if (driver::WindowRect(dialog).right < panel.right) {
        driver::Click(dialog, kFftButton);
    }
    const driver::Pixels pixels = driver::CaptureChild(dialog, kPlotWindow);
    return zarni::platform::WritePng(path, pixels.width, pixels.height, pixels.argb);
}

std::string PinName(Instance& instance, std::int32_t index, std::int32_t direction) {
    char buffer[kPinNameBytes] = {};
    instance.Call(Slot::GetPinName,
                  {static_cast<std::uintptr_t>(index), static_cast<std::uintptr_t>(direction),
                   reinterpret_cast<std::uintptr_t>(buffer)});
    buffer[kPinNameBytes - 1] = '\0';
    return buffer;
}

void Describe(Host& host, Instance& instance) {
    const auto description = host.Describe();
    std::printf("name: %s\n", description.name.c_str());
    std::printf("effect code: %d\n", static_cast<int>(description.effectCode));
    const std::int32_t inputs = instance.CallInt(Slot::GetInputCount, {});
    const std::int32_t outputs = instance.CallInt(Slot::GetOutputCount, {});
    for (std::int32_t i = 0; i < inputs; ++i) {
        std::printf("input %d: %s\n", static_cast<int>(i),
                    PinName(instance, i, kDirectionInput).c_str());
    }
    for (std::int32_t i = 0; i < outputs; ++i) {
        PinRecord pin;
        const std::int32_t described =
            instance.CallInt(Slot::DescribePin, {static_cast<std::uintptr_t>(i),
                                                 static_cast<std::uintptr_t>(kDirectionOutput),
                                                 reinterpret_cast<std::uintptr_t>(&pin)});
        std::printf("output %d: %s format 0x%x length %d capacity %d (DescribePin %d)\n",
                    static_cast<int>(i), PinName(instance, i, kDirectionOutput).c_str(),
                    static_cast<unsigned>(pin.flags), static_cast<int>(pin.length),
                    static_cast<int>(pin.capacity), static_cast<int>(described));
    }
}

// One Process call; what it delivered.
std::vector<double> Pull(Instance& instance, std::int32_t flags, std::int32_t length,
                         std::int32_t capacity) {
    std::vector<double> buffer(static_cast<std::size_t>(std::max(capacity, 0)));
    PinRecord pin;
    pin.data = buffer.data();
    pin.flags = flags;
    pin.length = length;
    pin.capacity = capacity;
    instance.ProcessOnThread(pin);
    buffer.resize(static_cast<std::size_t>(std::clamp(pin.length, 0, capacity)));
    return buffer;
}

void PrintValues(const std::vector<double>& values, zarni::host::TapFormat format,
                 std::int32_t rate) {
    std::fputs(zarni::host::TapText(values, format, rate).c_str(), stdout);
}

// What a file looked like before a run that may write it.
struct FileMark {
    bool existed = false;
    std::filesystem::file_time_type written;
};

FileMark MarkFile(const std::string& path) {
    FileMark mark;
    std::error_code error;
    mark.written = std::filesystem::last_write_time(path, error);
    mark.existed = !error;
    return mark;
}

// Whether the run wrote the coefficient file at path: it exists, is newer than before the run
// and holds one line per tap.
bool CoefficientFileWritten(const std::string& path, const FileMark& before, std::size_t taps) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error || (before.existed && written == before.written)) {
        return false;
    }
    std::ifstream in(path);
    std::size_t lines = 0;
    for (std::string line; std::getline(in, line);) {
        ++lines;
    }
    return lines == taps;
}

// The report, the engine's own figures from the run's record, and what a far miss means.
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
        std::fprintf(stderr, "design: the %s exchange%s, %d iterations\n",
                     PathName(*outcome.result),
                     outcome.result->fellBack != 0 ? " after the specified one failed" : "",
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
    return misses.empty() || outcome.stopped ? kExitFinished : kExitMayBeBad;
}

// The worse of two exit statuses: a stop first, then the others by number.
int Worse(int a, int b) {
    if (a == kExitStopped || b == kExitStopped) {
        return kExitStopped;
    }
    return std::max(a, b);
}

}  // namespace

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
    if (options.responseFile && !zarni::host::ResponseImagesAvailable()) {
        std::fprintf(stderr, "zarni-host: --response is not available in this build\n");
        return kExitBadOption;
    }
    if (options.module.empty()) {
        options.module = ProgramDirectory(argv[0]) + "/" + zarni::platform::ModuleFileName();
    }
    auto host = Host::Load(options.module, error);
    if (host == nullptr) {
        std::fprintf(stderr, "zarni-host: %s\n", error.c_str());
        return kExitModuleFailed;
    }
    host->playBufferLength = options.playBuffer;
    host->sampleRate = options.rate;
    host->knowsDesignChannel = true;
    host->designMethod = options.method;
    if (options.loadState && !ReadFile(*options.loadState, host->savedState)) {
        std::fprintf(stderr, "zarni-host: cannot read %s\n", options.loadState->c_str());
        return kExitBadOption;
    }
    auto instance = host->Create();
    if (!*instance) {
        std::fprintf(stderr, "zarni-host: LoadEffect returned null\n");
        return kExitModuleFailed;
    }
    const NativeWindow dialog = instance->Editor();
    if (dialog.handle == nullptr) {
        std::fprintf(stderr, "zarni-host: the instance has no dialog\n");
        return kExitModuleFailed;
    }
    if (options.loadState) {
        host->readPosition = 0;
        instance->Call(Slot::LoadState, {});
    }
    // Nothing is typed before every value passed the dialog's own rules.
    const std::optional<StateDesign> start = ReadDesign(*host, *instance);
    if (!start) {
        std::fprintf(stderr, "zarni-host: the instance's saved state cannot be read\n");
        return kExitModuleFailed;
    }
    if (const auto refusal = zarni::host::RefuseOptions(options, {start->settings, options.rate})) {
        std::fprintf(stderr, "%s\n", refusal->c_str());
        return kExitBadOption;
    }
    ApplyOptions(options, dialog);
    const std::string filePath = driver::Text(dialog, kPathBox);
    const FileMark fileBefore = MarkFile(filePath);

    DesignOutcome outcome;
    std::optional<zarni::analysis::LengthSearch> search;
    if (options.design && options.autoOrder) {
        outcome = SearchOrder(*host, *instance, dialog, options, search);
    } else if (options.design) {
        outcome = Design(*instance, dialog, options.quiet, true);
    }
    int status = outcome.stopped ? kExitStopped : outcome.exit;

    // What a finished design achieved; without a design, what the loaded coefficients achieve.
    const bool finished = options.design && Finished(outcome.exit);
    const std::optional<StateDesign> design = ReadDesign(*host, *instance);
    if (finished && options.writeFile && design) {
        if (CoefficientFileWritten(filePath, fileBefore, design->taps.size())) {
            std::fprintf(stderr, "path: %s\n", filePath.c_str());
        } else {
            std::fprintf(stderr,
                         "zarni-host: the coefficient file was not written (the path box shows "
                         "\"%s\"): its folder may not exist or not be writable; choose another "
                         "with --write-file=PATH\n",
                         driver::Text(dialog, kPathBox).c_str());
            status = Worse(status, kExitFileFailed);
        }
    }
    if (options.plotFile && !SavePlot(dialog, *options.plotFile)) {
        std::fprintf(stderr, "zarni-host: cannot write %s\n", options.plotFile->c_str());
        status = Worse(status, kExitFileFailed);
    }
    std::optional<zarni::analysis::RippleReport> report;
    std::string refusal;
    if (design && (finished || !options.design)) {
        report = zarni::analysis::MeasureRipple(design->taps, design->settings, &refusal);
    }
    if (finished && report) {
        status = Worse(status, Report(options, outcome, *design, *report));
    } else if (finished) {
        std::fprintf(stderr, "zarni-host: no ripple report: %s\n", refusal.c_str());
    }
    std::optional<std::vector<zarni::analysis::FreqzPoint>> freqz;
    if (options.freqzPoints) {
        if (design) {
            freqz = zarni::analysis::Freqz(design->taps, *options.freqzPoints, options.rate);
        }
        if (!freqz) {
            std::fprintf(stderr, "zarni-host: --freqz: the instance holds no coefficients\n");
            status = Worse(status, kExitModuleFailed);
        } else if (!options.json) {
            std::fputs(zarni::analysis::FormatFreqz(*freqz).c_str(), stdout);
        }
    }
    if (options.responseFile) {
        std::string reason = refusal.empty() ? "the instance holds no finished design" : refusal;
        if (!design || !report || !SaveResponse(options, *design, *report, reason)) {
            std::fprintf(stderr, "zarni-host: cannot write %s: %s\n", options.responseFile->c_str(),
                         reason.c_str());
            status = Worse(status, kExitFileFailed);
        }
    }
    if (options.wavFile) {
        if (!design || design->taps.empty()) {
            std::fprintf(stderr, "zarni-host: --write-wav: the instance holds no coefficients\n");
            status = Worse(status, kExitModuleFailed);
        } else if (!zarni::host::WriteWav(*options.wavFile, design->taps, options.rate)) {
            std::fprintf(stderr, "zarni-host: cannot write %s\n", options.wavFile->c_str());
            status = Worse(status, kExitFileFailed);
        }
    }
    if (options.describe) {
        Describe(*host, *instance);
    }
    // The stream the host pulls is as long as the coefficient store the state holds.
    const auto stored = static_cast<std::int32_t>(design ? design->taps.size() : 0);
    if (options.json) {
        PrintJson(options, dialog, outcome, design, report, search, freqz);
    } else if (options.print) {
        PrintValues(
            Pull(*instance, zarni::host::kFamilyVarLen | zarni::host::kSampleDouble, 0, stored),
            options.format, options.rate);
    }
    if (options.pullPlay) {
        const auto values =
            Pull(*instance, zarni::host::kFamilyPlayBuffer, options.playBuffer, options.playBuffer);
        std::printf("pull format 0x%x: %zu values\n",
                    static_cast<unsigned>(zarni::host::kFamilyPlayBuffer), values.size());
        PrintValues(values, options.format, options.rate);
    }
    for (const std::int32_t capacity : options.pullVarLen) {
        const auto values =
            Pull(*instance, zarni::host::kFamilyVarLen | zarni::host::kSampleDouble, 0, capacity);
        std::printf("pull format 0x%x: %zu values\n",
                    static_cast<unsigned>(zarni::host::kFamilyVarLen | zarni::host::kSampleDouble),
                    values.size());
        PrintValues(values, options.format, options.rate);
    }
    if (options.saveState) {
        host->savedState.clear();
        instance->Call(Slot::SaveState, {});
        if (!WriteFile(*options.saveState, host->savedState)) {
            std::fprintf(stderr, "zarni-host: cannot write %s\n", options.saveState->c_str());
            status = Worse(status, kExitFileFailed);
        }
    }
    instance.reset();
    for (const auto& fault : host->Faults()) {
        std::fprintf(stderr, "zarni-host: fault: %s\n", fault.c_str());
    }
    return host->Faults().empty() ? status : kExitModuleFailed;
}
