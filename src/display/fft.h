#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zarni::display {

// One complex value in double precision.
struct Complex {
    double re = 0.0;
    double im = 0.0;
};

// Radix-2 fast Fourier transform of one power-of-two length, its butterflies run in cache-sized
// blocks and two stages per pass, within a block two twiddles per instruction where the CPU can.
// Building it sets up the twiddle tables; Forward then works in place with no further allocation.
class Fft {
  public:
    // length: a power of two, at least 1.
    explicit Fft(std::size_t length);

    std::size_t Length() const { return length_; }

    // The unscaled forward transform X[k] = Σ x[n]·e^(−2πi·k·n/N) of data[0..N−1], in place.
    void Forward(Complex* data) const;

  private:
    // cos and sin of 2π·j/N for j = 0 to N/2 − 1: the twiddle e^(−2πi·j/N) is cos − i·sin.
    struct Twiddle {
        double cos = 0.0;
        double sin = 0.0;
    };

    std::size_t length_;                        // N, a power of two
    std::vector<Twiddle> twiddles_;             // N/2 entries
    std::vector<std::uint32_t> reversedPairs_;  // short lengths: the index pairs to swap
    // min(N, block) entries each: stage `half` at [half, 2 half).
    std::vector<double> blockCos_;
    std::vector<double> blockSin_;
};

}  // namespace zarni::display
