#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/edit_control.h"

namespace zarni::dialog {

// A numeric field: an edit control that keeps its value between two limits, rewrites what was
// typed in a canonical form when the user leaves it or presses Enter, steps with the mouse wheel,
// and posts WM_FIELDCHANGED to its dialog. Its value is its text; it holds no number.
class CEditExt final : public platform::EditControl {
  public:
    // Room of committedText, its terminating zero included.
    static constexpr std::size_t kCommittedBytes = 2048;

    // Makes text the field's text and the committed one (at most 2047 characters); no clamping,
    // no rewriting, no notification.
    void SetText(std::string_view text);
    void SetMaximum(double value) { maximum = value; }
    void SetMinimum(double value) { minimum = value; }
    void SetKeepDecimals(bool keep) { keepDecimals = keep; }

  protected:
    std::intptr_t WindowProc(platform::MessageId id, std::uintptr_t wParam,
                             std::intptr_t lParam) override;
    void OnKillFocus(platform::NativeWindow newFocus) override;
    void OnMouseWheel(std::int16_t distance, std::uintptr_t wParam, std::intptr_t lParam) override;

  private:
    // The value the text spells and what the rewrite needs to know of its form.
    struct Reading {
        double value = 0.0;
        bool hasPoint = false;
        std::int32_t decimals = 0;  // characters after the first point
    };

    // Reads the text into committedText and parses it.
    Reading ReadValue();
    // Clamps value, writes it in the text's form and reads the result back into committedText.
    void Rewrite(const Reading& reading, double value);
    // Enter or focus loss: acts only when the text differs from the committed one.
    void Commit();
    void Notify();
    void StoreCommitted(std::string_view text);

    char committedText[kCommittedBytes] = {};  // last text the control set or committed
    double maximum = std::numeric_limits<double>::max();
    double minimum = -std::numeric_limits<double>::max();
    bool keepDecimals = true;  // a typed point keeps its number of decimals when rewritten
};

}  // namespace zarni::dialog
