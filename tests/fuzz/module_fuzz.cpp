// Scripts of slot calls on the module through its binary interface, starting from a fuzzed saved
// state: loads of that state and of saves with one field changed, designs (the dialog's "Update"
// and the host's rate change) with the method the host's design channel asks for, Process with
// any descriptor, saves and fresh instances. Every save must be well formed and load into a fresh
// instance that saves the same bytes; a design that shows "OK.." must have the taps the engine
// designs for the saved settings, hand a host of the design channel the engine's result, and keep
// the level of the exchange that designed it, measured here independently of the engine.
//
// Input: a step count (byte % 17), three bytes per step (what, a, b), then the saved state the
// script starts from, loaded before the first step. Without steps the script designs, processes
// and saves. Loaded streams never tick "write file" (a design would write the file), and their
// order, grid density and coefficient count are held small; "Update" is left out where the
// design's grid is still too large to stay quick.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "design/design_failure.h"
#include "design/design_settings.h"
#include "design/exchange_result.h"
#include "design/run_method.h"
#include "design/silent_reporter.h"
#include "design/validate_edges.h"
#include "design_budget.h"
#include "fuzz_bytes.h"
#include "pin_element_bytes.h"
#include "platform/ui_driver.h"
#include "reference_host.h"
#include "saved_state_layout.h"
#include "tap_level_oracle.h"

namespace {

using zarni::design::DesignSettings;
using zarni::design::ExchangeOutcome;
using zarni::host::Host;
using zarni::host::Instance;
using zarni::host::PinRecord;
using zarni::host::Slot;
using Bytes = std::vector<std::uint8_t>;
namespace layout = zarni::fuzz;

constexpr std::size_t kMostSteps = 16;
constexpr std::int32_t kMostOrder = 256;
constexpr std::int32_t kMostDensity = 32;
constexpr std::int64_t kCountSlack = 64;
constexpr std::int32_t kUpdateButton = 6013;
constexpr std::int32_t kRateSelector = 1;
constexpr char kLevelStatus[] = "OK..";
constexpr std::uint8_t kSentinel = 0xA5;

// Descriptors a host may send: every family and sample type, and ones the module does not know.
constexpr std::int32_t kPinFlags[] = {0x2,  0x42,  0x2040, 0x2020, 0x2008, 0x2004, 0x41, 0x9,
                                      0x21, 0x140, 0x2100, 0x2010, 0x1,    0x2000, 0x0,  -1};
constexpr std::int32_t kRates[] = {44100, 48000, 96000, 8000, 11025, 44101, 192000, 1, 3};
constexpr double kSpecials[] = {
    0.0,
    -0.0,
    0.5,
    1.0,
    -1.0,
    1e-300,
    std::numeric_limits<double>::denorm_min(),
    2.0,
    1e300,
    std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(),
    0.5 - 0x1p-54,  // the double below 0.5
    0.25,
    1e-9,
    22050.0,
    1e6,
};

enum class Step : std::uint8_t {
    kLoadStart = 0,
    kUpdate,
    kProcess,
    kSave,
    kChangeField,
    kRateChange,
    kFreshInstance,
    kDesignChannel,
    kCount,
};

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "module_fuzz: %s\n", what.c_str());
    std::abort();
}

Host& TheHost() {
    static Host* const host = [] {
        std::string error;
        Host* const loaded = Host::Load(ZARNI_MODULE_PATH, error).release();
        if (loaded == nullptr) {
            Fail(error);
        }
        return loaded;
    }();
    return *host;
}

template <typename T>
T Get(const Bytes& s, std::size_t at) {
    T v{};
    std::memcpy(&v, s.data() + at, sizeof(v));
    return v;
}
template <typename T>
void Put(Bytes& s, std::size_t at, T v) {
    if (at + sizeof(v) <= s.size()) {
        std::memcpy(s.data() + at, &v, sizeof(v));
    }
}

