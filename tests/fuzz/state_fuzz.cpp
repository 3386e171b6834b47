// Arbitrary bytes as a host's stored state: loading them must never fault, and what the instance
// then saves must load into a fresh instance and save again to the same bytes. The same instance
// then fills a buffer of exactly capacity elements for a descriptor taken from the input's end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "pin_element_bytes.h"
#include "reference_host.h"

namespace {

using zarni::host::Host;
using zarni::host::Instance;
using zarni::host::PinRecord;
using zarni::host::Slot;

// Most elements a fuzzed descriptor's buffer holds; larger capacities wrap below it.
constexpr std::int32_t kMostElements = 1 << 16;
constexpr std::uint8_t kSentinel = 0xA5;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "state_fuzz: %s\n", what);
    std::abort();
}

// The module stays loaded for the whole run, as in a host that keeps its plug-ins.
Host& TheHost() {
    static Host* const host = [] {
        std::string error;
        Host* const loaded = Host::Load(ZARNI_MODULE_PATH, error).release();
        if (loaded == nullptr) {
            std::fprintf(stderr, "state_fuzz: %s\n", error.c_str());
            std::abort();
        }
        return loaded;
    }();
    return *host;
}

std::vector<std::uint8_t> Save(Host& host, Instance& instance) {
    host.savedState.clear();
    instance.Call(Slot::SaveState, {});
    return host.savedState;
}

void Load(Host& host, Instance& instance, std::vector<std::uint8_t> stream) {
    host.savedState = std::move(stream);
    host.readPosition = 0;
    instance.Call(Slot::LoadState, {});
}

std::int32_t WordAt(const std::uint8_t* data, std::size_t size, std::size_t fromEnd) {
    std::uint8_t word[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        if (fromEnd >= i + 1 && fromEnd - i - 1 < size) {
            word[i] = data[size - fromEnd + i];
        }
    }
    std::int32_t value = 0;
    std::memcpy(&value, word, sizeof(value));
    return value;
}

void ProcessFromTail(Instance& instance, const std::uint8_t* data, std::size_t size) {
    PinRecord pin;
    pin.flags = WordAt(data, size, 12);
    pin.length = WordAt(data, size, 8);
    pin.capacity = WordAt(data, size, 4);
    if (pin.capacity > kMostElements) {
        pin.capacity %= kMostElements + 1;
    }
    const std::size_t room = static_cast<std::size_t>(pin.capacity > 0 ? pin.capacity : 0);
    // Exactly room elements, so that any write beyond them reaches the allocator's red zone.
    const std::size_t bytes = room * zarni::fuzz::ElementBytes(pin.flags);
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[bytes]);
    std::memset(buffer.get(), kSentinel, bytes);
    pin.data = buffer.get();
    const PinRecord sent = pin;
    if (instance.Process(pin) != 1) {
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

// Where a stream keeps its coefficient count, and how far past the bytes an input brings a count
// may reach. Counts up to the loader's limit are the malformed-stream table's; here the fuzzer
// spends its time on the stream's contents instead of plotting millions of zeros per input.
constexpr std::size_t kCountOffset = 1464;
constexpr std::int64_t kCountSlack = 64;

std::vector<std::uint8_t> Stream(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> stream(data, data + size);
    // A count cut short by the stream's end still reads as one.
    if (size > kCountOffset && size < kCountOffset + sizeof(std::int32_t)) {
        stream.resize(kCountOffset + sizeof(std::int32_t), 0);
    }
    if (stream.size() >= kCountOffset + sizeof(std::int32_t)) {
        std::int32_t count = 0;
        std::memcpy(&count, stream.data() + kCountOffset, sizeof(count));
        const std::int64_t reach =
            static_cast<std::int64_t>(stream.size() - kCountOffset - sizeof(count)) / 8 +
            kCountSlack;
        if (count > reach) {
            count = static_cast<std::int32_t>(reach);
            std::memcpy(stream.data() + kCountOffset, &count, sizeof(count));
        }
    }
    return stream;
}

}  // namespace

// Loaded before the first input, so that the fuzzer counts the module's coverage from the start.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TheHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Host& host = TheHost();
    {
        const auto first = host.Create();
        const auto second = host.Create();
        if (first == nullptr || second == nullptr || !*first || !*second) {
            Fail("the module refused an instance");
        }
        Load(host, *first, Stream(data, size));
        const std::vector<std::uint8_t> saved = Save(host, *first);
        Load(host, *second, saved);
        if (Save(host, *second) != saved) {
            Fail("a saved state did not load back to the same bytes");
        }
        ProcessFromTail(*first, data, size);
    }
    if (!host.Faults().empty()) {
        Fail(host.Faults().front().c_str());
    }
    host.ClearLog();
    return 0;
}
