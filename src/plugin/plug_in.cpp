#include "plugin/plug_in.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "design/sample_rate_units.h"
#include "platform/module_state.h"
#include "plugin/coefficient_exchange.h"
#include "plugin/design_result_record.h"
#include "plugin/effect_name.h"
#include "plugin/pin_format.h"
#include "plugin/saved_state.h"

namespace zarni::plugin {
namespace {

constexpr std::int32_t kDirectionInput = 0;
constexpr std::int32_t kDirectionOutput = 1;
constexpr std::int32_t kNotApplicable = -1;
constexpr std::int32_t kDone = 1;
constexpr std::uint8_t kDescribedPinFlag = 1;
constexpr std::int32_t kSelectorSampleRate = 1;
// Room for "Out[" + the widest 32-bit integer + "]".
constexpr std::size_t kPinNameBytes = 24;

}  // namespace

PlugIn::PlugIn(HostCallback callback, std::int32_t hostValueA, std::int32_t hostValueB,
               EditorFactory editorFactory)
    : VornEffect(callback, hostValueA, hostValueB) {
    const platform::ModuleStateScope moduleState;
    started_ = false;
    CallHost(HostCodeInputCount, 0, 0);
    CallHost(HostCodeOutputCount, 0, 0);
    muteState_ = 0;
    if (editorFactory != nullptr) {
        editor_ = editorFactory(*this);
    } else {
        SetUpStagingBuffers(kLengthModePlayBuffer);
    }
}

PlugIn::~PlugIn() {
    stagingBuffers_.float64.Release();
    stagingBuffers_.float32.Release();
    stagingBuffers_.int32.Release();
    stagingBuffers_.int16.Release();
    CoefficientStore().swap(coefficientStore_);
    std::string().swap(outputPath_);
    editor_.reset();
}

void PlugIn::SetUpStagingBuffers(std::int32_t lengthMode) {
    const std::int32_t playBufferLength =
        CallHost(HostCodeQuery, kQueryPlayBufferLength, kQueryArgument);
    SetUpStaging(lengthMode, playBufferLength, stagingBuffers_, coefficientStore_);
}

VornEffect* PlugIn::Destroy(std::int32_t deleteFlag) noexcept {
    VornEffect* const self = this;
    this->~PlugIn();
    if ((deleteFlag & 1) != 0) {
        ::operator delete(self);
    }
    return self;
}

void PlugIn::GetName(char* buffer) noexcept {
    CopyEffectName(buffer);
}

void PlugIn::Start() noexcept {
    started_ = true;
}

void PlugIn::Stop() noexcept {
    started_ = false;
}

std::int32_t PlugIn::Process(std::intptr_t, PinDescriptor** outputs, std::intptr_t) noexcept {
    if (outputs == nullptr || outputs[0] == nullptr) {
        return kDone;
    }
    return ExchangeCoefficients(*outputs[0], MuteState(), coefficientStore_, stagingBuffers_);
}

bool PlugIn::GetPinName(std::int32_t index, std::int32_t direction, char* buffer) noexcept {
    if (buffer == nullptr || (direction != kDirectionInput && direction != kDirectionOutput)) {
        return true;
    }
    char name[kPinNameBytes];
    std::snprintf(name, sizeof(name), direction == kDirectionInput ? "In[%d]" : "Out[%d]",
                  static_cast<int>(index));
    std::memcpy(buffer, name, std::strlen(name) + 1);
    return true;
}

std::int32_t PlugIn::PinQueryIn(std::int32_t, std::int32_t) noexcept {
    return CallHost(HostCodeInputCount, 0, 0);
}

std::int32_t PlugIn::PinQueryOut(std::int32_t, std::int32_t) noexcept {
    return CallHost(HostCodeOutputCount, 0, 0);
}

std::int32_t PlugIn::DescribePin(std::int32_t, std::int32_t direction,
                                 PinDescriptor* descriptor) noexcept {
    if (direction != kDirectionOutput || descriptor == nullptr) {
        return kNotApplicable;
    }
    const std::int32_t n = CallHost(HostCodeQuery, kQueryPlayBufferLength, kQueryArgument);
    descriptor->flags = kFamilyPlayBuffer;
    descriptor->pinFlag = kDescribedPinFlag;
    descriptor->length = n;
    descriptor->capacity = n;
    return kDone;
}

void* PlugIn::GetEditorWindow() noexcept {
    const platform::ModuleStateScope moduleState;
    return editor_ != nullptr ? editor_->WindowHandle() : nullptr;
}

void PlugIn::SetHostValue(std::int32_t value, std::int32_t selector) noexcept {
    // A rate the host cannot mean would turn every edge into a division by nothing.
    if (selector != kSelectorSampleRate || value <= 0) {
        return;
    }
    sampleRate_ = value;
    if (editor_ == nullptr) {
        return;
    }
    const platform::ModuleStateScope moduleState;
    try {
        editor_->FollowSampleRate();
    } catch (...) {
        // Out of memory part-way: the dialog keeps what was applied so far.
    }
}

void PlugIn::SaveState() noexcept {
    if (editor_ == nullptr) {
        return;
    }
    const platform::ModuleStateScope moduleState;
    try {
        StateWriter writer(*this);
        editor_->SaveState(writer);
    } catch (...) {
        // The stream stops where memory ran out; the host keeps what it got.
    }
}

void PlugIn::LoadState() noexcept {
    if (editor_ == nullptr) {
        return;
    }
    const platform::ModuleStateScope moduleState;
    try {
        StateReader reader(*this);
        editor_->LoadState(reader);
    } catch (...) {
        // What was read so far stays; the coefficients are replaced only as a whole.
    }
}

std::int32_t PlugIn::AskSampleRate() {
    const std::int32_t answer = CallHost(HostCodeQuery, kQuerySampleRate, kQueryArgument);
    if (answer > 0 || !sampleRateAsked_) {
        sampleRate_ = answer;
    }
    sampleRateAsked_ = true;
    return answer;
}

void PlugIn::SetEdgeHertz(int index, double hertz) {
    designSettings_.edges[index] = design::HertzToFraction(hertz, sampleRate_);
}

void PlugIn::SetMuted(bool muted) {
    muteState_ = muted ? kMuted : 0;
}

void PlugIn::BeginUpdate() {
    CallHost(HostCodeBeginUpdate, 0, 0);
}

void PlugIn::EndUpdate() {
    CallHost(HostCodeEndUpdate, 0, 0);
}

void PlugIn::ReplaceCoefficients(std::vector<double>& fresh) noexcept {
    coefficientStore_.swap(fresh);
}

void PlugIn::PlotResponse(const double* values, std::int32_t count) {
    if (editor_ != nullptr) {
        editor_->PlotResponse(values, count);
    }
}

design::DesignMethod PlugIn::RequestedMethod() {
    if (!designChannelOpen_) {
        hostKnowsDesignChannel_ = false;
        return design::DesignMethod::kAuto;
    }
    const std::int32_t answer = CallHost(HostCodeDesignMethod, 0, 0);
    hostKnowsDesignChannel_ = answer != kMethodAnswerUnknown;
    return MethodOfAnswer(answer);
}

void PlugIn::ReportResult(const design::ExchangeResult& result) {
    if (!hostKnowsDesignChannel_) {
        return;
    }
    const DesignResultRecord record = EncodeDesignResult(result);
    CallHost(HostCodeDesignResult, static_cast<std::int32_t>(record.size()),
             reinterpret_cast<std::intptr_t>(record.data()));
}

void PlugIn::ReportFileFailure(const platform::WriteResult& result) {
    if (!hostKnowsDesignChannel_) {
        return;
    }
    CallHost(HostCodeFileFailure, static_cast<std::int32_t>(result.fault), result.systemCode);
}

}  // namespace zarni::plugin
