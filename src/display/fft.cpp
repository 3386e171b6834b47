#include "display/fft.h"

#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "design/numerics/math_constants.h"
#include "design/numerics/sincos.h"
#include "display/fft_avx.h"
#include "display/fft_pass.h"
#include "display/fft_path.h"
#include "display/fft_sse2.h"

namespace zarni::display {

namespace {

// Points transformed together through every stage that stays within them, so that those stages
// work in the cache: 2^12 points are 64 KiB.
constexpr std::size_t kBlockLength = std::size_t{1} << 12;

// Index bits in the tiles of the permutation: 2^5 × 2^5 points, 16 KiB.
constexpr int kTileBits = 5;
constexpr std::size_t kTileSide = std::size_t{1} << kTileBits;

std::size_t ReverseBits(std::size_t value, int bits) {
    std::size_t reversed = 0;
    for (int b = 0; b < bits; ++b) {
        reversed = (reversed << 1) | ((value >> b) & 1U);
    }
    return reversed;
}

// The pairs (i, j), i < j, of bit-reversed indices of a short transform, in increasing i.
std::vector<std::uint32_t> ReversedPairs(std::size_t n) {
    std::vector<std::uint32_t> pairs;
    std::size_t j = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (i < j) {
            pairs.push_back(static_cast<std::uint32_t>(i));
            pairs.push_back(static_cast<std::uint32_t>(j));
        }
        std::size_t bit = n >> 1;
        while ((j & bit) != 0) {
            j ^= bit;
            bit >>= 1;
        }
        j |= bit;
    }
    return pairs;
}

// Swaps every point with the one at its bit-reversed index: a short transform by its list of
// pairs; a long one with the index split into high, middle and low bits, where (h, m, l) goes to
// (rev l, rev m, rev h): the points of one middle value form a tile of runs of kTileSide
// neighbours, exchanged as a whole with the tile of the reversed middle value.
void BitReversePermute(Complex* data, std::size_t n, const std::vector<std::uint32_t>& pairs) {
    const int bits = std::countr_zero(n);
    if (bits < 2 * kTileBits) {
        for (std::size_t p = 0; p < pairs.size(); p += 2) {
            std::swap(data[pairs[p]], data[pairs[p + 1]]);
        }
        return;
    }
    const int middleBits = bits - 2 * kTileBits;
    const int highShift = bits - kTileBits;
    std::size_t reversedLow[kTileSide];
    for (std::size_t t = 0; t < kTileSide; ++t) {
        reversedLow[t] = ReverseBits(t, kTileBits);
    }
    Complex first[kTileSide * kTileSide];
    Complex second[kTileSide * kTileSide];
    const auto index = [highShift](std::size_t high, std::size_t middle, std::size_t low) {
        return (high << highShift) | (middle << kTileBits) | low;
    };
    for (std::size_t middle = 0; middle < (std::size_t{1} << middleBits); ++middle) {
        const std::size_t mirror = ReverseBits(middle, middleBits);
        if (mirror < middle) {
            continue;
        }
        for (std::size_t h = 0; h < kTileSide; ++h) {
            for (std::size_t l = 0; l < kTileSide; ++l) {
                first[h * kTileSide + l] = data[index(h, middle, l)];
                second[h * kTileSide + l] = data[index(h, mirror, l)];
            }
        }
        for (std::size_t h = 0; h < kTileSide; ++h) {
            for (std::size_t l = 0; l < kTileSide; ++l) {
                data[index(h, mirror, l)] = first[reversedLow[l] * kTileSide + reversedLow[h]];
                data[index(h, middle, l)] = second[reversedLow[l] * kTileSide + reversedLow[h]];
            }
        }
    }
}

Lanes FactorsOf(double cos, double sin) {
    return {_mm_set1_pd(cos), _mm_set_pd(-sin, sin)};
}

// Twiddle k of a stage: entry k * step of the transform's table.
template <typename Twiddle>
struct Strided {
    const Twiddle* table;
    std::size_t step;
    Lanes At(std::size_t k) const { return FactorsOf(table[k * step].cos, table[k * step].sin); }
};
template <typename Twiddle>
Strided(const Twiddle*, std::size_t) -> Strided<Twiddle>;

// One stage of butterflies at distance half with twiddles w.
template <typename Twiddles>
void RadixTwo(Complex* data, std::size_t n, std::size_t half, const Twiddles& w) {
    // The twiddle of each k is set up once; the groups at one k follow each other.
    for (std::size_t k = 0; k < half; ++k) {
        const Lanes f = w.At(k);
        for (Complex* top = data + k; top < data + n; top += 2 * half) {
            __m128d u = Sse2::Load(top);
            __m128d b = Sse2::Load(top + half);
            Sse2::Butterfly(u, b, f);
            Sse2::Store(top, u);
            Sse2::Store(top + half, b);
        }
    }
}

}  // namespace

