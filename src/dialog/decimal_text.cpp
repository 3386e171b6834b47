#include "dialog/decimal_text.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace zarni::dialog {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::size_t SkipSpace(std::string_view text, std::size_t at) {
    while (at < text.size() && IsSpace(text[at])) {
        ++at;
    }
    return at;
}

std::size_t SkipDigits(std::string_view text, std::size_t at) {
    while (at < text.size() && IsDigit(text[at])) {
        ++at;
    }
    return at;
}

}  // namespace

double ReadLeadingNumber(std::string_view text) {
    std::size_t at = SkipSpace(text, 0);
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    const std::size_t mantissa = at;
    const std::size_t intEnd = SkipDigits(text, at);
    std::size_t end = intEnd;
    std::size_t fracDigits = 0;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fracEnd = SkipDigits(text, end + 1);
        fracDigits = fracEnd - end - 1;
        end = fracEnd;
    }
    const std::size_t intDigits = intEnd - mantissa;
    if (intDigits == 0 && fracDigits == 0) {
        return 0.0;
    }
    std::int64_t exponent = 0;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t e = end + 1;
        bool expNegative = false;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) {
            expNegative = text[e] == '-';
            ++e;
        }
        const std::size_t expEnd = SkipDigits(text, e);
        if (expEnd > e) {
            // Saturates far beyond the position of any digit a text can hold, so that the sum
            // with the first digit's position below keeps the sign of the true one.
            constexpr std::int64_t kExponentCap = std::numeric_limits<std::int64_t>::max() / 10;
            for (std::size_t i = e; i < expEnd && exponent < kExponentCap; ++i) {
                exponent = exponent * 10 + (text[i] - '0');
            }
            if (expNegative) {
                exponent = -exponent;
            }
            end = expEnd;
        }
    }
    // from_chars takes no plus sign; the sign is applied afterwards.
    const std::string_view number = text.substr(mantissa, end - mantissa);
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Where the first significant digit sits decides between too large and too small.
        std::int64_t firstDigitPower = 0;
        bool found = false;
        for (std::size_t i = mantissa; i < intEnd && !found; ++i) {
            if (text[i] != '0') {
                firstDigitPower = static_cast<std::int64_t>(intEnd - i) - 1;
                found = true;
            }
        }
        for (std::size_t i = intEnd + 1; i < intEnd + 1 + fracDigits && !found; ++i) {
            if (text[i] != '0') {
                firstDigitPower = -static_cast<std::int64_t>(i - intEnd);
                found = true;
            }
        }
        // firstDigitPower + exponent > 0, compared without forming a sum that could overflow.
        value = found && firstDigitPower > -exponent ? std::numeric_limits<double>::max() : 0.0;
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

std::int32_t ReadLeadingInteger(std::string_view text) {
    std::size_t at = SkipSpace(text, 0);
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
        magnitude = std::min<std::int64_t>(magnitude * 10 + (text[at] - '0'), kLimit);
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace zarni::dialog
