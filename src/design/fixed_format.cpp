#include "design/fixed_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace zarni::design {
namespace {

// The integer digits of the largest double, its sign and point.
constexpr std::size_t kIntegerRoom = 312;
// More decimals than anyone types; a field's text is cut far below this anyway.
constexpr std::int32_t kMostDecimals = 4096;

}  // namespace

std::string FormatFixed(double value, std::int32_t decimals, std::int32_t width) {
    decimals = std::clamp(decimals, 0, kMostDecimals);
    std::string text;
    if (std::isnan(value)) {
        text = std::signbit(value) ? "-nan" : "nan";
    } else if (std::isinf(value)) {
        text = value < 0 ? "-inf" : "inf";
    } else {
        std::vector<char> buffer(kIntegerRoom + static_cast<std::size_t>(decimals));
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                          std::chars_format::fixed, decimals);
        text.assign(buffer.data(), result.ptr);
    }
    if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

std::string FormatInteger(std::int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

}  // namespace zarni::design