// A stream as the script loads it: no file written, a small design, a coefficient count that
// reaches at most a little past the bytes.
Bytes Tamed(Bytes s) {
    if (s.size() >= layout::kWriteFileAt + 4) {
        Put<std::int32_t>(s, layout::kWriteFileAt, 0);
    }
    if (s.size() >= layout::kOrderAt + 4 && Get<std::int32_t>(s, layout::kOrderAt) > kMostOrder) {
        Put<std::int32_t>(s, layout::kOrderAt,
                          Get<std::int32_t>(s, layout::kOrderAt) % (kMostOrder + 1));
    }
    if (s.size() >= layout::kDensityAt + 4 &&
        Get<std::int32_t>(s, layout::kDensityAt) > kMostDensity) {
        Put<std::int32_t>(s, layout::kDensityAt,
                          Get<std::int32_t>(s, layout::kDensityAt) % (kMostDensity + 1));
    }
    // A count cut short by the stream's end still reads as one; the loader takes up to 2^22.
    if (s.size() > layout::kCountAt && s.size() < layout::kCoefficientsAt) {
        s.resize(layout::kCoefficientsAt, 0);
    }
    if (s.size() >= layout::kCoefficientsAt) {
        const std::int64_t reach =
            static_cast<std::int64_t>(s.size() - layout::kCoefficientsAt) / 8 + kCountSlack;
        if (Get<std::int32_t>(s, layout::kCountAt) > reach) {
            Put<std::int32_t>(s, layout::kCountAt, static_cast<std::int32_t>(reach));
        }
    }
    return s;
}

Bytes Save(Host& host, Instance& instance) {
    host.savedState.clear();
    instance.Call(Slot::SaveState, {});
    return host.savedState;
}

void Load(Host& host, Instance& instance, const Bytes& stream) {
    host.savedState = Tamed(stream);
    host.readPosition = 0;
    instance.Call(Slot::LoadState, {});
}

std::string Text(const Bytes& s, std::size_t at, std::size_t area) {
    const char* begin = reinterpret_cast<const char*>(s.data() + at);
    return std::string(begin, strnlen(begin, area));
}

// Why a saved stream is not well formed; empty when it is.
std::optional<std::string> Malformed(const Bytes& s) {
    if (s.size() < layout::kFixedBytes) {
        return "a save shorter than its fixed part";
    }
    const auto n = Get<std::int32_t>(s, layout::kCountAt);
    if (n < 0 || s.size() != layout::kFixedBytes + 8 * static_cast<std::size_t>(n)) {
        return "a save whose size does not match its coefficient count";
    }
    const std::size_t areas[][3] = {
        {layout::kPathLengthAt, layout::kPathAt, layout::kPathArea},
        {layout::kStatusLengthAt, layout::kStatusAt, layout::kStatusArea},
    };
    for (const auto& [lengthAt, at, area] : areas) {
        const std::size_t length = Text(s, at, area).size();
        if (length >= area || static_cast<std::size_t>(Get<std::int32_t>(s, lengthAt)) != length) {
            return "a save whose text length does not match its area";
        }
        for (std::size_t i = length; i < area; ++i) {
            if (s[at + i] != 0) {
                return "a save with bytes after the end of a text";
            }
        }
    }
    if (Get<std::uint32_t>(s, layout::kMuteAt) > 1 ||
        Get<std::uint32_t>(s, layout::kWriteFileAt) > 1 || s.back() > 1) {
        return "a save with a switch other than 0 or 1";
    }
    return std::nullopt;
}

// Saves, checks the stream and that a fresh instance loads it back to the same bytes.
Bytes SaveAndCheck(Host& host, Instance& instance) {
    const Bytes saved = Save(host, instance);
    if (const auto why = Malformed(saved)) {
        Fail(*why);
    }
    const auto fresh = host.Create();
    if (fresh == nullptr || !*fresh) {
        Fail("the module refused an instance");
    }
    host.savedState = saved;
    host.readPosition = 0;
    fresh->Call(Slot::LoadState, {});
    if (Save(host, *fresh) != saved) {
        Fail("a saved state did not load back to the same bytes");
    }
    return saved;
}

