#include "dialog/prop_dialog.h"

#include <new>
#include <optional>
#include <string>

#include "design/design_failure.h"
#include "design/failure_texts.h"
#include "design/fixed_format.h"
#include "design/run_design.h"
#include "design/stop_request.h"
#include "dialog/control_ids.h"
#include "dialog/decimal_text.h"
#include "dialog/field_changed.h"
#include "dialog/field_limits.h"
#include "display/graph.h"
#include "platform/current_directory.h"
#include "platform/save_file_dialog.h"
#include "plugin/coefficient_exchange.h"
#include "plugin/host_callback.h"
#include "plugin/pin_descriptor.h"
#include "plugin/pin_format.h"
#include "plugin/plug_in.h"

namespace zarni::dialog {
namespace {

using design::kEdgeCount;
using design::kFilterDifferentiator;
using design::kFilterHilbert;
using design::kFilterMultiband;
using design::kMaxBands;

// Texts of a field are read as at most this many characters, the Length field's as 15.
constexpr std::size_t kFieldChars = 31;
constexpr std::size_t kLengthChars = 15;
constexpr std::int32_t kLengthTypingLimit = 7;
constexpr double kShortestLength = 2;
constexpr double kLongestLength = 999999;
constexpr std::int32_t kShortestStream = 2;
constexpr std::size_t kDirectoryChars = 256;
constexpr char kFileName[] = "IROut.txt";
constexpr char kNoPathText[] = "....Set Path..";
constexpr char kSetPathTitle[] = "Set the Saving path..";
constexpr platform::Rect kPlotPlacement{490, 20, 798, 220};

constexpr char kIdleStatus[] = ".....";
constexpr char kWorkingActivity[] = "Working..";
constexpr char kFailedActivity[] = "Done..";

// The Nyquist frequency in whole hertz, the one form in which the dialog shows and limits it.
std::int32_t NyquistHertz(std::int32_t sampleRate) {
    return sampleRate / 2;
}

std::string NyquistText(std::int32_t sampleRate) {
    return design::FormatInteger(NyquistHertz(sampleRate));
}

}  // namespace

PropDialog::PropDialog(plugin::PlugIn& owner)
    : platform::Dialog(kDialogTemplateId), owner_(owner) {}

PropDialog::~PropDialog() {
    plotWindow_.reset();
    DestroyWindow();
}

std::unique_ptr<plugin::EditorLink> CreatePropDialog(plugin::PlugIn& owner) {
    auto dialog = std::make_unique<PropDialog>(owner);
    if (!dialog->Create()) {
        throw std::bad_alloc();
    }
    return dialog;
}

CEditExt* PropDialog::Field(std::int32_t id) {
    switch (id) {
        case kLengthField:
            return &lengthField_;
        case kOrderField:
            return &orderField_;
        case kFilterTypeField:
            return &filterTypeField_;
        case kBandsField:
            return &bandsField_;
        case kGridDensityField:
            return &gridDensityField_;
        default:
            break;
    }
    for (int i = 0; i < kEdgeCount; ++i) {
        if (kEdgeFields[i] == id) {
            return &edgeFields_[i];
        }
    }
    for (int k = 0; k < kMaxBands; ++k) {
        if (kDesiredFields[k] == id) {
            return &desiredFields_[k];
        }
        if (kWeightFields[k] == id) {
            return &weightFields_[k];
        }
    }
    return nullptr;
}

void PropDialog::BindFields() {
    BindEdit(kLengthField, lengthField_);
    BindEdit(kOrderField, orderField_);
    BindEdit(kFilterTypeField, filterTypeField_);
    BindEdit(kBandsField, bandsField_);
    BindEdit(kGridDensityField, gridDensityField_);
    for (int i = 0; i < kEdgeCount; ++i) {
        BindEdit(kEdgeFields[i], edgeFields_[i]);
    }
    for (int k = 0; k < kMaxBands; ++k) {
        BindEdit(kDesiredFields[k], desiredFields_[k]);
        BindEdit(kWeightFields[k], weightFields_[k]);
    }
}

double PropDialog::ReadNumber(std::int32_t id) const {
    return ReadLeadingNumber(ItemText(id, kFieldChars));
}

std::int32_t PropDialog::ReadInteger(std::int32_t id) const {
    return ReadLeadingInteger(ItemText(id, kFieldChars));
}

bool PropDialog::OnInitDialog() {
    BindFields();

    AddListItem(kLengthModeList, "PlayBuffer");
    SetListItemData(kLengthModeList, 0, plugin::kLengthModePlayBuffer);
    EnableItem(kLengthModeList, true);
    AddListItem(kLengthModeList, "VarLen");
    SetListItemData(kLengthModeList, 1, plugin::kLengthModeVarLen);
    SelectListItem(kLengthModeList, 0);

    AddListItem(kSampleTypeList, "Double 64bit");
    SetListItemData(kSampleTypeList, 0, plugin::kSampleDouble);
    SelectListItem(kSampleTypeList, 0);
    EnableItem(kSampleTypeList, false);

    EnableItem(kLengthField, false);

    const std::int32_t playBuffer = owner_.AskHost(
        plugin::HostCodeQuery, plugin::kQueryPlayBufferLength, plugin::kQueryArgument);
    const std::int32_t fs =
        owner_.AskHost(plugin::HostCodeQuery, plugin::kQuerySampleRate, plugin::kQueryArgument);
    owner_.sampleRate = fs;
    const std::string nyquist = NyquistText(fs);

    SetItemTextLimit(kLengthField, kLengthTypingLimit);
    lengthField_.SetMinimum(kShortestLength);
    lengthField_.SetMaximum(kLongestLength);
    lengthField_.SetText(design::FormatInteger(playBuffer));

    orderField_.SetText("75");
    filterTypeField_.SetText("1");
    bandsField_.SetText("2");
    gridDensityField_.SetText("16");
    const char* const edgeTexts[kEdgeCount] = {"0", "5000", "9000", nyquist.c_str(), "", "", "",
                                               "",  "",     ""};
    for (int i = 0; i < kEdgeCount; ++i) {
        edgeFields_[i].SetText(edgeTexts[i]);
    }
    const char* const desiredTexts[kMaxBands] = {"0", "1", "1", "1", "1"};
    for (int k = 0; k < kMaxBands; ++k) {
        desiredFields_[k].SetText(desiredTexts[k]);
        weightFields_[k].SetText("1");
    }

    const double rate = fs;
    design::DesignSettings& settings = owner_.designSettings;
    settings.order = 75;
    settings.filterType = kFilterMultiband;
    settings.bandCount = 2;
    settings.gridDensity = 16;
    const double edges[kEdgeCount] = {0, 5000 / rate, 9000 / rate, 0.5, 0, 0, 0, 0, 0, 0};
    const double desired[kMaxBands] = {0, 1, 1, 1, 1};
    for (int i = 0; i < kEdgeCount; ++i) {
        settings.edges[i] = edges[i];
    }
    for (int k = 0; k < kMaxBands; ++k) {
        settings.desired[k] = desired[k];
        settings.weights[k] = 1;
    }

    lengthField_.SetKeepDecimals(true);
    orderField_.SetMinimum(1);
    orderField_.SetKeepDecimals(false);
    filterTypeField_.SetMinimum(1);
    filterTypeField_.SetMaximum(3);
    filterTypeField_.SetKeepDecimals(false);
    bandsField_.SetMinimum(1);
    bandsField_.SetMaximum(kMaxBands);
    bandsField_.SetKeepDecimals(false);
    gridDensityField_.SetMinimum(2);
    gridDensityField_.SetKeepDecimals(false);
    for (int i = 0; i < kEdgeCount; ++i) {
        edgeFields_[i].SetMinimum(0);
        edgeFields_[i].SetMaximum(NyquistHertz(fs));
        edgeFields_[i].SetKeepDecimals(true);
        EnableItem(kEdgeFields[i], i == 1 || i == 2);
    }
    for (int k = 0; k < kMaxBands; ++k) {
        desiredFields_[k].SetMinimum(0);
        desiredFields_[k].SetMaximum(1);
        desiredFields_[k].SetKeepDecimals(false);
        EnableItem(kDesiredFields[k], k < 2);
        weightFields_[k].SetMinimum(1);
        weightFields_[k].SetKeepDecimals(true);
        EnableItem(kWeightFields[k], k < 2);
    }

    if (const std::optional<std::string> directory = platform::CurrentDirectory(kDirectoryChars)) {
        std::string path = *directory;
        if (path.empty() || path.back() != platform::PathSeparator()) {
            path += platform::PathSeparator();
        }
        owner_.outputPath = path + kFileName;
        SetItemText(kPathBox, owner_.outputPath);
    } else {
        owner_.outputPath.clear();
        SetItemText(kPathBox, kNoPathText);
    }

    plotShown = false;
    WidenWindow(-kPlotPanelWidth);

    plotWindow_ = std::make_unique<display::Graph>(Handle(), kPlotPlacement, rate);

    owner_.SetUpStagingBuffers(SelectedLengthMode());
    return true;
}

void* PropDialog::WindowHandle() {
    return Handle().handle;
}

std::int32_t PropDialog::SelectedLengthMode() {
    return static_cast<std::int32_t>(
        ListItemData(kLengthModeList, SelectedListItem(kLengthModeList)));
}

void PropDialog::ShowStatus(std::string_view text) {
    EnableItem(kStatusText, true);
    SetItemText(kStatusText, text);
}

void PropDialog::ShowActivity(std::string_view text) {
    EnableItem(kRunStateText, true);
    SetItemText(kRunStateText, text);
}

void PropDialog::ShowProgress(std::string_view text) {
    SetItemText(kProgressText, text);
}

void PropDialog::ShowPathHint(std::string_view text) {
    SetItemText(kPathBox, text);
}

bool PropDialog::WriteFileWanted() {
    return ItemChecked(kWriteFileBox);
}

void PropDialog::PlotResponse(const double* values, std::int32_t count) {
    if (plotWindow_ != nullptr) {
        plotWindow_->PlotResponse(values, count);
    }
}

void PropDialog::UpdateDesign() {
    EnableItem(kStatusText, false);
    SetItemText(kStatusText, kIdleStatus);
    EnableItem(kRunStateText, true);
    SetItemText(kRunStateText, kWorkingActivity);
    try {
        design::RunDesign(owner_, *this);
    } catch (const design::DesignFailure& failure) {
        ShowStatus(failure.text());
        ShowActivity(kFailedActivity);
    } catch (...) {
        ShowStatus(design::kOtherFailureText);
        ShowActivity(kFailedActivity);
    }
}

void PropDialog::ChangeSampleRate(std::int32_t sampleRate) {
    // A rate the host cannot mean would turn every edge into a division by nothing.
    if (sampleRate <= 0) {
        return;
    }
    ApplySampleRate(sampleRate);
    const std::string nyquist = NyquistText(sampleRate);
    design::DesignSettings& settings = owner_.designSettings;
    for (int i = 1; i < kEdgeCount; ++i) {
        settings.edges[i] = ReadNumber(kEdgeFields[i]) / sampleRate;
    }
    const std::int32_t bands = settings.bandCount;
    if (bands >= 1 && bands <= kMaxBands) {
        settings.edges[2 * bands - 1] = 0.5;
        edgeFields_[2 * bands - 1].SetText(nyquist);
    }
    UpdateDesign();
}

void PropDialog::ApplySampleRate(std::int32_t sampleRate) {
    owner_.sampleRate = sampleRate;
    if (plotWindow_ != nullptr) {
        plotWindow_->SetSampleRate(sampleRate);
    }
    for (CEditExt& field : edgeFields_) {
        field.SetMaximum(NyquistHertz(sampleRate));
    }
}

void PropDialog::ApplyLengthMode() {
    const std::int32_t mode = SelectedLengthMode();
    std::int32_t length = 1;
    std::int32_t flags = 0;
    const std::int32_t inputs = owner_.GetInputCount();
    const std::int32_t outputs = owner_.GetOutputCount();
    const std::int64_t pins = std::int64_t{std::max(inputs, 0)} + std::max(outputs, 0);
    for (std::int64_t pin = 0; pin < pins; ++pin) {
        const bool input = pin < inputs;
        const auto index = static_cast<std::int32_t>(input ? pin : pin - inputs);
        if ((mode & plugin::kFamilyPlayBuffer) != 0) {
            EnableItem(kLengthField, false);
            length = owner_.AskHost(plugin::HostCodeQuery, plugin::kQueryPlayBufferLength,
                                    plugin::kQueryArgument);
            flags = mode;
        } else {
            if ((mode & plugin::kFamilyFixed) != 0 || (mode & plugin::kFamilyVarLen) != 0) {
                EnableItem(kLengthField, true);
                const std::int32_t typed = ReadLeadingInteger(ItemText(kLengthField, kLengthChars));
                if (typed < kShortestStream) {
                    length = kShortestStream;
                    lengthField_.SetText("2");
                } else {
                    length = typed;
                }
            } else {
                EnableItem(kLengthField, false);
            }
            flags = mode | plugin::kSampleDouble;
        }
        if (flags > 0) {
            plugin::PinDescriptor descriptor{nullptr, flags, 0, length, length};
            owner_.AskHost(input ? plugin::HostCodeSetInputPin : plugin::HostCodeSetOutputPin,
                           index, reinterpret_cast<std::intptr_t>(&descriptor));
        }
    }
}

void PropDialog::OnMute() {
    owner_.muteState = ItemChecked(kMuteBox) ? plugin::kMuted : 0;
}

void PropDialog::OnSetPath() {
    platform::SaveFileRequest request;
    request.owner = Handle();
    request.fileName = kFileName;
    request.initialDirectory = owner_.outputPath;
    request.title = kSetPathTitle;
    const platform::NativeWindow parent = Parent();
    if (parent.handle != nullptr) {
        EnableWindow(parent, false);
    }
    owner_.AskHost(plugin::HostCodeModal, 0, 0);
    std::optional<std::string> chosen = platform::RunSaveFileDialog(request);
    owner_.AskHost(plugin::HostCodeModal, 1, 0);
    if (parent.handle != nullptr) {
        EnableWindow(parent, true);
    }
    if (chosen) {
        owner_.outputPath = std::move(*chosen);
    }
    SetItemText(kPathBox, owner_.outputPath);
}

void PropDialog::OnFft() {
    WidenWindow(plotShown ? -kPlotPanelWidth : kPlotPanelWidth);
    plotShown = !plotShown;
}

void PropDialog::OnCommand(std::int32_t id, std::int32_t notification) {
    switch (id) {
        case kLengthModeList:
        case kSampleTypeList:
            if (notification == platform::kNotifySelectionChanged) {
                ApplyLengthMode();
            }
            break;
        case kLengthField:
            if (notification == platform::kNotifyKillFocus) {
                ApplyLengthMode();
            }
            break;
        case kMuteBox:
            if (notification == platform::kNotifyClicked) {
                OnMute();
            }
            break;
        case kUpdateButton:
            if (notification == platform::kNotifyClicked) {
                UpdateDesign();
            }
            break;
        case kSetPathButton:
            if (notification == platform::kNotifyClicked) {
                OnSetPath();
            }
            break;
        case kFftButton:
            if (notification == platform::kNotifyClicked) {
                OnFft();
            }
            break;
        default:
            break;
    }
}

void PropDialog::OnClose() {
    closeRequested = true;
    platform::Dialog::OnClose();
}

void PropDialog::OnCancel() {
    if (closeRequested) {
        EndDialog(platform::kCommandCancel);
    }
    closeRequested = false;
}

void PropDialog::OnOK() {
    closeRequested = false;
}

bool PropDialog::PreTranslateMessage(const platform::WindowMessage& message) {
    const bool key =
        message.id == platform::kMessageKeyDown || message.id == platform::kMessageChar;
    if (key && message.wParam == platform::kKeyEscape) {
        design::stopRequested.store(true, std::memory_order_relaxed);
    }
    return platform::Dialog::PreTranslateMessage(message);
}

std::intptr_t PropDialog::WindowProc(platform::MessageId id, std::uintptr_t wParam,
                                     std::intptr_t lParam) {
    if (id == WM_FIELDCHANGED) {
        HandleFieldChanged(static_cast<std::int32_t>(wParam));
    }
    return platform::Dialog::WindowProc(id, wParam, lParam);
}

void PropDialog::HandleFieldChanged(std::int32_t id) {
    if (id == kLengthField) {
        ApplyLengthMode();
    }
    const double fs = owner_.sampleRate;
    design::DesignSettings& settings = owner_.designSettings;
    for (int i = 0; i < kEdgeCount; ++i) {
        if (id == kEdgeFields[i]) {
            settings.edges[i] = ReadNumber(id) / fs;
        }
    }
    if (id == kOrderField) {
        settings.order = ReadInteger(id);
    }
    if (id == kFilterTypeField) {
        settings.filterType = ReadInteger(id);
        ApplyFilterTypeRule();
    }
    if (id == kBandsField) {
        settings.bandCount = ReadInteger(id);
        ApplyBandCountRule();
    }
    if (id == kGridDensityField) {
        settings.gridDensity = ReadInteger(id);
    }
    for (int k = 0; k < kMaxBands; ++k) {
        if (id == kDesiredFields[k]) {
            const double value = ReadNumber(id);
            settings.desired[k] = value;
            if (settings.filterType > kFilterMultiband && value > 0) {
                settings.weights[k] = 1 / value;
            }
        }
        if (id == kWeightFields[k]) {
            settings.weights[k] = ReadNumber(id);
        }
    }
}

void PropDialog::RaiseDesiredFields(int upTo) {
    design::DesignSettings& settings = owner_.designSettings;
    for (int k = 0; k < kMaxBands; ++k) {
        EnableItem(kWeightFields[k], false);
    }
    for (int k = 0; k < upTo; ++k) {
        desiredFields_[k].SetMaximum(kLargestRaisedDesired);
        if (settings.desired[k] > 0) {
            settings.weights[k] = 1 / settings.desired[k];
        }
    }
}

void PropDialog::ApplyFilterTypeRule() {
    design::DesignSettings& settings = owner_.designSettings;
    const std::int32_t type = settings.filterType;
    if (type == kFilterDifferentiator || type == kFilterHilbert) {
        RaiseDesiredFields(kMaxBands);
        return;
    }
    const std::int32_t bands = settings.bandCount;
    const int inUse = bands >= 1 && bands <= 4 ? bands : kMaxBands;
    for (int k = 0; k < inUse; ++k) {
        EnableItem(kWeightFields[k], true);
    }
    for (int k = 0; k < kMaxBands; ++k) {
        settings.weights[k] = ReadNumber(kWeightFields[k]);
    }
    for (int k = 0; k < kMaxBands; ++k) {
        desiredFields_[k].SetKeepDecimals(false);
        desiredFields_[k].SetMaximum(1);
        if (settings.desired[k] > 1) {
            settings.desired[k] = 1;
        }
        desiredFields_[k].SetText(design::FormatFixed(settings.desired[k], 0));
    }
}

void PropDialog::ApplyBandCountRule() {
    design::DesignSettings& settings = owner_.designSettings;
    const std::int32_t n = settings.bandCount;
    const bool multiband = settings.filterType == kFilterMultiband;
    if (n < 1 || n > kMaxBands) {
        return;
    }
    if (n == 1) {
        EnableItem(kWeightFields[0], multiband);
        for (int i = 2; i < kEdgeCount; ++i) {
            EnableItem(kEdgeFields[i], false);
        }
        for (int k = 1; k < kMaxBands; ++k) {
            EnableItem(kDesiredFields[k], false);
            EnableItem(kWeightFields[k], false);
        }
    } else {
        // Edge fields 0 and 1 are not switched for two bands.
        for (int i = n == 2 ? 2 : 1; i <= 2 * n - 2; ++i) {
            EnableItem(kEdgeFields[i], true);
        }
        if (n >= 3) {
            EnableItem(kEdgeFields[0], false);
        }
        for (int i = 2 * n - 1; i < kEdgeCount; ++i) {
            EnableItem(kEdgeFields[i], false);
        }
        for (int k = 1; k < kMaxBands; ++k) {
            EnableItem(kDesiredFields[k], k < n);
        }
        if (multiband) {
            for (int k = 1; k < kMaxBands; ++k) {
                EnableItem(kWeightFields[k], k < n);
            }
        } else {
            for (int k = 0; k < kMaxBands; ++k) {
                EnableItem(kWeightFields[k], false);
            }
        }
    }
    settings.edges[2 * n - 1] = 0.5;
    edgeFields_[2 * n - 1].SetText(NyquistText(owner_.sampleRate));
}

}  // namespace zarni::dialog
