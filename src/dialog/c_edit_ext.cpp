#include "dialog/c_edit_ext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "design/fixed_format.h"
#include "dialog/decimal_text.h"
#include "dialog/field_changed.h"

namespace zarni::dialog {
namespace {

constexpr std::size_t kTextChars = CEditExt::kCommittedBytes - 1;
// Per notch, a decimal field steps by at least this share of its value.
constexpr double kWheelShare = 0.0001;

// 10 to the power −decimals, exactly rounded.
double TenToMinus(std::int32_t decimals) {
    const std::string text = "1e-" + design::FormatInteger(decimals);
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

void CEditExt::StoreCommitted(std::string_view text) {
    const std::size_t n = std::min(text.size(), kTextChars);
    std::memcpy(committedText, text.data(), n);
    committedText[n] = '\0';
}

void CEditExt::SetText(std::string_view text) {
    StoreCommitted(text);
    SetWindowText(committedText);
}

CEditExt::Reading CEditExt::ReadValue() {
    StoreCommitted(Text(kTextChars));
    const std::string_view text(committedText);
    Reading reading;
    if (const std::size_t point = text.find('.'); point != std::string_view::npos) {
        reading.hasPoint = true;
        reading.decimals = static_cast<std::int32_t>(text.size() - point - 1);
    }
    reading.value = ReadLeadingNumber(text);
    return reading;
}

void CEditExt::Rewrite(const Reading& reading, double value) {
    if (value > maximum) {
        value = maximum;
    }
    if (value < minimum) {
        value = minimum;
    }
    const std::int32_t decimals = reading.hasPoint && keepDecimals ? reading.decimals : 0;
    StoreCommitted(design::FormatFixed(value, decimals));
    SetWindowText(committedText);
    StoreCommitted(Text(kTextChars));
}

void CEditExt::Notify() {
    PostToParent(WM_FIELDCHANGED, static_cast<std::uintptr_t>(ControlId()), 0);
}

void CEditExt::Commit() {
    if (Text(kTextChars) == std::string_view(committedText)) {
        return;
    }
    const Reading reading = ReadValue();
    Rewrite(reading, reading.value);
    Notify();
}

std::intptr_t CEditExt::WindowProc(platform::MessageId id, std::uintptr_t wParam,
                                   std::intptr_t lParam) {
    if (id == platform::kMessageKeyDown && wParam == platform::kKeyReturn) {
        Commit();
        return 0;
    }
    if (id == platform::kMessageChar && wParam == platform::kKeyReturn) {
        return 0;
    }
    // Enter must reach the field rather than become the dialog's OK command.
    if (id == platform::kMessageGetDialogCode) {
        const std::intptr_t code = DefaultWindowProc(id, wParam, lParam);
        return wParam == platform::kKeyReturn ? (code | platform::kDialogCodeWantAllKeys) : code;
    }
    return EditControl::WindowProc(id, wParam, lParam);
}

void CEditExt::OnKillFocus(platform::NativeWindow newFocus) {
    EditControl::OnKillFocus(newFocus);
    Commit();
}

void CEditExt::OnMouseWheel(std::int16_t distance, std::uintptr_t wParam, std::intptr_t lParam) {
    const Reading reading = ReadValue();
    double value = reading.value;
    if (reading.hasPoint && keepDecimals) {
        const double step =
            std::max(std::fabs(value * kWheelShare), TenToMinus(reading.decimals) / 120);
        value = value + distance * step;
    } else {
        value = value + distance / platform::kWheelDelta;
    }
    Rewrite(reading, value);
    Notify();
    EditControl::OnMouseWheel(distance, wParam, lParam);
}

}  // namespace zarni::dialog
