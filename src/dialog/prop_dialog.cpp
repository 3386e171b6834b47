#include "dialog/prop_dialog.h"

#include <new>
#include <optional>
#include <string>

#include "design/design_failure.h"
#include "design/failure_texts.h"
#include "design/fixed_format.h"
#include "design/run_design.h"
#include "design/sample_rate_units.h"
#include "design/stop_request.h"
#include "dialog/control_ids.h"
#include "dialog/decimal_text.h"
#include "dialog/field_changed.h"
#include "dialog/field_limits.h"
#include "dialog/field_rules.h"
#include "display/graph.h"
#include "platform/current_directory.h"
#include "platform/save_file_dialog.h"
#include "plugin/host_callback.h"
#include "plugin/pin_descriptor.h"
#include "plugin/pin_format.h"
#include "plugin/plug_in.h"

namespace zarni::dialog {
namespace {

using design::kEdgeCount;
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

// The design a fresh dialog shows: a high-pass of 75 taps, stop band 0 to 5000 Hz, pass band
// 9000 Hz to the Nyquist frequency.
design::DesignSettings DefaultDesign(double sampleRate) {
    design::DesignSettings settings;
    settings.order = 75;
    settings.filterType = kFilterMultiband;
    settings.bandCount = 2;
    settings.gridDensity = 16;
    settings.edges[1] = design::HertzToFraction(5000, sampleRate);
    settings.edges[2] = design::HertzToFraction(9000, sampleRate);
    settings.edges[3] = design::kNyquistFraction;
    const double desired[kMaxBands] = {0, 1, 1, 1, 1};
    for (int k = 0; k < kMaxBands; ++k) {
        settings.desired[k] = desired[k];
        settings.weights[k] = 1;
    }
    return settings;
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
    const std::int32_t fs = owner_.AskSampleRate();
    const std::string nyquist = design::NyquistText(fs);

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
    owner_.ReplaceDesign(DefaultDesign(rate));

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
    for (CEditExt& field : edgeFields_) {
        field.SetMinimum(0);
        field.SetKeepDecimals(true);
    }
    LimitEdgeFields(fs);
    for (int k = 0; k < kMaxBands; ++k) {
        desiredFields_[k].SetMinimum(0);
        weightFields_[k].SetMinimum(1);
        weightFields_[k].SetKeepDecimals(true);
    }
    LowerDesiredFields();
    ApplyFieldPlan(FreshDialogPlan());

    if (const std::optional<std::string> directory = platform::CurrentDirectory(kDirectoryChars)) {
        std::string path = *directory;
        if (path.empty() || path.back() != platform::PathSeparator()) {
            path += platform::PathSeparator();
        }
        owner_.SetOutputPath(path + kFileName);
        SetItemText(kPathBox, owner_.OutputPath());
    } else {
        owner_.SetOutputPath({});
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

void PropDialog::FollowSampleRate() {
    FollowInstanceRate();
    for (int i = 1; i < kEdgeCount; ++i) {
        owner_.SetEdgeHertz(i, ReadNumber(kEdgeFields[i]));
    }
    PinEdge(LastEdgeOf(owner_.Settings().bandCount));
    UpdateDesign();
}

void PropDialog::FollowInstanceRate() {
    const std::int32_t rate = owner_.SampleRate();
    if (plotWindow_ != nullptr) {
        plotWindow_->SetSampleRate(rate);
    }
    LimitEdgeFields(rate);
}

void PropDialog::LimitEdgeFields(std::int32_t sampleRate) {
    for (CEditExt& field : edgeFields_) {
        field.SetMaximum(design::NyquistHertz(sampleRate));
    }
}

void PropDialog::PinEdge(int index) {
    if (index < 0) {
        return;
    }
    owner_.SetEdge(index, design::kNyquistFraction);
    edgeFields_[index].SetText(design::NyquistText(owner_.SampleRate()));
}

void PropDialog::LowerDesiredFields() {
    for (CEditExt& field : desiredFields_) {
        field.SetMaximum(1);
        field.SetKeepDecimals(false);
    }
}

void PropDialog::ApplyFieldPlan(const FieldPlan& plan) {
    auto apply = [this](std::int32_t id, FieldSwitch to) {
        if (to != FieldSwitch::kLeave) {
            EnableItem(id, to == FieldSwitch::kOn);
        }
    };
    for (int i = 0; i < kEdgeCount; ++i) {
        apply(kEdgeFields[i], plan.edges[i]);
    }
    for (int k = 0; k < kMaxBands; ++k) {
        apply(kDesiredFields[k], plan.desired[k]);
        apply(kWeightFields[k], plan.weights[k]);
    }
    if (plan.lowered) {
        LowerDesiredFields();
    }
    // A raised band's weight is 1 / its desired value.
    for (int k = 0; k < plan.raisedBands; ++k) {
        desiredFields_[k].SetMaximum(kLargestRaisedDesired);
        const double desired = owner_.Settings().desired[k];
        if (desired > 0) {
            owner_.SetWeight(k, 1 / desired);
        }
    }
    PinEdge(plan.pinnedEdge);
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
    owner_.SetMuted(ItemChecked(kMuteBox));
}

void PropDialog::OnSetPath() {
    platform::SaveFileRequest request;
    request.owner = Handle();
    request.fileName = kFileName;
    request.initialDirectory = owner_.OutputPath();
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
        owner_.SetOutputPath(std::move(*chosen));
    }
    SetItemText(kPathBox, owner_.OutputPath());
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
    for (int i = 0; i < kEdgeCount; ++i) {
        if (id == kEdgeFields[i]) {
            owner_.SetEdgeHertz(i, ReadNumber(id));
        }
    }
    if (id == kOrderField) {
        owner_.SetOrder(ReadInteger(id));
    }
    if (id == kFilterTypeField) {
        owner_.SetFilterType(ReadInteger(id));
        ApplyFilterTypeRule();
    }
    if (id == kBandsField) {
        owner_.SetBandCount(ReadInteger(id));
        ApplyFieldPlan(
            BandCountEditPlan(owner_.Settings().bandCount, owner_.Settings().filterType));
    }
    if (id == kGridDensityField) {
        owner_.SetGridDensity(ReadInteger(id));
    }
    for (int k = 0; k < kMaxBands; ++k) {
        if (id == kDesiredFields[k]) {
            const double value = ReadNumber(id);
            owner_.SetDesired(k, value);
            if (WeightFollowsDesired(owner_.Settings().filterType) && value > 0) {
                owner_.SetWeight(k, 1 / value);
            }
        }
        if (id == kWeightFields[k]) {
            owner_.SetWeight(k, ReadNumber(id));
        }
    }
}

void PropDialog::ApplyFilterTypeRule() {
    const design::DesignSettings& settings = owner_.Settings();
    const FieldPlan plan = FilterTypeEditPlan(settings.bandCount, settings.filterType);
    ApplyFieldPlan(plan);
    if (!plan.lowered) {
        return;
    }
    // Back to the multiband filter: the weights are the fields' again, the desired values whole
    // numbers up to 1.
    for (int k = 0; k < kMaxBands; ++k) {
        owner_.SetWeight(k, ReadNumber(kWeightFields[k]));
    }
    for (int k = 0; k < kMaxBands; ++k) {
        if (settings.desired[k] > 1) {
            owner_.SetDesired(k, 1);
        }
        desiredFields_[k].SetText(design::FormatFixed(settings.desired[k], 0));
    }
}

}  // namespace zarni::dialog
