#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "design/design_reporter.h"
#include "design/design_settings.h"
#include "dialog/c_edit_ext.h"
#include "dialog/field_rules.h"
#include "platform/dialog.h"
#include "plugin/editor_link.h"

namespace zarni::display {
class Graph;
}
namespace zarni::plugin {
class PlugIn;
}

namespace zarni::dialog {

// The property dialog of one effect instance: the user's only way to set up a design, run it,
// see its response and choose how the coefficients reach the host. It shows the run's texts as
// its DesignReporter and is the instance's EditorLink.
class PropDialog final : public platform::Dialog,
                         public design::DesignReporter,
                         public plugin::EditorLink {
  public:
    // Widening or narrowing the dialog by this many pixels shows or hides the plot panel.
    static constexpr std::int32_t kPlotPanelWidth = 348;

    explicit PropDialog(plugin::PlugIn& owner);
    ~PropDialog() override;

    // Status texts, the design run, its results and the texts it ends with.
    void UpdateDesign();

    // EditorLink.
    void* WindowHandle() override;
    std::int32_t SelectedLengthMode() override;
    void FollowSampleRate() override;
    void PlotResponse(const double* values, std::int32_t count) override;
    void SaveState(plugin::StateWriter& writer) override;
    void LoadState(plugin::StateReader& reader) override;

    // DesignReporter.
    void ShowStatus(std::string_view text) override;
    void ShowActivity(std::string_view text) override;
    void ShowProgress(std::string_view text) override;
    void ShowPathHint(std::string_view text) override;
    bool WriteFileWanted() override;

    // Null before initialisation.
    display::Graph* PlotWindow() { return plotWindow_.get(); }
    bool PlotShown() const { return plotShown; }

  protected:
    bool OnInitDialog() override;
    std::intptr_t WindowProc(platform::MessageId id, std::uintptr_t wParam,
                             std::intptr_t lParam) override;
    void OnCommand(std::int32_t id, std::int32_t notification) override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;
    bool PreTranslateMessage(const platform::WindowMessage& message) override;

  private:
    void BindFields();
    void ApplyLengthMode();
    void OnMute();
    void OnSetPath();
    void OnFft();
    void HandleFieldChanged(std::int32_t id);
    void ApplyFilterTypeRule();
    // Carries out one rule of the band fields: enabled states, desired limits, the raised bands'
    // weights and the pinned edge.
    void ApplyFieldPlan(const FieldPlan& plan);
    // The instance's rate in the plot's labels and the edge fields' limits.
    void FollowInstanceRate();
    // The edge fields stop at the Nyquist frequency of sampleRate (Hz), in whole hertz.
    void LimitEdgeFields(std::int32_t sampleRate);
    // Edge index at the Nyquist frequency, in the settings and its field; −1 pins nothing.
    void PinEdge(int index);
    // The desired fields take whole numbers up to 1.
    void LowerDesiredFields();
    // The field of a control ID; null for IDs that are no numeric field.
    CEditExt* Field(std::int32_t id);
    double ReadNumber(std::int32_t id) const;
    std::int32_t ReadInteger(std::int32_t id) const;

    plugin::PlugIn& owner_;  // not owned; owns this dialog
    CEditExt lengthField_;
    CEditExt orderField_;
    CEditExt filterTypeField_;
    CEditExt bandsField_;
    CEditExt gridDensityField_;
    CEditExt edgeFields_[design::kEdgeCount];
    CEditExt desiredFields_[design::kMaxBands];
    CEditExt weightFields_[design::kMaxBands];
    std::unique_ptr<display::Graph> plotWindow_;
    bool plotShown = false;       // the plot panel is in view
    bool closeRequested = false;  // between the frame's close command and its Cancel
};

// Makes an instance's dialog and its window; throws when the window cannot be created.
std::unique_ptr<plugin::EditorLink> CreatePropDialog(plugin::PlugIn& owner);

}  // namespace zarni::dialog
