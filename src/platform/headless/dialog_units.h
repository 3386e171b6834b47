#pragma once

#include <cstdint>

#include "platform/drawing_types.h"

namespace zarni::platform::headless {

// Dialog base units of 8-point "MS Sans Serif" at 96 DPI: an average character is 6 pixels wide
// and 13 high; a dialog unit is a quarter of the width and an eighth of the height.
inline constexpr std::int32_t kBaseUnitX = 6;
inline constexpr std::int32_t kBaseUnitY = 13;

// The frame a captioned dialog with a modal frame draws around its client area, in pixels.
inline constexpr Rect kDialogFrame{3, 22, 3, 3};

// a × b ÷ c rounded half away from zero, as the window system maps dialog units.
constexpr std::int32_t MulDivRound(std::int32_t a, std::int32_t b, std::int32_t c) {
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t half = c / 2;
    return static_cast<std::int32_t>(product >= 0 ? (product + half) / c : (product - half) / c);
}

// A rectangle given in dialog units as pixels; each edge is mapped on its own.
constexpr Rect DialogUnitsToPixels(std::int32_t x, std::int32_t y, std::int32_t width,
                                   std::int32_t height) {
    return Rect{MulDivRound(x, kBaseUnitX, 4), MulDivRound(y, kBaseUnitY, 8),
                MulDivRound(x + width, kBaseUnitX, 4), MulDivRound(y + height, kBaseUnitY, 8)};
}

}  // namespace zarni::platform::headless
