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
// blocks and two stages per pass. Building it sets up the twiddle tables; Forward then works in
// place with no further allocation.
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

    // A twiddle as the factors of a butterfly: {cos, cos} and {sin, −sin}.
    struct Factors {
        double cos[2];
        double sin[2];
    };

    // One stage of butterflies at distance half, twiddle k at w[k * step].
    template <typename Table>
    static void RadixTwo(Complex* data, std::size_t n, std::size_t half, const Table* w,
                         std::size_t step);
    // Stages half and 2 half in one pass.
    template <typename Table>
    static void RadixFour(Complex* data, std::size_t n, std::size_t half, const Table* first,
                          std::size_t firstStep, const Table* second, std::size_t secondStep);

    std::size_t length_;                        // N, a power of two
    std::vector<Twiddle> twiddles_;             // N/2 entries
    std::vector<std::uint32_t> reversedPairs_;  // short lengths: the index pairs to swap
    std::vector<Factors> blockFactors_;  // min(N, block): each stage within a block, side by side
};

}  // namespace zarni::display