DesignSettings SettingsOf(const Bytes& s) {
    DesignSettings settings;
    settings.order = Get<std::int32_t>(s, layout::kOrderAt);
    settings.filterType = Get<std::int32_t>(s, layout::kTypeAt);
    settings.bandCount = Get<std::int32_t>(s, layout::kBandsAt);
    settings.gridDensity = Get<std::int32_t>(s, layout::kDensityAt);
    for (std::size_t i = 0; i < layout::kStoredEdges; ++i) {
        settings.edges[i + 1] = Get<double>(s, layout::kEdgesAt + 8 * i);
    }
    for (int b = 0; b < zarni::design::kMaxBands; ++b) {
        settings.desired[b] = Get<double>(s, layout::kDesiredAt + 8 * b);
        settings.weights[b] = Get<double>(s, layout::kWeightsAt + 8 * b);
    }
    return settings;
}

// The method a design run of the module uses: what the host answers on the design channel the
// instance was opened for, the automatic choice from a host that does not know it or never
// opened it.
zarni::design::DesignMethod MethodOf(const Host& host, bool opened) {
    return opened && host.knowsDesignChannel
               ? static_cast<zarni::design::DesignMethod>(host.designMethod.load())
               : zarni::design::DesignMethod::kAuto;
}

// A host that never opened the design channel is owed the interface's requests alone.
void RequireInterfaceCodesOnly(const Host& host) {
    for (const zarni::host::Request& request : host.Log()) {
        if (request.code == zarni::host::kCodeDesignMethod ||
            request.code == zarni::host::kCodeDesignResult ||
            request.code == zarni::host::kCodeFileFailure) {
            Fail("code " + std::to_string(request.code) +
                 " to a host that never opened the design channel");
        }
    }
}

// After a design: a save that shows "OK.." holds the engine's taps for its settings with the
// method the host asked for, the result the module handed a host of the design channel is the
// engine's, and the taps keep the level of the exchange that designed them. An instance whose
// host never opened the channel sent none of its codes.
void CheckDesign(Host& host, Instance& instance, bool opened) {
    if (!opened) {
        RequireInterfaceCodesOnly(host);
    }
    const Bytes saved = SaveAndCheck(host, instance);
    if (Text(saved, layout::kStatusAt, layout::kStatusArea) != kLevelStatus) {
        return;
    }
    const DesignSettings settings = SettingsOf(saved);
    if (settings.order < 1) {
        Fail("\"OK..\" for an order below 1");
    }
    if (!zarni::design::ValidateEdges(settings.bandCount, settings.edges)) {
        Fail("\"OK..\" for edges the design run refuses");
    }
    std::vector<double> taps(static_cast<std::size_t>(settings.order));
    DesignSettings run = settings;
    zarni::design::SilentReporter reporter;
    zarni::design::ExchangeResult result;
    try {
        result = zarni::design::RunMethod(taps, settings, run, MethodOf(host, opened), reporter);
    } catch (const zarni::design::DesignFailure& failure) {
        Fail(std::string("\"OK..\" where the engine fails with ") + failure.text());
    }
    if (result.outcome != ExchangeOutcome::kLevel && result.outcome != ExchangeOutcome::kStopped) {
        Fail(std::string("\"OK..\" where the engine shows ") + result.text);
    }
    const auto count = Get<std::int32_t>(saved, layout::kCountAt);
    if (count != settings.order ||
        std::memcmp(saved.data() + layout::kCoefficientsAt, taps.data(), taps.size() * 8) != 0) {
        Fail("the module's taps are not the engine's for the saved settings");
    }
    if (opened && host.knowsDesignChannel) {
        const auto record = host.LastDesignResult(instance.Raw());
        if (!record || record->deviation != result.deviation ||
            record->outcome != static_cast<std::int32_t>(result.outcome) ||
            record->path != static_cast<std::int32_t>(result.path)) {
            Fail("the module's result record is not the engine's result");
        }
    }
    const auto breach = result.path == zarni::design::DesignMethod::kRobust
                            ? zarni::fuzz::RobustLevelBreach(settings, taps, result.deviation)
                            : zarni::fuzz::LevelBreach(settings, taps, result.deviation);
    if (breach) {
        Fail(std::string("\"OK..\" from the ") +
             (result.path == zarni::design::DesignMethod::kRobust ? "robust" : "dialog's") +
             " exchange on " + *breach);
    }
}

