#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zarni::host {

// The taps as a WAV file: one channel of 32-bit IEEE float samples (format 3, with the fact
// chunk the format asks for) at sampleRate, each tap rounded to the nearest float. This is the
// impulse response file that convolution engines and audio editors load.
std::vector<std::uint8_t> WavBytes(std::span<const double> taps, std::int32_t sampleRate);

}  // namespace zarni::host
