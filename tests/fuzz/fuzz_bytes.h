#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zarni::fuzz {

// Reads a fuzzer's input from the front; past its end every byte reads as 0.
class FuzzBytes {
  public:
    FuzzBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : std::uint8_t{0}; }

    std::uint16_t Word() {
        const std::uint16_t low = Byte();
        return static_cast<std::uint16_t>(low | (Byte() << 8));
    }

    // Eight bytes, little-endian, as the bits of a double: any value, subnormals, infinities and
    // not-a-numbers included.
    double Bits() {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) {
            bits |= std::uint64_t{Byte()} << (8 * i);
        }
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }

    // What is left from here to the end.
    const std::uint8_t* Rest() const { return data_ + (at_ < size_ ? at_ : size_); }
    std::size_t RestSize() const { return at_ < size_ ? size_ - at_ : 0; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace zarni::fuzz
