// Process for a 75-value store into a 512-sample play buffer and a 1-million-value store into a
// variable-length buffer, each next to a plain memset + memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "plugin/pin_format.h"
#include "plugin/plug_in.h"

namespace {

using zarni::plugin::PinDescriptor;
using zarni::plugin::PlugIn;
using zarni::plugin::VornEffect;

constexpr std::int32_t kPlayBufferLength = 512;
constexpr std::size_t kShortStore = 75;
constexpr std::size_t kLongStore = 1'000'000;

std::int32_t ZARNI_SLOT AnswerPlayBuffer(void*, std::int32_t code, std::int32_t, std::intptr_t) {
    return code == zarni::plugin::HostCodeQuery ? kPlayBufferLength : 0;
}

struct Setting {
    std::size_t storeSize;
    std::int32_t flags;
    std::int32_t length;  // as the host passes it
    std::int32_t capacity;
};

const Setting kPlay{kShortStore, zarni::plugin::kFamilyPlayBuffer, kPlayBufferLength,
                    kPlayBufferLength};
const Setting kVarLen{kLongStore, zarni::plugin::kFamilyVarLen | zarni::plugin::kSampleDouble,
                      static_cast<std::int32_t>(kLongStore), static_cast<std::int32_t>(kLongStore)};

std::vector<double> Coefficients(std::size_t n) {
    std::vector<double> values(n);
    for (std::size_t i = 0; i < n; ++i) {
        values[i] = 1.0 / static_cast<double>(i + 1);
    }
    return values;
}

void Process(benchmark::State& state, const Setting& setting) {
    auto* effect = new PlugIn(&AnswerPlayBuffer, 0, 0);
    std::vector<double> taps = Coefficients(setting.storeSize);
    effect->ReplaceCoefficients(taps);
    std::vector<double> buffer(static_cast<std::size_t>(setting.capacity));
    PinDescriptor pin{buffer.data(), setting.flags, 0, setting.length, setting.capacity};
    PinDescriptor* outputs[] = {&pin};
    VornEffect* slots = effect;
    for (auto _ : state) {
        pin.length = setting.length;
        benchmark::DoNotOptimize(slots->Process(0, outputs, 0));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * setting.length * 8);
    effect->Destroy(1);
}

void MemsetMemcpy(benchmark::State& state, const Setting& setting) {
    const std::vector<double> store = Coefficients(setting.storeSize);
    std::vector<double> buffer(static_cast<std::size_t>(setting.capacity));
    const std::size_t copied = std::min(store.size(), static_cast<std::size_t>(setting.capacity));
    for (auto _ : state) {
        std::memset(buffer.data(), 0, static_cast<std::size_t>(setting.length) * 8);
        std::memcpy(buffer.data(), store.data(), copied * 8);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * setting.length * 8);
}

BENCHMARK_CAPTURE(Process, play_75_into_512, kPlay);
BENCHMARK_CAPTURE(MemsetMemcpy, play_75_into_512, kPlay);
BENCHMARK_CAPTURE(Process, varlen_1M, kVarLen);
BENCHMARK_CAPTURE(MemsetMemcpy, varlen_1M, kVarLen);

}  // namespace
