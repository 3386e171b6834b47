// What a run writes beside the report: files, the plot, the pulled taps, the module's description.
#include "run_outputs.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "design/sample_rate_units.h"
#include "dialog_controls.h"
#include "platform/png_file.h"
#include "platform/ui_driver.h"
#include "platform/whole_file.h"
#include "response_output.h"
#include "tap_text.h"

namespace zarni::host {

namespace driver = platform::driver;
using platform::NativeWindow;

namespace {

constexpr int kPinNameBytes = 64;
constexpr std::int32_t kDirectionInput = 0;
constexpr std::int32_t kDirectionOutput = 1;

std::string PinName(Instance& instance, std::int32_t index, std::int32_t direction) {
    char buffer[kPinNameBytes] = {};
    instance.Call(Slot::GetPinName,
                  {static_cast<std::uintptr_t>(index), static_cast<std::uintptr_t>(direction),
                   reinterpret_cast<std::uintptr_t>(buffer)});
    buffer[kPinNameBytes - 1] = '\0';
    return buffer;
}

}  // namespace

bool WriteFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& reason) {
    const platform::WriteResult written = platform::WriteWholeFile(path, bytes);
    if (!written) {
        reason = platform::WriteFaultText(written);
    }
    return static_cast<bool>(written);
}

std::optional<std::string> RefuseOutputFiles(const Options& options) {
    struct Output {
        const char* option;
        const std::optional<std::string>* path;
    };
    const Output outputs[] = {{"--write-file=", &options.writePath},
                              {"--write-wav", &options.wavFile},
                              {"--plot", &options.plotFile},
                              {"--response", &options.responseFile},
                              {"--save-state", &options.saveState}};
    for (const Output& output : outputs) {
        if (!*output.path) {
            continue;
        }
        const std::string& name = **output.path;
        const std::string option = output.option;
        const std::string line =
            "zarni-host: " + option + (option.back() == '=' ? "" : " ") + name + ": ";
        if (name.empty()) {
            return line + "no file name";
        }
        std::error_code error;
        const std::filesystem::path path(name);
        if (std::filesystem::is_directory(path, error)) {
            return line + "it is a folder; name a file in it";
        }
        const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
        if (!std::filesystem::is_directory(folder, error)) {
            return line + "no such folder " + folder.string() + "; create it or choose another";
        }
    }
    if (options.responseFile) {
        const std::string ending =
            std::filesystem::path(*options.responseFile).extension().string();
        if (ending != ".png" && ending != ".svg") {
            return "zarni-host: --response " + *options.responseFile +
                   ": the image file must end in .png or .svg";
        }
    }
    return std::nullopt;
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

bool SavePlot(NativeWindow dialog, const std::string& path, std::string& reason) {
    const zarni::platform::Rect panel = driver::ItemRect(dialog, kPlotWindow);
    if (driver::WindowRect(dialog).right < panel.right) {
        driver::Click(dialog, kFftButton);
    }
    const driver::Pixels pixels = driver::CaptureChild(dialog, kPlotWindow);
    const std::vector<std::uint8_t> png =
        zarni::platform::PngBytes(pixels.width, pixels.height, pixels.argb);
    if (png.empty()) {
        reason = "the plot window shows nothing to capture";
        return false;
    }
    return WriteFile(path, png, reason);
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
                 std::int32_t rate, const std::string& outcome) {
    std::fputs(zarni::host::TapText(values, format, rate, outcome).c_str(), stdout);
}

FileMark MarkFile(const std::string& path) {
    FileMark mark;
    std::error_code error;
    mark.written = std::filesystem::last_write_time(path, error);
    mark.existed = !error;
    return mark;
}

bool CoefficientFileWritten(const std::string& path, const FileMark& before, std::size_t taps) {
    std::error_code error;
    if (std::filesystem::exists(path, error) && !std::filesystem::is_regular_file(path, error)) {
        return true;
    }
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

}  // namespace zarni::host
