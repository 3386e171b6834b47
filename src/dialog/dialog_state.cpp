// The saved state of an instance as its dialog writes and restores it.
#include <algorithm>
#include <cstring>
#include <new>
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

namespace zarni::dialog {
namespace {

using design::kEdgeCount;
using design::kMaxBands;

constexpr std::int32_t kTicked = 1;
constexpr std::uint8_t kPanelOpen = 1;
constexpr std::size_t kStatusChars = plugin::kStatusAreaBytes - 1;

// The text of an area read from the stream: ended after the stored length (held to the area) and
// at the area's last byte, then taken up to its first zero byte.
std::string AreaText(std::vector<char>& area, std::int32_t storedLength) {
    const auto end = static_cast<std::size_t>(
        std::clamp<std::int64_t>(storedLength, 0, static_cast<std::int64_t>(area.size()) - 1));
    area[end] = '\0';
    area.back() = '\0';
    return std::string(area.data());
}

}  // namespace

void PropDialog::SaveState(plugin::StateWriter& writer) {
    const design::DesignSettings& settings = owner_.Settings();
    writer.WriteInt32(ItemChecked(kMuteBox) ? 1 : 0);
    writer.WriteInt32(settings.order);
    writer.WriteInt32(settings.filterType);
    writer.WriteInt32(settings.bandCount);
    writer.WriteInt32(settings.gridDensity);
    for (int i = 1; i < kEdgeCount; ++i) {
        writer.WriteDouble(settings.edges[i]);
    }
    for (const double value : settings.desired) {
        writer.WriteDouble(value);
    }
    for (const double value : settings.weights) {
        writer.WriteDouble(value);
    }
    writer.WriteInt32(ItemChecked(kWriteFileBox) ? 1 : 0);

    std::vector<char> path(plugin::kPathAreaBytes, '\0');
    const std::string& outputPath = owner_.OutputPath();
    std::memcpy(path.data(), outputPath.data(),
                std::min(outputPath.size(), plugin::kPathAreaBytes - 1));
    writer.WriteInt32(static_cast<std::int32_t>(std::strlen(path.data())));
    writer.WriteBytes(path.data(), path.size());

    std::vector<char> status(plugin::kStatusAreaBytes, '\0');
    const std::string statusText = ItemText(kStatusText, kStatusChars);
    std::memcpy(status.data(), statusText.data(), statusText.size());
    writer.WriteInt32(static_cast<std::int32_t>(std::strlen(status.data())));
    writer.WriteBytes(status.data(), status.size());

    const plugin::CoefficientStore& store = owner_.Coefficients();
    writer.WriteInt32(static_cast<std::int32_t>(store.size()));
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

    const std::int32_t mute = reader.ReadInt32();
    design::DesignSettings settings;
    settings.order = reader.ReadInt32();
    settings.filterType = reader.ReadInt32();
    settings.bandCount = reader.ReadInt32();
    settings.gridDensity = reader.ReadInt32();
    orderField_.SetText(design::FormatInteger(settings.order));
    filterTypeField_.SetText(design::FormatInteger(settings.filterType));
    bandsField_.SetText(design::FormatInteger(settings.bandCount));
    gridDensityField_.SetText(design::FormatInteger(settings.gridDensity));

    for (int i = 1; i < kEdgeCount; ++i) {
        settings.edges[i] = reader.ReadDouble();
    }
    settings.edges[0] = 0;
    edgeFields_[0].SetText("0.0");
    for (int i = 1; i < kEdgeCount; ++i) {
        edgeFields_[i].SetText(
            design::FormatFixed(design::FractionToHertz(settings.edges[i], fs), 0));
    }
    for (int k = 0; k < kMaxBands; ++k) {
        settings.desired[k] = reader.ReadDouble();
        desiredFields_[k].SetText(design::FormatFixed(settings.desired[k], 0));
    }
    for (int k = 0; k < kMaxBands; ++k) {
        settings.weights[k] = reader.ReadDouble();
        weightFields_[k].SetText(design::FormatFixed(settings.weights[k], 3));
    }
    owner_.ReplaceDesign(settings);
    ApplyFieldPlan(LoadedStatePlan(settings.bandCount, settings.filterType));

    SetItemChecked(kWriteFileBox, reader.ReadInt32() == kTicked);

    std::vector<char> path(plugin::kPathAreaBytes, '\0');
    const std::int32_t pathLength = reader.ReadInt32();
    reader.ReadBytes(path.data(), path.size());
    owner_.SetOutputPath(AreaText(path, pathLength));
    SetItemText(kPathBox, owner_.OutputPath());

    std::vector<char> status(plugin::kStatusAreaBytes, '\0');
    const std::int32_t statusLength = reader.ReadInt32();
    reader.ReadBytes(status.data(), status.size());
    SetItemText(kStatusText, AreaText(status, statusLength));
    EnableItem(kStatusText, true);

    const std::int32_t count = reader.ReadInt32();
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
