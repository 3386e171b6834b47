/*
 * Builds a mono float WAV file in memory, front to back, by appending to one byte vector. The
 * sizes are worked out first, because the RIFF and chunk headers state the length of what follows
 * them. Then come the format, fact and data chunks, and each tap goes in as the bit pattern of its
 * float.
 */
#include "wav_file.h"

#include <cstring>

namespace zarni::host {
namespace {

constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBitsPerSample = 32;
constexpr std::uint16_t kBytesPerSample = kBitsPerSample / 8;
constexpr std::uint32_t kFormatChunkBytes = 18;  // with the empty extension size
constexpr std::uint32_t kFactChunkBytes = 4;

// Appends the low size bytes of value, lowest first, as RIFF wants them whatever the machine's
// byte order: 18 in 4 bytes becomes 12 00 00 00 in hexadecimal.
void Put(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// The tag must have at least four characters; its terminator is not written.
void PutTag(std::vector<std::uint8_t>& bytes, const char* tag) {
    bytes.insert(bytes.end(), tag, tag + 4);
}

}  // namespace

std::vector<std::uint8_t> WavBytes(std::span<const double> taps, std::int32_t sampleRate) {
    const auto frames = static_cast<std::uint32_t>(taps.size());
    const std::uint32_t dataBytes = frames * kBytesPerSample;
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    // Counts what follows the RIFF size field, so the file is 8 bytes longer: one tap gives 4 + 26
    // + 12 + 12 = 54, a file of 62 bytes. The data is a multiple of 4 bytes, so no pad byte is
    // needed.
    const std::uint32_t riffBytes =
        4 + (8 + kFormatChunkBytes) + (8 + kFactChunkBytes) + (8 + dataBytes);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(std::size_t{8} + riffBytes);
    PutTag(bytes, "RIFF");
    Put(bytes, riffBytes, 4);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    Put(bytes, kFormatChunkBytes, 4);
    Put(bytes, kFormatFloat, 2);
    Put(bytes, kChannels, 2);
    Put(bytes, rate, 4);
    // Bytes per second: 48000 Hz gives 192000.
    Put(bytes, rate * kChannels * kBytesPerSample, 4);
    Put(bytes, kChannels * kBytesPerSample, 2);
    Put(bytes, kBitsPerSample, 2);
    Put(bytes, 0, 2);
    PutTag(bytes, "fact");
    Put(bytes, kFactChunkBytes, 4);
    Put(bytes, frames, 4);
    PutTag(bytes, "data");
    Put(bytes, dataBytes, 4);
    for (const double tap : taps) {
        const auto sample = static_cast<float>(tap);
        std::uint32_t bits = 0;
        // Copying the bits keeps the float's pattern; a conversion to an integer would round the
        // sample.
        std::memcpy(&bits, &sample, sizeof(bits));
        Put(bytes, bits, 4);
    }
    return bytes;
}

}  // namespace zarni::host
