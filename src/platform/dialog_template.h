#pragma once

#include <cstddef>
#include <cstdint>

namespace zarni::platform {

// What kind of control an item of a dialog template is.
enum class ControlKind : std::uint8_t {
    DropDownList,
    Edit,
    PushButton,
    AutoCheckBox,
    Static,
    GroupBox,
};

// Style words of a template item; a control without kStyleHidden is visible.
inline constexpr std::uint32_t kStyleVerticalScroll = 1u << 0;
inline constexpr std::uint32_t kStyleDisabled = 1u << 1;
inline constexpr std::uint32_t kStyleHidden = 1u << 2;
inline constexpr std::uint32_t kStyleAutoHorizontalScroll = 1u << 3;
inline constexpr std::uint32_t kStyleBorder = 1u << 4;
inline constexpr std::uint32_t kStyleTabStop = 1u << 5;
inline constexpr std::uint32_t kStyleReadOnly = 1u << 6;
inline constexpr std::uint32_t kStyleStaticEdge = 1u << 7;
inline constexpr std::uint32_t kStyleSunken = 1u << 8;
inline constexpr std::uint32_t kStyleCentreVertically = 1u << 9;
inline constexpr std::uint32_t kStyleLeft = 1u << 10;
inline constexpr std::uint32_t kStyleCentre = 1u << 11;
inline constexpr std::uint32_t kStyleTextLeftOfBox = 1u << 12;

// Window styles of the dialog itself.
inline constexpr std::uint32_t kStylePopup = 1u << 16;
inline constexpr std::uint32_t kStyleCaption = 1u << 17;
inline constexpr std::uint32_t kStyleSystemMenu = 1u << 18;
inline constexpr std::uint32_t kStyleModalFrame = 1u << 19;
inline constexpr std::uint32_t kStyleSetFont = 1u << 20;

// One control of a template; positions and sizes in dialog units.
struct ControlTemplate {
    ControlKind kind;
    std::int32_t id;   // -1 for items no code reaches
    const char* text;  // line breaks as '\n'
    std::int16_t x;
    std::int16_t y;
    std::int16_t width;
    std::int16_t height;
    std::uint32_t styles;
};

// A dialog template as the module's resources hold it.
struct DialogTemplate {
    std::int32_t id;
    std::int16_t x;
    std::int16_t y;
    std::int16_t width;   // dialog units
    std::int16_t height;  // dialog units
    std::uint32_t styles;
    std::int16_t fontPoints;
    const char* fontFace;
    std::int16_t fontWeight;
    bool fontItalic;
    std::uint8_t fontCharset;
    const ControlTemplate* controls;
    std::size_t controlCount;
};

// The module's templates by ID; null for an ID it does not hold.
const DialogTemplate* FindDialogTemplate(std::int32_t id);

}  // namespace zarni::platform
