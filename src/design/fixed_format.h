#pragma once

#include <cstdint>
#include <string>

namespace zarni::design {

// value in fixed-point notation with exactly decimals digits after the point (none and no point
// for 0), exactly rounded from the double's own value, ties to even; a minus sign when negative;
// padded with leading blanks to at least width characters. Non-finite values print as "inf",
// "-inf" or "nan". The same digits on every platform, unlike the C library's formatting.
std::string FormatFixed(double value, std::int32_t decimals, std::int32_t width = 1);

// A 32-bit integer in decimal.
std::string FormatInteger(std::int64_t value);

}  // namespace zarni::design
