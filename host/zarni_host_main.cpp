// zarni-host: loads the module, describes it and pulls coefficients through Process.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "coefficient_text.h"
#include "platform/ui_driver.h"
#include "reference_host.h"

namespace {

using zarni::host::Host;
using zarni::host::PinRecord;
using zarni::host::Slot;

constexpr char kUsage[] =
    "usage: zarni-host [options] MODULE\n"
    "  --describe          name, effect code, pins and their formats\n"
    "  --update            press \"Update\" in the instance's dialog and show its texts\n"
    "  --pull-play         one Process call in the play-buffer format\n"
    "  --pull-varlen N     one Process call in the variable-length format, capacity N\n"
    "  --play-buffer N     the host's play-buffer length (512)\n"
    "  --rate FS           the host's sample rate in Hz (44100)\n"
    "  --hex               coefficients as exact bit patterns instead of %23.20f\n"
    "Without an action: --describe --update --pull-play.\n";

constexpr int kPinNameBytes = 64;
constexpr std::int32_t kDirectionInput = 0;
constexpr std::int32_t kDirectionOutput = 1;
constexpr std::int32_t kLargestPull = 1 << 24;

// Controls of the module's dialog, as a person finds them.
constexpr std::int32_t kUpdateButton = 6013;
constexpr std::int32_t kStatusText = 6030;
constexpr std::int32_t kRunStateText = 6031;
constexpr std::int32_t kProgressText = 6035;
constexpr std::int32_t kPathBox = 6005;

struct Options {
    std::string module;
    bool describe = false;
    bool update = false;
    bool pullPlay = false;
    std::vector<std::int32_t> pullVarLen;  // capacities
    std::int32_t playBuffer = 512;
    std::int32_t rate = 44100;
    bool hex = false;
};

bool ParseCount(const char* text, std::int32_t& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < 0 || parsed > kLargestPull) {
        return false;
    }
    value = static_cast<std::int32_t>(parsed);
    return true;
}

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        std::int32_t value = 0;
        if (arg == "--describe") {
            options.describe = true;
        } else if (arg == "--update") {
            options.update = true;
        } else if (arg == "--pull-play") {
            options.pullPlay = true;
        } else if (arg == "--hex") {
            options.hex = true;
        } else if (arg == "--pull-varlen" && hasValue && ParseCount(argv[++i], value)) {
            options.pullVarLen.push_back(value);
        } else if (arg == "--play-buffer" && hasValue && ParseCount(argv[++i], value)) {
            options.playBuffer = value;
        } else if (arg == "--rate" && hasValue && ParseCount(argv[++i], value)) {
            options.rate = value;
        } else if (arg.rfind("--", 0) != 0 && options.module.empty()) {
            options.module = arg;
        } else {
            return false;
        }
    }
    if (!options.describe && !options.update && !options.pullPlay && options.pullVarLen.empty()) {
        options.describe = options.update = options.pullPlay = true;
    }
    return !options.module.empty();
}

std::string PinName(zarni::host::Instance& instance, std::int32_t index, std::int32_t direction) {
    char buffer[kPinNameBytes] = {};
    instance.Call(Slot::GetPinName,
                  {static_cast<std::uintptr_t>(index), static_cast<std::uintptr_t>(direction),
                   reinterpret_cast<std::uintptr_t>(buffer)});
    buffer[kPinNameBytes - 1] = '\0';
    return buffer;
}

void Describe(Host& host, zarni::host::Instance& instance) {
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

void Pull(zarni::host::Instance& instance, std::int32_t flags, std::int32_t length,
          std::int32_t capacity, bool hex) {
    std::vector<double> buffer(static_cast<std::size_t>(capacity));
    PinRecord pin;
    pin.data = buffer.data();
    pin.flags = flags;
    pin.length = length;
    pin.capacity = capacity;
    instance.ProcessOnThread(pin);
    const std::size_t valid = static_cast<std::size_t>(std::clamp(pin.length, 0, capacity));
    std::printf("pull format 0x%x: %d values\n", static_cast<unsigned>(flags),
                static_cast<int>(pin.length));
    for (std::size_t i = 0; i < valid; ++i) {
        std::printf("%s\n", zarni::host::CoefficientLine(buffer[i], hex).c_str());
    }
}

// Presses "Update" as a person would and reports the texts the run leaves.
void Update(zarni::host::Instance& instance) {
    namespace driver = zarni::platform::driver;
    const zarni::platform::NativeWindow dialog = instance.Editor();
    if (dialog.handle == nullptr) {
        std::printf("update: the instance has no dialog\n");
        return;
    }
    driver::Click(dialog, kUpdateButton);
    std::printf("status: %s\nrun: %s\nprogress: %s\npath: %s\n",
                driver::Text(dialog, kStatusText).c_str(),
                driver::Text(dialog, kRunStateText).c_str(),
                driver::Text(dialog, kProgressText).c_str(),
                driver::Text(dialog, kPathBox).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string error;
    auto host = Host::Load(options.module, error);
    if (host == nullptr) {
        std::fprintf(stderr, "zarni-host: %s\n", error.c_str());
        return 1;
    }
    host->playBufferLength = options.playBuffer;
    host->sampleRate = options.rate;
    auto instance = host->Create();
    if (!*instance) {
        std::fprintf(stderr, "zarni-host: LoadEffect returned null\n");
        return 1;
    }
    if (options.describe) {
        Describe(*host, *instance);
    }
    if (options.update) {
        Update(*instance);
    }
    if (options.pullPlay) {
        Pull(*instance, zarni::host::kFamilyPlayBuffer, options.playBuffer, options.playBuffer,
             options.hex);
    }
    for (const std::int32_t capacity : options.pullVarLen) {
        Pull(*instance, zarni::host::kFamilyVarLen | zarni::host::kSampleDouble, 0, capacity,
             options.hex);
    }
    instance.reset();
    for (const auto& fault : host->Faults()) {
        std::fprintf(stderr, "zarni-host: fault: %s\n", fault.c_str());
    }
    return host->Faults().empty() ? 0 : 1;
}
