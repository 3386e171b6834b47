#include "platform/graphics_path.h"

#include <algorithm>
#include <vector>

#include "platform/win32/win32_backend.h"

namespace zarni::platform {
namespace {

// Coordinates this far out lie off every image; larger ones are pulled in so that the
// rasteriser never works with values near the float range.
constexpr float kCoordinateLimit = 4194304.0f;

float Limited(float v) {
    if (!(v >= -kCoordinateLimit)) {
        return -kCoordinateLimit;
    }
    return std::min(v, kCoordinateLimit);
}

int ToGdiplus(StringAlignment alignment) {
    switch (alignment) {
        case StringAlignment::Near:
            return gdiplus::kStringAlignmentNear;
        case StringAlignment::Center:
            return gdiplus::kStringAlignmentCenter;
        case StringAlignment::Far:
            return gdiplus::kStringAlignmentFar;
    }
    return gdiplus::kStringAlignmentNear;
}

// The font file's 'name' table, as GetFontData takes its tag (bytes in file order).
constexpr DWORD kNameTableTag = 0x656D616E;
// Name record fields: family name, Windows Unicode platform, Macintosh Roman platform.
constexpr std::uint16_t kFamilyNameId = 1;
constexpr std::uint16_t kPlatformWindows = 3;
constexpr std::uint16_t kPlatformMacintosh = 1;
constexpr std::size_t kNameHeaderBytes = 6;
constexpr std::size_t kNameRecordBytes = 12;

std::uint16_t BigEndian16(const std::vector<unsigned char>& data, std::size_t at) {
    return static_cast<std::uint16_t>((data[at] << 8) | data[at + 1]);
}

// The family name recorded in a font's 'name' table; empty when it has none readable.
std::string FamilyFromNameTable(const std::vector<unsigned char>& table) {
    if (table.size() < kNameHeaderBytes) {
        return {};
    }
    const std::size_t count = BigEndian16(table, 2);
    const std::size_t storage = BigEndian16(table, 4);
    std::string fallback;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t record = kNameHeaderBytes + i * kNameRecordBytes;
        if (record + kNameRecordBytes > table.size()) {
            break;
        }
        const std::uint16_t platform = BigEndian16(table, record);
        const std::uint16_t nameId = BigEndian16(table, record + 6);
        const std::size_t length = BigEndian16(table, record + 8);
        const std::size_t offset = storage + BigEndian16(table, record + 10);
        if (nameId != kFamilyNameId || offset + length > table.size()) {
            continue;
        }
        std::string name;
        if (platform == kPlatformWindows) {
            // UTF-16 big-endian; the family names in question are ASCII.
            for (std::size_t at = offset; at + 1 < offset + length; at += 2) {
                name.push_back(static_cast<char>(table[at + 1]));
            }
            return name;
        }
        if (platform == kPlatformMacintosh && fallback.empty()) {
            fallback.assign(table.begin() + static_cast<std::ptrdiff_t>(offset),
                            table.begin() + static_cast<std::ptrdiff_t>(offset + length));
        }
    }
    return fallback;
}

// The family of the font file that GDI's font mapper picks for name, which may be a substitute
// the mapper lists under the requested name.
std::string MatchedFamily(const std::string& name) {
    LOGFONTA wanted{};
    wanted.lfHeight = -16;
    wanted.lfWeight = FW_NORMAL;
    wanted.lfCharSet = DEFAULT_CHARSET;
    wanted.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    lstrcpynA(wanted.lfFaceName, name.c_str(), LF_FACESIZE);
    const HFONT font = CreateFontIndirectA(&wanted);
    if (font == nullptr) {
        return {};
    }
    std::string matched;
    const HDC dc = CreateCompatibleDC(nullptr);
    if (dc != nullptr) {
        const HGDIOBJ previous = SelectObject(dc, font);
        const DWORD size = GetFontData(dc, kNameTableTag, 0, nullptr, 0);
        if (size != GDI_ERROR && size > 0) {
            std::vector<unsigned char> table(size);
            if (GetFontData(dc, kNameTableTag, 0, table.data(), size) == size) {
                matched = FamilyFromNameTable(table);
            }
        }
        if (matched.empty()) {
            char face[LF_FACESIZE] = {};
            GetTextFaceA(dc, LF_FACESIZE, face);
            matched = face;
        }
        SelectObject(dc, previous);
        DeleteDC(dc);
    }
    DeleteObject(font);
    return matched;
}

}  // namespace

