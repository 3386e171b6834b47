#pragma once

#include <cstdint>

namespace zarni::plugin {

class StateReader;
class StateWriter;

// What the effect object needs from its property dialog: the window the host shows, the length
// mode the staging set-up reads, the plot window the design run hands its coefficients to, and
// the dialog's part of a sample-rate change. The dialog implements it.
class EditorLink {
  public:
    virtual ~EditorLink() = default;

    virtual void* WindowHandle() = 0;
    // Item data of the selected entry of the length-mode list.
    virtual std::int32_t SelectedLengthMode() = 0;
    // The host changed the instance's sample rate (PlugIn::SampleRate, > 0): the edges follow
    // the fields' hertz values, the last edge is pinned to the new Nyquist frequency, and a new
    // design runs.
    virtual void FollowSampleRate() = 0;
    // The plot window's PlotResponse.
    virtual void PlotResponse(const double* values, std::int32_t count) = 0;
    // The instance's saved state, switches and texts of the dialog included.
    virtual void SaveState(StateWriter& writer) = 0;
    virtual void LoadState(StateReader& reader) = 0;
};

}  // namespace zarni::plugin
