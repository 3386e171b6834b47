#pragma once

// The few entry points of the GDI+ flat interface that the drawing backend uses, declared here by
// hand (gdiplus.dll exports them undecorated, stdcall).
#include "platform/win32/windows_api.h"

#include <cstdint>

namespace zarni::platform::gdiplus {

struct GpGraphics;
struct GpPen;
struct GpPath;
struct GpFontFamily;
struct GpFontCollection;
struct GpStringFormat;

using Status = int;
inline constexpr Status kOk = 0;

using Argb = std::uint32_t;

struct PointF {
    float x;
    float y;
};

struct RectF {
    float x;
    float y;
    float width;
    float height;
};

// Start-up input: version 1, no debug callback, the background thread and the external codecs
// not suppressed.
struct StartupInput {
    std::uint32_t version = 1;
    void* debugEventCallback = nullptr;
    BOOL suppressBackgroundThread = FALSE;
    BOOL suppressExternalCodecs = FALSE;
};

inline constexpr int kFillModeAlternate = 0;
inline constexpr int kSmoothingModeNone = 3;
inline constexpr int kSmoothingModeAntiAlias = 4;
inline constexpr int kUnitPixel = 2;
inline constexpr int kFontStyleRegular = 0;
inline constexpr int kStringAlignmentNear = 0;
inline constexpr int kStringAlignmentCenter = 1;
inline constexpr int kStringAlignmentFar = 2;

extern "C" {
Status WINAPI GdiplusStartup(ULONG_PTR* token, const StartupInput* input, void* output);
void WINAPI GdiplusShutdown(ULONG_PTR token);

Status WINAPI GdipCreateFromHDC(HDC dc, GpGraphics** graphics);
Status WINAPI GdipDeleteGraphics(GpGraphics* graphics);
Status WINAPI GdipGraphicsClear(GpGraphics* graphics, Argb color);
Status WINAPI GdipSetSmoothingMode(GpGraphics* graphics, int mode);
Status WINAPI GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path);

Status WINAPI GdipCreatePen1(Argb color, float width, int unit, GpPen** pen);
Status WINAPI GdipDeletePen(GpPen* pen);

Status WINAPI GdipCreatePath(int fillMode, GpPath** path);
Status WINAPI GdipDeletePath(GpPath* path);
Status WINAPI GdipStartPathFigure(GpPath* path);
Status WINAPI GdipAddPathLine(GpPath* path, float x1, float y1, float x2, float y2);
Status WINAPI GdipAddPathCurve2(GpPath* path, const PointF* points, INT count, float tension);
Status WINAPI GdipAddPathString(GpPath* path, const WCHAR* text, INT length,
                                const GpFontFamily* family, INT style, float emSize,
                                const RectF* layout, const GpStringFormat* format);

Status WINAPI GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* collection,
                                           GpFontFamily** family);
Status WINAPI GdipDeleteFontFamily(GpFontFamily* family);

Status WINAPI GdipCreateStringFormat(INT flags, LANGID language, GpStringFormat** format);
Status WINAPI GdipDeleteStringFormat(GpStringFormat* format);
Status WINAPI GdipSetStringFormatAlign(GpStringFormat* format, int alignment);
Status WINAPI GdipSetStringFormatLineAlign(GpStringFormat* format, int alignment);
}

// Packs a colour as GDI+ takes it.
constexpr Argb ToArgb(std::uint8_t alpha, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return (static_cast<Argb>(alpha) << 24) | (static_cast<Argb>(red) << 16) |
           (static_cast<Argb>(green) << 8) | blue;
}

}  // namespace zarni::platform::gdiplus
