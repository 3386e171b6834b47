// The saved state of an instance as its dialog writes and restores it.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "design/fixed_format.h"
#include "dialog/control_ids.h"
#include "dialog/field_limits.h"
#include "dialog/prop_dialog.h"
#include "display/graph.h"
#include "plugin/coefficient_exchange.h"
#include "plugin/host_callback.h"
#include "plugin/pin_descriptor.h"
#include "plugin/pin_format.h"
#include "plugin/plug_in.h"
#include "plugin/saved_state.h"

namespace zarni::dialog {
namespace {

using design::kEdgeCount;
using design::kFilterDifferentiator;
using design::kFilterHilbert;
using design::kFilterMultiband;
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
    const design::DesignSettings& settings = owner_.designSettings;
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
    std::memcpy(path.data(), owner_.outputPath.data(),
                std::min(owner_.outputPath.size(), plugin::kPathAreaBytes - 1));
    writer.WriteInt32(static_cast<std::int32_t>(std::strlen(path.data())));
    writer.WriteBytes(path.data(), path.size());

    std::vector<char> status(plugin::kStatusAreaBytes, '\0');
    const std::string statusText = ItemText(kStatusText, kStatusChars);
    std::memcpy(status.data(), statusText.data(), statusText.size());
    writer.WriteInt32(static_cast<std::int32_t>(std::strlen(status.data())));
    writer.WriteBytes(status.data(), status.size());

    const plugin::CoefficientStore& store = owner_.coefficientStore;
    writer.WriteInt32(static_cast<std::int32_t>(store.size()));
    for (const double value : store) {
        writer.WriteDouble(value);
    }
    writer.WriteByte(plotShown ? kPanelOpen : 0);
}

void PropDialog::LoadState(plugin::StateReader& reader) {
    plugin::PinDescriptor pin{nullptr, 0, 0, 0, 0};
    owner_.AskHost(plugin::HostCodeGetPin, 0, reinterpret_cast<std::intptr_t>(&pin));
    const std::int32_t rate =
        owner_.AskHost(plugin::HostCodeQuery, plugin::kQuerySampleRate, plugin::kQueryArgument);
    if (rate > 0) {
        ApplySampleRate(rate);
    }
    const double fs = rate;

    const std::int32_t mute = reader.ReadInt32();
    design::DesignSettings& settings = owner_.designSettings;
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
        edgeFields_[i].SetText(design::FormatFixed(fs * settings.edges[i], 0));
    }
    for (int k = 0; k < kMaxBands; ++k) {
        settings.desired[k] = reader.ReadDouble();
        desiredFields_[k].SetText(design::FormatFixed(settings.desired[k], 0));
    }
    for (int k = 0; k < kMaxBands; ++k) {
        settings.weights[k] = reader.ReadDouble();
        weightFields_[k].SetText(design::FormatFixed(settings.weights[k], 3));
    }
    AdjustFieldsToLoadedState();

    SetItemChecked(kWriteFileBox, reader.ReadInt32() == kTicked);

    std::vector<char> path(plugin::kPathAreaBytes, '\0');
    const std::int32_t pathLength = reader.ReadInt32();
    reader.ReadBytes(path.data(), path.size());
    owner_.outputPath = AreaText(path, pathLength);
    SetItemText(kPathBox, owner_.outputPath);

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
            owner_.coefficientStore.swap(loaded);
        } catch (const std::bad_alloc&) {
            // Out of memory: the instance keeps the coefficients it has.
        }
    }

    const bool panelOpen = reader.ReadByte() == kPanelOpen;
    if (panelOpen != plotShown) {
        WidenWindow(panelOpen ? kPlotPanelWidth : -kPlotPanelWidth);
        plotShown = panelOpen;
    }
    if (!owner_.coefficientStore.empty()) {
        PlotResponse(owner_.coefficientStore.data(),
                     static_cast<std::int32_t>(owner_.coefficientStore.size()));
    }

    SetItemChecked(kMuteBox, mute == kTicked);
    owner_.muteState = mute == kTicked ? plugin::kMuted : 0;

    if ((pin.flags & plugin::kFamilyPlayBuffer) != 0) {
        SelectListItem(kLengthModeList, 0);
        EnableItem(kLengthField, false);
    } else if ((pin.flags & plugin::kFamilyVarLen) != 0) {
        SelectListItem(kLengthModeList, 1);
        EnableItem(kLengthField, true);
        lengthField_.SetText(design::FormatInteger(pin.length));
    }
}

void PropDialog::AdjustFieldsToLoadedState() {
    design::DesignSettings& settings = owner_.designSettings;
    const std::int32_t type = settings.filterType;
    const std::int32_t bands = settings.bandCount;
    switch (bands) {
        case 1:
            EnableItem(kEdgeFields[2], false);
            EnableItem(kWeightFields[0], type == kFilterMultiband);
            break;
        case 2:
            if (type != kFilterDifferentiator && type != kFilterHilbert) {
                EnableItem(kWeightFields[0], true);
                EnableItem(kWeightFields[1], true);
            } else {
                RaiseDesiredFields(2);
            }
            break;
        case 3:
        case 4:
        case 5:
            for (int i = 1; i <= 2 * bands - 2; ++i) {
                EnableItem(kEdgeFields[i], true);
            }
            for (int k = 1; k < bands; ++k) {
                EnableItem(kDesiredFields[k], true);
            }
            if (type == kFilterMultiband) {
                for (int k = 1; k < bands; ++k) {
                    EnableItem(kWeightFields[k], true);
                }
            } else {
                RaiseDesiredFields(bands);
            }
            break;
        default:
            break;
    }
}

}  // namespace zarni::dialog