// Whether the instance's design is small enough to run here. A rate change needs no such check:
// it pins the last edge to 0.5, and the edge check holds two to five bands within 0 to 0.5.
bool DesignWithinBudget(Host& host, Instance& instance) {
    const Bytes saved = Save(host, instance);
    if (const auto why = Malformed(saved)) {
        Fail(*why);
    }
    return !zarni::fuzz::AboveFuzzBudget(SettingsOf(saved), true);
}

void Process(Instance& instance, std::uint8_t a, std::uint8_t b) {
    constexpr std::uint8_t kNullData = 0x80;
    constexpr std::uint8_t kSecondThread = 0x80;
    constexpr std::int32_t kCapacityStep = 8;
    PinRecord pin;
    pin.flags = kPinFlags[(a & 0x7F) % std::size(kPinFlags)];
    pin.capacity = (b & 0x3F) * kCapacityStep;
    pin.length = pin.capacity - (b & 0x40 ? kCapacityStep : 0);
    const std::size_t bytes =
        static_cast<std::size_t>(pin.capacity) * zarni::fuzz::ElementBytes(pin.flags);
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[bytes]);
    std::memset(buffer.get(), kSentinel, bytes);
    pin.data = (a & kNullData) != 0 ? nullptr : buffer.get();
    const PinRecord sent = pin;
    const std::int32_t result =
        (b & kSecondThread) != 0 ? instance.ProcessOnThread(pin) : instance.Process(pin);
    if (result != 1) {
        Fail("Process did not return 1");
    }
    if (pin.flags != sent.flags || pin.capacity != sent.capacity || pin.data != sent.data) {
        Fail("Process changed the descriptor beyond its length");
    }
    // A buffer of no or negative capacity holds no element: a length of 0 reports that.
    if (pin.length != sent.length && (pin.length < 0 || pin.length > std::max(sent.capacity, 0))) {
        Fail("Process reported more elements than the buffer holds");
    }
}

// One field of a save set to a value chosen by b, then loaded.
void ChangeField(Host& host, Instance& instance, std::uint8_t a, std::uint8_t b) {
    constexpr std::size_t kIntegerFields = 5;
    constexpr std::size_t kFields =
        kIntegerFields + layout::kStoredEdges + 2 * zarni::design::kMaxBands;
    constexpr std::uint8_t kSpecial = 0x80;
    constexpr double kEdgeSteps = 254.0;
    constexpr double kValueSteps = 16.0;
    Bytes s = Save(host, instance);
    const std::size_t field = a % kFields;
    if (field < kIntegerFields) {
        const std::size_t at[] = {layout::kMuteAt, layout::kOrderAt, layout::kTypeAt,
                                  layout::kBandsAt, layout::kDensityAt};
        // Around each field's range: switches 0 to 2, orders -10 to 500, types -1 to 3, band
        // counts -1 to 6, densities -1 to 64.
        const std::int32_t value[] = {b % 3, b * 2 - 10, b % 5 - 1, b % 8 - 1, b % 66 - 1};
        Put<std::int32_t>(s, at[field], value[field]);
    } else {
        const std::size_t k = field - kIntegerFields;
        const bool edge = k < layout::kStoredEdges;
        const std::size_t at =
            edge ? layout::kEdgesAt + 8 * k : layout::kDesiredAt + 8 * (k - layout::kStoredEdges);
        const double value = (b & kSpecial) != 0 ? kSpecials[(b & 0x7F) % std::size(kSpecials)]
                                                 : (b & 0x7F) / (edge ? kEdgeSteps : kValueSteps);
        Put<double>(s, at, value);
    }
    Load(host, instance, s);
}

