#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {
namespace {

// Enough digits to tell every double from its neighbours.
constexpr int kRoundTripDigits = 17;

to_chars_result Copy(char* first, char* last, const string& text) {
    if (static_cast<size_t>(last - first) < text.size()) {
        return {last, errc::value_too_large};
    }
    memcpy(first, text.data(), text.size());
    return {first + text.size(), errc{}};
}

// The nearest decimal of the fewest significant digits that reads back as value (> 0, finite):
// its digits and the power of ten of the first.
void ShortestDigits(double value, string& digits, int& exponent) {
    char buffer[64];
    for (int p = 1; p <= kRoundTripDigits; ++p) {
        snprintf(buffer, sizeof buffer, "%.*e", p - 1, value);
        if (strtod(buffer, nullptr) == value || p == kRoundTripDigits) {
            break;
        }
    }
    const char* e = strchr(buffer, 'e');
    exponent = atoi(e + 1);
    digits.clear();
    for (const char* c = buffer; c < e; ++c) {
        if (*c != '.') {
            digits += *c;
        }
    }
}

}  // namespace

to_chars_result to_chars(char* first, char* last, double value) {
    if (isnan(value)) {
        return Copy(first, last, signbit(value) ? "-nan" : "nan");
    }
    const string sign = signbit(value) ? "-" : "";
    if (isinf(value)) {
        return Copy(first, last, sign + "inf");
    }
    if (value == 0) {
        return Copy(first, last, sign + "0");
    }
    string digits;
    int exponent = 0;
    ShortestDigits(fabs(value), digits, exponent);
    const int count = static_cast<int>(digits.size());

    string scientific = digits.substr(0, 1);
    if (count > 1) {
        scientific += "." + digits.substr(1);
    }
    const int magnitude = abs(exponent);
    scientific += exponent < 0 ? "e-" : "e+";
    scientific += (magnitude < 10 ? "0" : "") + to_string(magnitude);

    string fixed;
    if (exponent >= count - 1) {
        fixed = digits + string(static_cast<size_t>(exponent - count + 1), '0');
    } else if (exponent >= 0) {
        fixed = digits.substr(0, static_cast<size_t>(exponent) + 1) + "." +
                digits.substr(static_cast<size_t>(exponent) + 1);
    } else {
        fixed = "0." + string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    return Copy(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                         int precision) {
    if (format != chars_format::fixed) {
        return {last, errc::invalid_argument};
    }
    if (isnan(value)) {
        return Copy(first, last, signbit(value) ? "-nan" : "nan");
    }
    if (isinf(value)) {
        return Copy(first, last, value < 0 ? "-inf" : "inf");
    }
    const int length = snprintf(nullptr, 0, "%.*f", precision, value);
    string text(static_cast<size_t>(length) + 1, '\0');
    snprintf(text.data(), text.size(), "%.*f", precision, value);
    text.resize(static_cast<size_t>(length));
    return Copy(first, last, text);
}

}  // namespace std