// Only the first octant is evaluated; the other three of the half circle follow exactly from
// cos(π/2 ∓ θ) = ±sin θ and cos(π − θ) = −cos θ. Every entry is written once.
Fft::Fft(std::size_t length) : length_(length), twiddles_(length / 2) {
    if (length < 2) {
        return;
    }
    const std::size_t quarter = length / 4;
    const std::size_t eighth = length / 8;
    const double n = static_cast<double>(length);
    for (std::size_t j = 0; j <= eighth; ++j) {
        const double angle = design::kTwoPi * static_cast<double>(j) / n;
        const double c = design::cos(angle);
        const double s = design::sin(angle);
        twiddles_[j] = {c, s};
        if (quarter - j > eighth) {
            twiddles_[quarter - j] = {s, c};
        }
        if (j >= 1) {
            twiddles_[quarter + j] = {-s, c};
            if (j < eighth) {
                twiddles_[2 * quarter - j] = {-c, s};
            }
        }
    }
    if (std::countr_zero(length) < 2 * kTileBits) {
        reversedPairs_ = ReversedPairs(length);
    }
    // The twiddles of each stage within a block, side by side: stage `half` at [half, 2 half).
    const std::size_t block = std::min(length, kBlockLength);
    blockCos_.resize(2 * block);
    blockSin_.resize(2 * block);
    for (std::size_t half = 1; half < block; half *= 2) {
        const std::size_t step = length / (2 * half);
        for (std::size_t k = 0; k < half; ++k) {
            const Twiddle& w = twiddles_[k * step];
            blockCos_[2 * (half + k)] = w.cos;
            blockCos_[2 * (half + k) + 1] = w.cos;
            blockSin_[2 * (half + k)] = w.sin;
            blockSin_[2 * (half + k) + 1] = -w.sin;
        }
    }
}

// The butterflies of the plain radix-2 loop, each with its own operands and twiddle, in another
// order: the stages within a block run block by block, and two stages at a time share one pass
// over the data (a radix-4 pass). Every butterfly reads what its stage wrote, so the results are
// those of the plain loop, bit for bit.
void Fft::Forward(Complex* data) const {
    const std::size_t n = length_;
    if (n < 2) {
        return;
    }
    BitReversePermute(data, n, reversedPairs_);
    const std::size_t block = std::min(n, kBlockLength);
    const bool wide = SelectedFftPath() == FftPath::kAvx;
    const auto stage = [this](std::size_t half) {
        return Side{blockCos_.data() + 2 * half, blockSin_.data() + 2 * half};
    };
    for (Complex* b = data; b < data + n; b += block) {
        std::size_t half = 1;
        if ((std::countr_zero(block) & 1) != 0) {
            RadixTwo(b, block, half, stage(half));
            half = 2;
        }
        for (; half < block; half *= 4) {
            if (wide && half >= 2) {
                RadixFourAvx(b, block, half, blockCos_.data(), blockSin_.data());
            } else {
                RadixFourPass<Sse2>(b, block, half, stage(half), stage(2 * half));
            }
        }
    }
    std::size_t half = block;
    if (half < n && (std::countr_zero(n / block) & 1) != 0) {
        RadixTwo(data, n, half, Strided{twiddles_.data(), n / (2 * half)});
        half *= 2;
    }
    for (; half < n; half *= 4) {
        RadixFourPass<Sse2>(data, n, half, Strided{twiddles_.data(), n / (2 * half)},
                            Strided{twiddles_.data(), n / (4 * half)});
    }
}

}  // namespace zarni::display
