#pragma once

#include <cstdint>
#include <string>

#include "design/fixed_format.h"

namespace zarni::design {

// Inside the system band edges are fractions of the sample rate (cycles per sample); the dialog,
// the plot and the reports speak hertz. Every conversion between the two goes through here.

// The Nyquist frequency as a fraction of the rate: the last band edge and the top of the grid.
inline constexpr double kNyquistFraction = 0.5;

// hertz (Hz) at sampleRate (Hz, > 0) as a fraction of the rate.
constexpr double HertzToFraction(double hertz, double sampleRate) {
    return hertz / sampleRate;
}

// fraction (cycles per sample) at sampleRate (Hz) in hertz.
constexpr double FractionToHertz(double fraction, double sampleRate) {
    return fraction * sampleRate;
}

// Half the rate exactly, in hertz: 22050.5 at 44101 Hz. What the reports name and what a new
// plot window labels its axis for.
constexpr double HalfRateHertz(double sampleRate) {
    return sampleRate * 0.5;
}

// The Nyquist frequency in whole hertz, rounded toward zero: 22050 at 44101 Hz. The one form in
// which the dialog shows the last edge and limits the edge fields, and in which the plot window
// relabels its axis when the host changes the rate.
constexpr std::int32_t NyquistHertz(std::int32_t sampleRate) {
    return sampleRate / 2;
}

// NyquistHertz as the dialog's edge field shows it.
inline std::string NyquistText(std::int32_t sampleRate) {
    return FormatInteger(NyquistHertz(sampleRate));
}

}  // namespace zarni::design