namespace win32 {

std::wstring Widen(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const int length =
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
    if (length > 0) {
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                            length);
    }
    return wide;
}

}  // namespace win32

FontFamily::FontFamily(std::string_view name) : impl_(std::make_unique<Impl>()) {
    impl_->requested = std::string(name);
    impl_->name = win32::Widen(impl_->requested);
    if (gdiplus::GdipCreateFontFamilyFromName(impl_->name.c_str(), nullptr, &impl_->family) !=
        gdiplus::kOk) {
        impl_->family = nullptr;
    }
}

FontFamily::~FontFamily() {
    if (impl_->family != nullptr) {
        gdiplus::GdipDeleteFontFamily(impl_->family);
    }
}

std::string FontFamily::ResolvedName() const {
    return MatchedFamily(impl_->requested);
}

GraphicsPath::GraphicsPath() : impl_(std::make_unique<Impl>()) {
    if (gdiplus::GdipCreatePath(gdiplus::kFillModeAlternate, &impl_->path) != gdiplus::kOk) {
        impl_->path = nullptr;
    }
}

GraphicsPath::~GraphicsPath() {
    if (impl_->path != nullptr) {
        gdiplus::GdipDeletePath(impl_->path);
    }
}

void GraphicsPath::AddLine(PointF from, PointF to) {
    if (impl_->path == nullptr) {
        return;
    }
    gdiplus::GdipStartPathFigure(impl_->path);
    gdiplus::GdipAddPathLine(impl_->path, Limited(from.x), Limited(from.y), Limited(to.x),
                             Limited(to.y));
}

void GraphicsPath::AddString(std::string_view text, const FontFamily& family, FontStyle /*style*/,
                             float emSize, PointF origin, const StringFormat& format) {
    if (impl_->path == nullptr || family.Native().family == nullptr || text.empty()) {
        return;
    }
    gdiplus::GpStringFormat* gdiFormat = nullptr;
    if (gdiplus::GdipCreateStringFormat(0, LANG_NEUTRAL, &gdiFormat) != gdiplus::kOk) {
        return;
    }
    gdiplus::GdipSetStringFormatAlign(gdiFormat, ToGdiplus(format.horizontal));
    gdiplus::GdipSetStringFormatLineAlign(gdiFormat, ToGdiplus(format.vertical));
    const std::wstring wide = win32::Widen(std::string(text));
    const gdiplus::RectF layout{Limited(origin.x), Limited(origin.y), 0.0f, 0.0f};
    gdiplus::GdipStartPathFigure(impl_->path);
    gdiplus::GdipAddPathString(impl_->path, wide.c_str(), static_cast<INT>(wide.size()),
                               family.Native().family, gdiplus::kFontStyleRegular, emSize, &layout,
                               gdiFormat);
    gdiplus::GdipDeleteStringFormat(gdiFormat);
}

void GraphicsPath::AddCurve(const PointF* points, std::int32_t count, float tension) {
    if (impl_->path == nullptr || points == nullptr || count < 2) {
        return;
    }
    std::vector<gdiplus::PointF> limited(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < limited.size(); ++i) {
        limited[i] = {Limited(points[i].x), Limited(points[i].y)};
    }
    gdiplus::GdipStartPathFigure(impl_->path);
    gdiplus::GdipAddPathCurve2(impl_->path, limited.data(), count, tension);
}

}  // namespace zarni::platform
