#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host_abi.h"
#include "platform/child_window.h"
#include "platform/loader.h"
#include "platform/whole_file.h"

namespace zarni::host {

// One request an instance made, as the host received it.
struct Request {
    std::int32_t code = 0;
    std::int32_t a = 0;
    std::intptr_t b = 0;
    bool hasPin = false;  // codes 6 and 7 with a record: pin holds its contents at the call
    PinRecord pin;
};

struct ModuleDescription {
    std::string name;         // up to the first zero byte of the 12-byte field
    char nameField[12] = {};  // the field as written
    std::int32_t effectCode = 0;
    InfoRecord info;  // as filled, starting from what Describe was given
};

class Host;

// One instance, driven only through its raw slot table.
class Instance {
  public:
    Instance(Host& host, void* raw) : host_(&host), raw_(raw) {}
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    void* Raw() const { return raw_; }
    explicit operator bool() const { return raw_ != nullptr; }

    // Calls a slot with exactly its listed arguments; the raw result register. Process inside
    // the update bracket is recorded as a fault, however it is called.
    std::uintptr_t Call(Slot slot, std::span<const std::uintptr_t> args);
    std::uintptr_t Call(Slot slot, std::initializer_list<std::uintptr_t> args) {
        return Call(slot, std::span<const std::uintptr_t>(args.begin(), args.size()));
    }
    std::int32_t CallInt(Slot slot, std::initializer_list<std::uintptr_t> args) {
        return static_cast<std::int32_t>(Call(slot, args));
    }

    // Process with one output pin.
    std::int32_t Process(PinRecord& pin);
    // The same from a second thread, as a host's processing thread does.
    std::int32_t ProcessOnThread(PinRecord& pin);

    // Slot 0 with the delete flag set; the instance is gone afterwards.
    void Destroy();

    // The dialog's window as slot 13 hands it out; null when the instance has none.
    platform::NativeWindow Editor();

    // Switches the instance's design channel on through the module's export; false when the
    // module has none or refuses. Until then the instance sends only the interface's requests.
    bool OpenDesignChannel();

    // The last design result record this instance sent; empty before the first or after Forget.
    std::optional<DesignResultRecord> LastDesignResult() const;
    void ForgetDesignResult();
    // Why the instance last said its coefficient file was not written; empty when it did not
    // since the last ForgetDesignResult.
    std::optional<platform::WriteResult> LastFileFailure() const;

  private:
    Host* host_;
    void* raw_;
};

// Loads a module and serves its instances' requests. Every fault the host can see (an
// unbalanced stack, Process inside the update bracket, a wrong argument count) is recorded.
class Host {
  public:
    // Null with a reason when the module cannot be loaded or lacks an export.
    static std::unique_ptr<Host> Load(const std::string& modulePath, std::string& error);
    ~Host();

    ModuleDescription Describe(const InfoRecord& start = {});
    // Null inside when the module refuses.
    std::unique_ptr<Instance> Create(std::int32_t hostValueA = 0, std::int32_t hostValueB = 0);

    // What the host answers.
    std::atomic<std::int32_t> playBufferLength{512};  // samples
    std::atomic<std::int32_t> sampleRate{44100};      // Hz
    std::atomic<std::int32_t> inputCount{1};
    std::atomic<std::int32_t> outputCount{1};
    PinRecord pinZero;  // flags and length code 9 reports
    // The design channel: whether the host knows its codes (by default it answers 0, as a host of
    // the plain interface does) and the method it answers, kMethodAuto, kMethodSpecified or
    // kMethodRobust.
    std::atomic<bool> knowsDesignChannel{false};
    std::atomic<std::int32_t> designMethod{kMethodAuto};

    // The saved state: code 13 appends, code 14 reads on from readPosition.
    std::vector<std::uint8_t> savedState;
    std::size_t readPosition = 0;

    std::vector<Request> Log() const;
    void ClearLog();
    std::vector<std::string> Faults() const;

    // The function every instance of this host calls back through.
    static void* CallbackAddress();

    // The callback body for one request.
    std::int32_t Serve(void* instance, std::int32_t code, std::int32_t a, std::intptr_t b);
    void RecordFault(std::string fault);
    bool InUpdate() const { return inUpdate_.load(); }

    // The last design result record of an instance, kept from its kCodeDesignResult request.
    std::optional<DesignResultRecord> LastDesignResult(const void* instance) const;
    std::optional<platform::WriteResult> LastFileFailure(const void* instance) const;
    // Forgets both the record and the file failure.
    void ForgetDesignResult(const void* instance);
    // The module's OpenDesignChannel, or null.
    void* OpenDesignChannelEntry() const { return openDesignChannel_; }

  private:
    explicit Host(std::unique_ptr<platform::LoadedModule> module);

    std::unique_ptr<platform::LoadedModule> module_;
    void* getInfoEffect_ = nullptr;
    void* loadEffect_ = nullptr;
    void* openDesignChannel_ = nullptr;  // null for a module without the design channel
    std::atomic<bool> inUpdate_{false};
    mutable std::mutex mutex_;  // guards log_, faults_, results_ and fileFailures_
    std::vector<Request> log_;
    std::vector<std::string> faults_;
    std::map<const void*, DesignResultRecord> results_;
    std::map<const void*, platform::WriteResult> fileFailures_;
};

}  // namespace zarni::host
