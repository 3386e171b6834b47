#include "reference_host.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <thread>

#include "platform/abi_slot_call.h"

namespace zarni::host {
namespace {

constexpr std::int32_t kQueryPlayBufferLength = 0;
constexpr std::int32_t kQuerySampleRate = 1;
constexpr char kNameFill = 0x7F;

// Which host serves which instance. During LoadEffect the instance is not known yet, so requests
// from an unknown instance go to the host creating one on this thread.
std::mutex registryMutex;
std::map<void*, Host*> registry;
thread_local Host* creatingHost = nullptr;

Host* HostOf(void* instance) {
    std::lock_guard lock(registryMutex);
    const auto it = registry.find(instance);
    return it != registry.end() ? it->second : creatingHost;
}

std::int32_t ZARNI_SLOT ServeRequest(void* instance, std::int32_t code, std::int32_t a,
                                     std::intptr_t b) {
    Host* host = HostOf(instance);
    return host != nullptr ? host->Serve(instance, code, a, b) : 0;
}

std::uintptr_t Word(const void* pointer) {
    return reinterpret_cast<std::uintptr_t>(pointer);
}

}  // namespace

std::unique_ptr<Host> Host::Load(const std::string& modulePath, std::string& error) {
    auto module = platform::LoadedModule::Open(modulePath, error);
    if (module == nullptr) {
        return nullptr;
    }
    std::unique_ptr<Host> host(new Host(std::move(module)));
    host->getInfoEffect_ = host->module_->Symbol(kGetInfoEffectName);
    host->loadEffect_ = host->module_->Symbol(kLoadEffectName);
    host->openDesignChannel_ = host->module_->Symbol(kOpenDesignChannelName);
    if (host->getInfoEffect_ == nullptr || host->loadEffect_ == nullptr) {
        error = modulePath + " lacks " + kGetInfoEffectName + " or " + kLoadEffectName;
        return nullptr;
    }
    return host;
}

void* Host::CallbackAddress() {
    const Callback callback = &ServeRequest;
    return reinterpret_cast<void*>(callback);
}

Host::Host(std::unique_ptr<platform::LoadedModule> module) : module_(std::move(module)) {}

Host::~Host() = default;

ModuleDescription Host::Describe(const InfoRecord& start) {
    ModuleDescription description;
    description.info = start;
    // Not zero, so that the padding the module writes shows.
    std::memset(description.nameField, kNameFill, sizeof(description.nameField));
    const std::uintptr_t rest[] = {Word(&description.effectCode), Word(&description.info)};
    const auto result = platform::CallStackSlot(getInfoEffect_, description.nameField, rest,
                                                kExportArgumentCount - 1, kGetInfoEffectCall);
    if (result.stackDelta != 0) {
        RecordFault("GetInfoEffect moved the stack by " + std::to_string(result.stackDelta));
    }
    description.name.assign(description.nameField,
                            strnlen(description.nameField, sizeof(description.nameField)));
    return description;
}

std::unique_ptr<Instance> Host::Create(std::int32_t hostValueA, std::int32_t hostValueB) {
    const std::uintptr_t rest[] = {static_cast<std::uintptr_t>(hostValueA),
                                   static_cast<std::uintptr_t>(hostValueB)};
    creatingHost = this;
    const auto result = platform::CallStackSlot(loadEffect_, CallbackAddress(), rest,
                                                kExportArgumentCount - 1, kLoadEffectCall);
    creatingHost = nullptr;
    if (result.stackDelta != 0) {
        RecordFault("LoadEffect moved the stack by " + std::to_string(result.stackDelta));
    }
    void* raw = reinterpret_cast<void*>(result.value);
    if (raw != nullptr) {
        std::lock_guard lock(registryMutex);
        registry[raw] = this;
    }
    return std::make_unique<Instance>(*this, raw);
}

std::int32_t Host::Serve(void* instance, std::int32_t code, std::int32_t a, std::intptr_t b) {
    Request request{code, a, b, false, {}};
    if ((code == kCodeSetInputPin || code == kCodeSetOutputPin) && b != 0) {
        request.hasPin = true;
        std::memcpy(&request.pin, reinterpret_cast<const void*>(b), sizeof(PinRecord));
    }
    {
        std::lock_guard lock(mutex_);
        log_.push_back(request);
    }
    auto* bytes = reinterpret_cast<std::uint8_t*>(b);
    switch (code) {
        case kCodeQuery:
            if (a == kQueryPlayBufferLength) {
                return playBufferLength;
            }
            return a == kQuerySampleRate ? sampleRate.load() : 0;
        case kCodeInputCount:
            return inputCount;
        case kCodeOutputCount:
            return outputCount;
        case kCodeGetPin:
            if (bytes != nullptr) {
                auto* pin = reinterpret_cast<PinRecord*>(bytes);
                pin->flags = pinZero.flags;
                pin->length = pinZero.length;
            }
            return 1;
        case kCodeWriteState:
            if (bytes != nullptr && a > 0) {
                savedState.insert(savedState.end(), bytes, bytes + a);
            }
            return a;
        case kCodeReadState: {
            if (bytes == nullptr || a <= 0) {
                return 0;
            }
            const std::size_t wanted = static_cast<std::size_t>(a);
            const std::size_t left = savedState.size() - std::min(readPosition, savedState.size());
            const std::size_t copied = std::min(wanted, left);
            if (copied > 0) {
                std::memcpy(bytes, savedState.data() + readPosition, copied);
            }
            std::memset(bytes + copied, 0, wanted - copied);
            readPosition += copied;
            return static_cast<std::int32_t>(copied);
        }
        case kCodeBeginUpdate:
            if (inUpdate_.exchange(true)) {
                RecordFault("code 131 inside an open update bracket");
            }
            return 0;
        case kCodeEndUpdate:
            inUpdate_ = false;
            return 0;
        case kCodeDesignMethod:
            return knowsDesignChannel ? 1 + designMethod.load() : 0;
        case kCodeDesignResult:
            if (knowsDesignChannel && bytes != nullptr &&
                a >= static_cast<std::int32_t>(sizeof(DesignResultRecord))) {
                DesignResultRecord record;
                std::memcpy(&record, bytes, sizeof(record));
                std::lock_guard lock(mutex_);
                results_[instance] = record;
            }
            return 0;
        case kCodeFileFailure:
            if (knowsDesignChannel) {
                platform::WriteResult failure;
                failure.fault = static_cast<platform::WriteFault>(a);
                failure.systemCode = static_cast<std::int32_t>(b);
                std::lock_guard lock(mutex_);
                fileFailures_[instance] = failure;
            }
            return 0;
        default:
            return 0;
    }
}

void Host::RecordFault(std::string fault) {
    std::lock_guard lock(mutex_);
    faults_.push_back(std::move(fault));
}

std::optional<DesignResultRecord> Host::LastDesignResult(const void* instance) const {
    std::lock_guard lock(mutex_);
    const auto it = results_.find(instance);
    if (it == results_.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::optional<platform::WriteResult> Host::LastFileFailure(const void* instance) const {
    std::lock_guard lock(mutex_);
    const auto it = fileFailures_.find(instance);
    if (it == fileFailures_.end()) {
        return std::nullopt;
    }
    return it->second;
}

void Host::ForgetDesignResult(const void* instance) {
    std::lock_guard lock(mutex_);
    results_.erase(instance);
    fileFailures_.erase(instance);
}

std::vector<Request> Host::Log() const {
    std::lock_guard lock(mutex_);
    return log_;
}

void Host::ClearLog() {
    std::lock_guard lock(mutex_);
    log_.clear();
}

std::vector<std::string> Host::Faults() const {
    std::lock_guard lock(mutex_);
    return faults_;
}

Instance::~Instance() {
    if (raw_ != nullptr) {
        Destroy();
    }
}

std::uintptr_t Instance::Call(Slot slot, std::span<const std::uintptr_t> args) {
    const int index = static_cast<int>(slot);
    const int count = static_cast<int>(args.size());
    if (raw_ == nullptr || count != kSlotArgumentCount[index]) {
        host_->RecordFault("slot " + std::to_string(index) + " called with " +
                           std::to_string(count) + " arguments");
        return 0;
    }
    if (slot == Slot::Process && host_->InUpdate()) {
        host_->RecordFault("Process called between codes 131 and 132");
    }
    void* const* table = *static_cast<void* const* const*>(raw_);
    const auto result =
        slot == Slot::Destroy
            ? platform::CallMemberSlot(table[index], raw_, args.data(), count, kSlotCalls[index])
            : platform::CallStackSlot(table[index], raw_, args.data(), count, kSlotCalls[index]);
    if (result.stackDelta != 0) {
        host_->RecordFault("slot " + std::to_string(index) + " moved the stack by " +
                           std::to_string(result.stackDelta));
    }
    return result.value;
}

std::int32_t Instance::Process(PinRecord& pin) {
    PinRecord* outputs[] = {&pin};
    return CallInt(Slot::Process, {0, Word(outputs), 0});
}

std::int32_t Instance::ProcessOnThread(PinRecord& pin) {
    std::int32_t result = 0;
    std::thread worker([&] { result = Process(pin); });
    worker.join();
    return result;
}

platform::NativeWindow Instance::Editor() {
    return platform::NativeWindow{reinterpret_cast<void*>(Call(Slot::GetEditorWindow, {}))};
}

std::optional<DesignResultRecord> Instance::LastDesignResult() const {
    return host_->LastDesignResult(raw_);
}

void Instance::ForgetDesignResult() {
    host_->ForgetDesignResult(raw_);
}

std::optional<platform::WriteResult> Instance::LastFileFailure() const {
    return host_->LastFileFailure(raw_);
}

bool Instance::OpenDesignChannel() {
    void* const entry = host_->OpenDesignChannelEntry();
    if (raw_ == nullptr || entry == nullptr) {
        return false;
    }
    const auto result = platform::CallStackSlot(entry, raw_, nullptr, 0, kOpenDesignChannelCall);
    if (result.stackDelta != 0) {
        host_->RecordFault("OpenDesignChannel moved the stack by " +
                           std::to_string(result.stackDelta));
    }
    return static_cast<std::int32_t>(result.value) == 1;
}

void Instance::Destroy() {
    Call(Slot::Destroy, {1});
    host_->ForgetDesignResult(raw_);
    {
        std::lock_guard lock(registryMutex);
        registry.erase(raw_);
    }
    raw_ = nullptr;
}

}  // namespace zarni::host
