#pragma once

#include <cstdint>
#include <string_view>

namespace zarni::dialog {

// The number that the longest leading part of text spells in decimal notation: white space,
// an optional sign, digits with at most one point, an optional exponent ("e" or "E", an optional
// sign, digits). Read in the "C" locale, exactly rounded; no "inf", "nan" or hexadecimal. Text
// without such a part reads as 0; a value beyond the double range as the largest finite double of
// its sign, one below the smallest as 0 of its sign.
double ReadLeadingNumber(std::string_view text);

// The integer that the leading white space, optional sign and digits of text spell; 0 without
// digits; held to the 32-bit range.
std::int32_t ReadLeadingInteger(std::string_view text);

}  // namespace zarni::dialog
