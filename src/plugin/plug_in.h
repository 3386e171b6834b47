#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "design/design_settings.h"
#include "design/design_target.h"
#include "plugin/coefficient_store.h"
#include "plugin/editor_link.h"
#include "plugin/staging_buffers.h"
#include "plugin/vorn_effect.h"

namespace zarni::plugin {

class PlugIn;

// Makes an instance's property dialog with its window; throws when it cannot.
using EditorFactory = std::unique_ptr<EditorLink> (*)(PlugIn& owner);

// One effect instance: owner of everything that belongs to it. Overrides exactly the slots whose
// work is its own; the others keep the interface's defaults. It is what a design run designs for.
class PlugIn final : public VornEffect, public design::DesignTarget {
  public:
    // Sends host codes 129 and 130, then makes the dialog, whose initialisation writes the default
    // design and sets up the exchange; without a factory it sets up the exchange for the
    // play-buffer mode itself. Throws if memory runs out, after taking apart what it built.
    PlugIn(HostCallback callback, std::int32_t hostValueA, std::int32_t hostValueB,
           EditorFactory editorFactory = nullptr);
    ~PlugIn();

    VornEffect* Destroy(std::int32_t deleteFlag) noexcept override;
    void ZARNI_SLOT GetName(char* buffer) noexcept override;
    void ZARNI_SLOT Start() noexcept override;
    std::int32_t ZARNI_SLOT Process(std::intptr_t first, PinDescriptor** outputs,
                                    std::intptr_t third) noexcept override;
    void ZARNI_SLOT Stop() noexcept override;
    bool ZARNI_SLOT GetPinName(std::int32_t index, std::int32_t direction,
                               char* buffer) noexcept override;
    std::int32_t ZARNI_SLOT PinQueryIn(std::int32_t a, std::int32_t b) noexcept override;
    std::int32_t ZARNI_SLOT PinQueryOut(std::int32_t a, std::int32_t b) noexcept override;
    std::int32_t ZARNI_SLOT DescribePin(std::int32_t index, std::int32_t direction,
                                        PinDescriptor* descriptor) noexcept override;
    void* ZARNI_SLOT GetEditorWindow() noexcept override;
    void ZARNI_SLOT SaveState() noexcept override;
    void ZARNI_SLOT LoadState() noexcept override;
    void ZARNI_SLOT SetHostValue(std::int32_t value, std::int32_t selector) noexcept override;

    // The staging set-up for a length mode.
    void SetUpStagingBuffers(std::int32_t lengthMode);

    // One request to the host; a missing callback answers 0.
    std::int32_t AskHost(std::int32_t code, std::int32_t a, std::intptr_t b) noexcept {
        return CallHost(code, a, b);
    }

    // The host's sample rate (Hz) as the instance keeps it: asked of the host as the dialog
    // starts and as a state loads, told through SetHostValue. 0 until the host was first asked.
    std::int32_t SampleRate() const { return sampleRate_; }
    // Asks the host for its sample rate (host code 11) and returns the answer. The first answer
    // becomes the rate whatever it is, a later one only when positive.
    std::int32_t AskSampleRate();

    // What the dialog may change of the design, one field at a time. Indices as in
    // DesignSettings; an edge in hertz is kept as its fraction of SampleRate().
    void SetOrder(std::int32_t taps) { designSettings_.order = taps; }
    void SetFilterType(std::int32_t type) { designSettings_.filterType = type; }
    void SetBandCount(std::int32_t bands) { designSettings_.bandCount = bands; }
    void SetGridDensity(std::int32_t density) { designSettings_.gridDensity = density; }
    void SetEdge(int index, double fraction) { designSettings_.edges[index] = fraction; }
    void SetEdgeHertz(int index, double hertz);
    void SetDesired(int band, double value) { designSettings_.desired[band] = value; }
    void SetWeight(int band, double value) { designSettings_.weights[band] = value; }
    // The whole design at once: the defaults of a fresh dialog, the settings of a loaded state.
    void ReplaceDesign(const design::DesignSettings& settings) { designSettings_ = settings; }

    void SetOutputPath(std::string path) { outputPath_ = std::move(path); }
    // The "mute" box: the exchange sends zeros while it is ticked.
    void SetMuted(bool muted);

    const CoefficientStore& Coefficients() const { return coefficientStore_; }
    const StagingBuffers& Staging() const { return stagingBuffers_; }
    std::int32_t MuteState() const { return muteState_.load(std::memory_order_relaxed); }
    bool Started() const { return started_; }

    // DesignTarget.
    const design::DesignSettings& Settings() const override { return designSettings_; }
    const std::string& OutputPath() const override { return outputPath_; }
    void BeginUpdate() override;
    void EndUpdate() override;
    // Also how a loaded state brings its coefficients.
    void ReplaceCoefficients(std::vector<double>& fresh) noexcept override;
    void PlotResponse(const double* values, std::int32_t count) override;
    // Asks the host once (HostCodeDesignMethod) when it opened the design channel; otherwise,
    // and for a host that does not know the code, the run gets auto and the host no request.
    design::DesignMethod RequestedMethod() override;
    // Hands the result record to a host that answered the last method query.
    void ReportResult(const design::ExchangeResult& result) override;
    // Tells the same host why the coefficient file was not written.
    void ReportFileFailure(const platform::WriteResult& result) override;

    // From now on design runs use the design channel (the OpenDesignChannel export).
    void OpenDesignChannel() { designChannelOpen_ = true; }

    // The dialog; null for an instance made without one.
    EditorLink* Editor() { return editor_.get(); }

  private:
    std::atomic<std::int32_t> muteState_{0};  // 4 while "mute" is ticked, else 0
    StagingBuffers stagingBuffers_;
    design::DesignSettings designSettings_;
    std::string outputPath_;  // the coefficient text file; empty until set
    CoefficientStore coefficientStore_;
    bool started_ = false;                 // set by Start, cleared by Stop; informational
    std::int32_t sampleRate_ = 0;          // Hz, see SampleRate
    bool sampleRateAsked_ = false;         // the host was asked for its rate at least once
    bool designChannelOpen_ = false;       // the host asked for the design channel
    bool hostKnowsDesignChannel_ = false;  // the last method query was answered non-zero
    std::unique_ptr<EditorLink> editor_;   // null until the dialog exists
};

}  // namespace zarni::plugin
