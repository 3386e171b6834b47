// The saved state of an instance as its dialog writes and restores it.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "design/fixed_format.h"
#include "design/sample_rate_units.h"
#include "dialog/control_ids.h"
#include "dialog/prop_dialog.h"
#include "display/graph.h"
#include "plugin/host_callback.h"
#include "plugin/pin_descriptor.h"
#include "plugin/pin_format.h"
#include "plugin/plug_in.h"
#include "plugin/saved_state.h"
#include "plugin/saved_state_layout.h"

namespace zarni::dialog {
namespace {

using design::kEdgeCount;
using design::kMaxBands;

constexpr std::int32_t kTicked = 1;
constexpr std::uint8_t kPanelOpen = 1;
constexpr std::size_t kStatusChars = plugin::kStatusAreaBytes - 1;

// The length of the text in an area: the bytes before its first zero byte.
std::int32_t AreaLength(const plugin::StateHead& head, const plugin::StateField& area) {
    const char* const begin = head.Area(area);
    return static_cast<std::int32_t>(std::find(begin, begin + area.elementSize, '\0') - begin);
}

// The text of an area read from the stream: ended after the stored length (held to the area) and
// at the area's last byte, then taken up to its first zero byte.
std::string AreaText(const plugin::StateHead& head, const plugin::StateField& area,
                     std::int32_t storedLength) {
    std::vector<char> text(head.Area(area), head.Area(area) + area.elementSize);
    if (text.empty()) {
        return {};  // no byte to end the text with
    }
    const auto end = static_cast<std::size_t>(
        std::clamp<std::int64_t>(storedLength, 0, static_cast<std::int64_t>(text.size()) - 1));
    text[end] = '\0';
    text.back() = '\0';
    return std::string(text.data());
}

}  // namespace

void PropDialog::SaveState(plugin::StateWriter& writer) {
    const design::DesignSettings& settings = owner_.Settings();
    plugin::StateHead head;
    head.PutInt32(plugin::kStateMute, ItemChecked(kMuteBox) ? kTicked : 0);
    head.PutInt32(plugin::kStateOrder, settings.order);
    head.PutInt32(plugin::kStateFilterType, settings.filterType);
    head.PutInt32(plugin::kStateBandCount, settings.bandCount);
    head.PutInt32(plugin::kStateGridDensity, settings.gridDensity);
    for (int i = 1; i < kEdgeCount; ++i) {
        head.PutDouble(plugin::kStateEdges, settings.edges[i], static_cast<std::size_t>(i - 1));
    }
    for (int k = 0; k < kMaxBands; ++k) {
        head.PutDouble(plugin::kStateDesired, settings.desired[k], static_cast<std::size_t>(k));
        head.PutDouble(plugin::kStateWeights, settings.weights[k], static_cast<std::size_t>(k));
    }
    head.PutInt32(plugin::kStateWriteFile, ItemChecked(kWriteFileBox) ? kTicked : 0);

    const std::string& outputPath = owner_.OutputPath();
    std::memcpy(head.Area(plugin::kStatePathArea), outputPath.data(),
                std::min(outputPath.size(), plugin::kPathAreaBytes - 1));
    head.PutInt32(plugin::kStatePathLength, AreaLength(head, plugin::kStatePathArea));

    const std::string statusText = ItemText(kStatusText, kStatusChars);
    std::memcpy(head.Area(plugin::kStateStatusArea), statusText.data(), statusText.size());
    head.PutInt32(plugin::kStateStatusLength, AreaLength(head, plugin::kStateStatusArea));

    const plugin::CoefficientStore& store = owner_.Coefficients();
    head.PutInt32(plugin::kStateCoefficientCount, static_cast<std::int32_t>(store.size()));
    writer.WriteHead(head);
    for (const double value : store) {
        writer.WriteDouble(value);
    }
    writer.WriteByte(plotShown ? kPanelOpen : 0);
}

void PropDialog::LoadState(plugin::StateReader& reader) {
    plugin::PinDescriptor pin{nullptr, 0, 0, 0, 0};
    owner_.AskHost(plugin::HostCodeGetPin, 0, reinterpret_cast<std::intptr_t>(&pin));
    const std::int32_t rate = owner_.AskSampleRate();
    if (rate > 0) {
        FollowInstanceRate();
    }
    const double fs = rate;

    plugin::StateHead head;
    reader.ReadHead(head);
    const std::int32_t mute = head.Int32(plugin::kStateMute);
    design::DesignSettings settings;
    settings.order = head.Int32(plugin::kStateOrder);
    settings.filterType = head.Int32(plugin::kStateFilterType);
    settings.bandCount = head.Int32(plugin::kStateBandCount);
    settings.gridDensity = head.Int32(plugin::kStateGridDensity);
    orderField_.SetText(design::FormatInteger(settings.order));
    filterTypeField_.SetText(design::FormatInteger(settings.filterType));
    bandsField_.SetText(design::FormatInteger(settings.bandCount));
    gridDensityField_.SetText(design::FormatInteger(settings.gridDensity));

    settings.edges[0] = 0;
    edgeFields_[0].SetText("0.0");
    for (int i = 1; i < kEdgeCount; ++i) {
        settings.edges[i] = head.Double(plugin::kStateEdges, static_cast<std::size_t>(i - 1));
        edgeFields_[i].SetText(
            design::FormatFixed(design::FractionToHertz(settings.edges[i], fs), 0));
    }
    for (int k = 0; k < kMaxBands; ++k) {
        settings.desired[k] = head.Double(plugin::kStateDesired, static_cast<std::size_t>(k));
        desiredFields_[k].SetText(design::FormatFixed(settings.desired[k], 0));
    }
    for (int k = 0; k < kMaxBands; ++k) {
        settings.weights[k] = head.Double(plugin::kStateWeights, static_cast<std::size_t>(k));
        weightFields_[k].SetText(design::FormatFixed(settings.weights[k], 3));
    }
    owner_.ReplaceDesign(settings);
    ApplyFieldPlan(LoadedStatePlan(settings.bandCount, settings.filterType));

    SetItemChecked(kWriteFileBox, head.Int32(plugin::kStateWriteFile) == kTicked);

    owner_.SetOutputPath(
        AreaText(head, plugin::kStatePathArea, head.Int32(plugin::kStatePathLength)));
    SetItemText(kPathBox, owner_.OutputPath());

    SetItemText(kStatusText,
                AreaText(head, plugin::kStateStatusArea, head.Int32(plugin::kStateStatusLength)));
    EnableItem(kStatusText, true);

    const std::int32_t count = head.Int32(plugin::kStateCoefficientCount);
    if (count >= 1 && count <= plugin::kMaxStateCoefficients) {
        try {
            std::vector<double> loaded(static_cast<std::size_t>(count));
            reader.ReadBytes(loaded.data(), loaded.size() * sizeof(double));
            owner_.ReplaceCoefficients(loaded);
        } catch (const std::bad_alloc&) {
            // Out of memory: the instance keeps the coefficients it has.
        }
    }

    const bool panelOpen = reader.ReadByte() == kPanelOpen;
    if (panelOpen != plotShown) {
        WidenWindow(panelOpen ? kPlotPanelWidth : -kPlotPanelWidth);
        plotShown = panelOpen;
    }
    const plugin::CoefficientStore& store = owner_.Coefficients();
    if (!store.empty()) {
        PlotResponse(store.data(), static_cast<std::int32_t>(store.size()));
    }

    SetItemChecked(kMuteBox, mute == kTicked);
    owner_.SetMuted(mute == kTicked);

    if ((pin.flags & plugin::kFamilyPlayBuffer) != 0) {
        SelectListItem(kLengthModeList, 0);
        EnableItem(kLengthField, false);
    } else if ((pin.flags & plugin::kFamilyVarLen) != 0) {
        SelectListItem(kLengthModeList, 1);
        EnableItem(kLengthField, true);
        lengthField_.SetText(design::FormatInteger(pin.length));
    }
}

}  // namespace zarni::dialog
