// zarni-host: designs a filter with the module, working its dialog as a person would.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "coefficient_text.h"
#include "command_line.h"
#include "platform/loader.h"
#include "platform/terminal.h"
#include "platform/ui_driver.h"
#include "png_file.h"
#include "reference_host.h"

namespace {

namespace driver = zarni::platform::driver;
using zarni::host::Host;
using zarni::host::Instance;
using zarni::host::Options;
using zarni::host::PinRecord;
using zarni::host::Slot;
using zarni::platform::NativeWindow;

constexpr int kExitFinished = 0;
constexpr int kExitModuleFailed = 1;
constexpr int kExitBadOption = 2;
constexpr int kExitMayBeBad = 3;
constexpr int kExitFailed = 4;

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
// The most coefficients a saved state or a print pulls: what a 32-bit host can hold.
constexpr std::int32_t kLargestPrint = 1 << 22;

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) {
    interrupted = 1;
}

// Shows the run's progress while the module designs, and passes on a Ctrl-C as the Escape key
// the dialog stops a design with.
struct ProgressView {
    NativeWindow dialog;
    bool terminal = false;
    bool stopSent = false;
    bool shown = false;

    static void Watch(void* context, std::int32_t id, const std::string& text) {
        auto* view = static_cast<ProgressView*>(context);
        if (id != kProgressText) {
            return;
        }
        if (view->terminal) {
            std::fprintf(stderr, "\riteration %-6s", text.c_str());
        } else {
            std::fprintf(stderr, "progress: %s\n", text.c_str());
        }
        view->shown = true;
        if (interrupted != 0 && !view->stopSent) {
            view->stopSent = true;
            driver::PressKey(view->dialog, 27);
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
    driver::PressKey(dialog, 13);
}

void EnterList(NativeWindow dialog, const std::vector<std::string>& values,
               const std::int32_t* ids, const char* what) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (driver::Enabled(dialog, ids[i])) {
            Enter(dialog, ids[i], values[i]);
        } else if (driver::Text(dialog, ids[i]) != values[i]) {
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
    EnterList(dialog, options.edges, kEdgeFields, "edge");
    EnterList(dialog, options.desired, kDesiredFields, "desired value");
    EnterList(dialog, options.weights, kWeightFields, "weight");
    if (options.writeFile && !driver::Checked(dialog, kWriteFileBox)) {
        driver::Click(dialog, kWriteFileBox);
    }
    if (options.writePath) {
        driver::AnswerNextSaveFileDialog(std::filesystem::absolute(*options.writePath).string());
        driver::Click(dialog, kSetPathButton);
    }
}

// Presses "Update" and reports; the exit status the run's outcome calls for.
int Design(NativeWindow dialog) {
    ProgressView view{dialog, zarni::platform::IsTerminal(stderr)};
    driver::WatchTexts(dialog, &ProgressView::Watch, &view);
    interrupted = 0;
    const auto previous = std::signal(SIGINT, OnInterrupt);
    driver::Click(dialog, kUpdateButton);
    std::signal(SIGINT, previous);
    driver::WatchTexts(dialog, nullptr, nullptr);
    if (view.terminal && view.shown) {
        std::fputc('\n', stderr);
    }
    const std::string status = driver::Text(dialog, kStatusText);
    std::fprintf(stderr, "status: %s\nrun: %s\npath: %s\n", status.c_str(),
                 driver::Text(dialog, kRunStateText).c_str(),
                 driver::Text(dialog, kPathBox).c_str());
    if (view.stopSent) {
        std::fprintf(stderr, "zarni-host: stopped by Ctrl-C\n");
    }
    if (status == kFinishedText) {
        return kExitFinished;
    }
    if (status == kMayBeBadText) {
        return kExitMayBeBad;
    }
    std::fprintf(stderr, "zarni-host: %s\n", status.c_str());
    return kExitFailed;
}

bool SavePlot(NativeWindow dialog, const std::string& path) {
    const zarni::platform::Rect panel = driver::ItemRect(dialog, kPlotWindow);
    if (driver::WindowRect(dialog).right < panel.right) {
        driver::Click(dialog, kFftButton);
    }
    const driver::Pixels pixels = driver::CaptureChild(dialog, kPlotWindow);
    return zarni::host::WritePng(path, pixels.width, pixels.height, pixels.argb);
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
    std::vector<double> buffer(static_cast<std::size_t>(capacity));
    PinRecord pin;
    pin.data = buffer.data();
    pin.flags = flags;
    pin.length = length;
    pin.capacity = capacity;
    instance.ProcessOnThread(pin);
    buffer.resize(static_cast<std::size_t>(std::clamp(pin.length, 0, capacity)));
    return buffer;
}

void PrintValues(const std::vector<double>& values, bool hex) {
    for (const double value : values) {
        std::printf("%s\n", zarni::host::CoefficientLine(value, hex).c_str());
    }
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
    if (options.module.empty()) {
        options.module =
            ProgramDirectory(argv[0]) + "/" + zarni::platform::ModuleFileName();
    }
    auto host = Host::Load(options.module, error);
    if (host == nullptr) {
        std::fprintf(stderr, "zarni-host: %s\n", error.c_str());
        return kExitModuleFailed;
    }
    host->playBufferLength = options.playBuffer;
    host->sampleRate = options.rate;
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
    ApplyOptions(options, dialog);
    int status = kExitFinished;
    if (options.design) {
        status = Design(dialog);
    }
    if (options.plotFile && !SavePlot(dialog, *options.plotFile)) {
        std::fprintf(stderr, "zarni-host: cannot write %s\n", options.plotFile->c_str());
        status = kExitModuleFailed;
    }
    if (options.describe) {
        Describe(*host, *instance);
    }
    if (options.print) {
        PrintValues(Pull(*instance, zarni::host::kFamilyVarLen | zarni::host::kSampleDouble, 0,
                         kLargestPrint),
                    options.hex);
    }
    if (options.pullPlay) {
        const auto values = Pull(*instance, zarni::host::kFamilyPlayBuffer, options.playBuffer,
                                 options.playBuffer);
        std::printf("pull format 0x%x: %zu values\n",
                    static_cast<unsigned>(zarni::host::kFamilyPlayBuffer), values.size());
        PrintValues(values, options.hex);
    }
    for (const std::int32_t capacity : options.pullVarLen) {
        const auto values =
            Pull(*instance, zarni::host::kFamilyVarLen | zarni::host::kSampleDouble, 0, capacity);
        std::printf("pull format 0x%x: %zu values\n",
                    static_cast<unsigned>(zarni::host::kFamilyVarLen | zarni::host::kSampleDouble),
                    values.size());
        PrintValues(values, options.hex);
    }
    if (options.saveState) {
        host->savedState.clear();
        instance->Call(Slot::SaveState, {});
        if (!WriteFile(*options.saveState, host->savedState)) {
            std::fprintf(stderr, "zarni-host: cannot write %s\n", options.saveState->c_str());
            status = kExitModuleFailed;
        }
    }
    instance.reset();
    for (const auto& fault : host->Faults()) {
        std::fprintf(stderr, "zarni-host: fault: %s\n", fault.c_str());
    }
    return host->Faults().empty() ? status : kExitModuleFailed;
}
