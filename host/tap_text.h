#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "command_line.h"

namespace zarni::host {

// The taps as text in one of the printed formats, identical on every platform:
//   kText  one line per tap, "%23.20f" (the coefficient file's lines)
//   kHex   one line per tap, 0x and the 16 hexadecimal digits of its IEEE-754 bit pattern
//   kC     a C header that may be included twice: a comment with the rate and outcome, an
//          include guard, the length and the array as static const, each tap with 17
//          significant digits (read back exactly); without taps the length alone
//   kCsv   a header line "index,tap", then one line per tap with 17 significant digits
//   kJson  {"sampleRate": Hz, "taps": [...]} with the shortest decimals that read back exactly
std::string TapText(std::span<const double> taps, TapFormat format, std::int32_t sampleRate,
                    const std::string& outcome);

}  // namespace zarni::host