// An instance, its design channel opened or not. Whether the host knows the channel's codes is
// the script's choice too (Step::kDesignChannel).
std::unique_ptr<Instance> Fresh(Host& host, bool open) {
    auto instance = host.Create();
    if (instance == nullptr || !*instance) {
        Fail("the module refused an instance");
    }
    if (open && !instance->OpenDesignChannel()) {
        Fail("the module's design channel did not open");
    }
    return instance;
}

}  // namespace

// Loaded before the first input, so that the fuzzer counts the module's coverage from the start.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TheHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Host& host = TheHost();
    zarni::fuzz::FuzzBytes in(data, size);
    const std::size_t steps = in.Byte() % (kMostSteps + 1);
    std::vector<std::uint8_t> script(3 * steps);
    for (std::uint8_t& byte : script) {
        byte = in.Byte();
    }
    if (steps == 0) {
        script = {static_cast<std::uint8_t>(Step::kUpdate),  0, 0,
                  static_cast<std::uint8_t>(Step::kProcess), 0, 1,
                  static_cast<std::uint8_t>(Step::kSave),    0, 0};
    }
    const Bytes start(in.Rest(), in.Rest() + in.RestSize());
    host.knowsDesignChannel = false;
    host.designMethod = zarni::host::kMethodAuto;
    {
        bool opened = true;
        auto instance = Fresh(host, opened);
        Load(host, *instance, start);
        for (std::size_t i = 0; i + 2 < script.size(); i += 3) {
            const std::uint8_t a = script[i + 1];
            const std::uint8_t b = script[i + 2];
            // The host logs every request; the checks read only the faults.
            host.ClearLog();
            switch (static_cast<Step>(script[i] % static_cast<std::uint8_t>(Step::kCount))) {
                case Step::kLoadStart:
                    Load(host, *instance, start);
                    break;
                case Step::kUpdate:
                    if (!DesignWithinBudget(host, *instance)) {
                        break;
                    }
                    host.ForgetDesignResult(instance->Raw());
                    zarni::platform::driver::Click(instance->Editor(), kUpdateButton);
                    CheckDesign(host, *instance, opened);
                    break;
                case Step::kProcess:
                    Process(*instance, a, b);
                    break;
                case Step::kSave:
                    SaveAndCheck(host, *instance);
                    break;
                case Step::kChangeField:
                    ChangeField(host, *instance, a, b);
                    break;
                case Step::kRateChange:
                    host.ForgetDesignResult(instance->Raw());
                    instance->Call(Slot::SetHostValue,
                                   {static_cast<std::uintptr_t>(kRates[a % std::size(kRates)]),
                                    static_cast<std::uintptr_t>(b % 3)});
                    if (b % 3 == kRateSelector) {
                        CheckDesign(host, *instance, opened);
                    }
                    break;
                case Step::kDesignChannel:
                    // 0: a host of the plain interface; 1 to 3: the automatic, the dialog's and
                    // the robust exchange asked for.
                    host.knowsDesignChannel = a % 4 != 0;
                    host.designMethod = a % 4 == 0 ? zarni::host::kMethodAuto : a % 4 - 1;
                    break;
                case Step::kFreshInstance:
                default:
                    // Odd: a host that never opens the design channel.
                    opened = a % 2 == 0;
                    instance = Fresh(host, opened);
                    break;
            }
        }
        SaveAndCheck(host, *instance);
    }
    if (!host.Faults().empty()) {
        Fail(host.Faults().front());
    }
    host.ClearLog();
    return 0;
}
