#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "design/numerics/sincos_tables.h"

// Multi-word fixed-point arithmetic for the slow, high-precision path of cos and sin: unsigned
// numbers below 2^32 with a run-time count of 32-bit fraction words, only 32x32->64 integer
// products, so every build computes the same bits.
namespace zarni::design::sincos_fixed {

// Most fraction words any evaluation uses (1376 bits).
inline constexpr int kMaxWords = 43;
// Words of 2/pi beyond the working precision: they cover the 53 bits of the significand, the two
// quadrant bits and leave the reduction error below one unit of the last word.
inline constexpr int kGuardWords = 3;

// w[0] is the integer part, w[k] has weight 2^(-32k). Only w[0 .. n] take part, n fraction words.
struct Fixed {
    std::array<std::uint32_t, kMaxWords + kGuardWords + 1> w{};
};

inline std::uint32_t low32(std::uint64_t v) {
    return static_cast<std::uint32_t>(v);
}

// Truncated product a*b with n fraction words; error below one unit of the last word. The
// integer part of the product must stay below 2^32.
inline Fixed mul(const Fixed& a, const Fixed& b, int n) {
    std::array<std::uint32_t, 2 * (kMaxWords + kGuardWords + 1)> p{};
    for (int i = n; i >= 0; --i) {
        std::uint64_t carry = 0;
        for (int j = n; j >= 0; --j) {
            const std::uint64_t t = static_cast<std::uint64_t>(a.w[i]) * b.w[j] + p[i + j] + carry;
            p[i + j] = low32(t);
            carry = t >> 32;
        }
        if (i > 0) {
            p[i - 1] = low32(carry);
        }
    }
    Fixed r;
    for (int k = 0; k <= n; ++k) {
        r.w[k] = p[k];
    }
    return r;
}

inline Fixed add(const Fixed& a, const Fixed& b, int n) {
    Fixed r;
    std::uint64_t carry = 0;
    for (int k = n; k >= 0; --k) {
        const std::uint64_t t = static_cast<std::uint64_t>(a.w[k]) + b.w[k] + carry;
        r.w[k] = low32(t);
        carry = t >> 32;
    }
    return r;
}

// a - b for a >= b.
inline Fixed sub(const Fixed& a, const Fixed& b, int n) {
    Fixed r;
    std::uint32_t borrow = 0;
    for (int k = n; k >= 0; --k) {
        const std::uint64_t t = static_cast<std::uint64_t>(a.w[k]) - b.w[k] - borrow;
        r.w[k] = low32(t);
        borrow = (t >> 63) != 0 ? 1U : 0U;
    }
    return r;
}

// Truncated quotient a/d for 0 < d.
inline Fixed divSmall(const Fixed& a, std::uint32_t d, int n) {
    Fixed r;
    std::uint64_t rem = 0;
    for (int k = 0; k <= n; ++k) {
        const std::uint64_t cur = (rem << 32) | a.w[k];
        r.w[k] = low32(cur / d);
        rem = cur % d;
    }
    return r;
}

inline bool isZero(const Fixed& a, int n) {
    for (int k = 0; k <= n; ++k) {
        if (a.w[k] != 0) {
            return false;
        }
    }
    return true;
}

// `units` units of the last fraction word, as a number.
inline Fixed units(std::uint32_t count, int n) {
    Fixed r;
    r.w[n] = count;
    return r;
}

// Bits are numbered from the most significant bit of w[0] (position 0, weight 2^31) downwards.
inline std::uint32_t bits32(const Fixed& a, int n, int pos) {
    const int k = pos / 32;
    const int s = pos % 32;
    const std::uint32_t hi = k <= n ? a.w[k] : 0U;
    const std::uint32_t lo = k + 1 <= n ? a.w[k + 1] : 0U;
    return s == 0 ? hi : (hi << s) | (lo >> (32 - s));
}

inline bool anyBitFrom(const Fixed& a, int n, int pos) {
    const int k = pos / 32;
    if (k > n) {
        return false;
    }
    if ((a.w[k] & (0xFFFFFFFFU >> (pos % 32))) != 0) {
        return true;
    }
    for (int j = k + 1; j <= n; ++j) {
        if (a.w[j] != 0) {
            return true;
        }
    }
    return false;
}

// Position of the leading one bit of a non-zero number.
inline int leadingBit(const Fixed& a, int n) {
    int k = 0;
    while (k < n && a.w[k] == 0) {
        ++k;
    }
    return 32 * k + std::countl_zero(a.w[k]);
}

// a rounded to the nearest double, ties to even; a must be non-zero, below 2 and at least 2^-1000
// so that the result is a normal number.
inline double toDouble(const Fixed& a, int n) {
    const int lead = leadingBit(a, n);
    const std::uint64_t window =
        (static_cast<std::uint64_t>(bits32(a, n, lead)) << 32) | bits32(a, n, lead + 32);
    std::uint64_t mant = window >> 11;
    const bool roundBit = ((window >> 10) & 1U) != 0;
    const bool sticky = (window & 0x3FFU) != 0 || anyBitFrom(a, n, lead + 64);
    int exponent = 31 - lead;  // weight of the leading bit is 2^exponent
    if (roundBit && (sticky || (mant & 1U) != 0)) {
        ++mant;
        if (mant == (std::uint64_t{1} << 53)) {
            mant >>= 1;
            ++exponent;
        }
    }
    const std::uint64_t bits = (static_cast<std::uint64_t>(exponent + 1023) << 52) |
                               (mant & ((std::uint64_t{1} << 52) - 1));
    return std::bit_cast<double>(bits);
}

// Clears the 53 bits that start at the leading bit and returns them, exactly, as a double; the
// rest stays in a. a must be non-zero, below 2 and above 2^-1000.
inline double takeLeading53(Fixed& a, int n) {
    const int lead = leadingBit(a, n);
    const std::uint64_t window =
        (static_cast<std::uint64_t>(bits32(a, n, lead)) << 32) | bits32(a, n, lead + 32);
    const std::uint64_t mant = window >> 11;
    const int end = lead + 53;
    for (int k = lead / 32; k <= n && 32 * k < end; ++k) {
        const int from = lead > 32 * k ? lead - 32 * k : 0;
        const int to = end < 32 * k + 32 ? end - 32 * k : 32;
        const std::uint32_t span = to - from == 32 ? 0xFFFFFFFFU : ((1U << (to - from)) - 1U);
        a.w[k] &= ~(span << (32 - to));
    }
    const std::uint64_t bits = (static_cast<std::uint64_t>(31 - lead + 1023) << 52) |
                               (mant & ((std::uint64_t{1} << 52) - 1));
    return std::bit_cast<double>(bits);
}

// Bits pos+1 ... pos+32 after the binary point of 2/pi (zero for pos < 0 before the point).
inline std::uint32_t twoOverPiBits(int pos) {
    const auto& t = sincos_tables::kTwoOverPi;
    if (pos <= -32) {
        return 0U;
    }
    if (pos < 0) {
        return t[0] >> (-pos);
    }
    const int j = pos / 32;
    const int s = pos % 32;
    return s == 0 ? t[j] : (t[j] << s) | (t[j + 1] >> (32 - s));
}

// x = m * 2^e reduced by multiples of pi/2: x = (4j + quadrant) * pi/2 + (negative ? -theta :
// theta) with 0 <= theta <= pi/4; theta has n fraction words and an error below 6 units.
struct Reduction {
    Fixed theta;
    unsigned quadrant = 0;
    bool negative = false;
};

inline Reduction reduce(std::uint64_t m, int e, int n) {
    // x * 2/pi mod 4 = 4 * frac(m * W) with W the bits of 2/pi after position e - 2: the bits
    // before it add multiples of 4.
    const int words = n + kGuardWords;
    const int start = e - 2;
    std::array<std::uint32_t, kMaxWords + kGuardWords + 2> w{};
    for (int k = 1; k <= words; ++k) {
        w[k] = twoOverPiBits(start + 32 * (k - 1));
    }
    const std::uint64_t mLo = m & 0xFFFFFFFFU;
    const std::uint64_t mHi = m >> 32;
    std::array<std::uint32_t, kMaxWords + kGuardWords + 2> a{};
    std::array<std::uint32_t, kMaxWords + kGuardWords + 2> b{};
    std::uint64_t carryA = 0;
    std::uint64_t carryB = 0;
    for (int k = words; k >= 1; --k) {
        const std::uint64_t ta = w[k] * mLo + carryA;
        a[k] = low32(ta);
        carryA = ta >> 32;
        const std::uint64_t tb = w[k] * mHi + carryB;
        b[k] = low32(tb);
        carryB = tb >> 32;
    }
    Fixed f;
    std::uint64_t carry = 0;
    for (int k = words; k >= 1; --k) {
        const std::uint64_t t = static_cast<std::uint64_t>(a[k]) + b[k + 1] + carry;
        f.w[k] = low32(t);
        carry = t >> 32;
    }
    Reduction r;
    r.quadrant = f.w[1] >> 30;
    for (int k = 1; k <= words; ++k) {
        const std::uint32_t next = k < words ? f.w[k + 1] : 0U;
        f.w[k] = (f.w[k] << 2) | (next >> 30);
    }
    if ((f.w[1] >> 31) != 0) {
        // Nearer to the next multiple of pi/2: theta = 1 - f quarter turns, on the other side.
        ++r.quadrant;
        r.negative = true;
        std::uint64_t borrow = 0;
        for (int k = words; k >= 1; --k) {
            const std::uint64_t t = std::uint64_t{0} - f.w[k] - borrow;
            f.w[k] = low32(t);
            borrow = (t >> 63) != 0 ? 1U : 0U;
        }
    }
    r.quadrant &= 3U;
    Fixed halfPi;
    for (int k = 0; k <= n; ++k) {
        halfPi.w[k] = sincos_tables::kHalfPi[k];
    }
    for (int k = n + 1; k <= words; ++k) {
        f.w[k] = 0U;
    }
    r.theta = mul(f, halfPi, n);
    return r;
}

// sin(theta) (cosine false) or cos(theta) for 0 <= theta <= pi/4 by their Taylor series; every
// partial sum is positive, so unsigned arithmetic suffices. Error below 4 units per term, plus
// the error of theta.
inline Fixed series(const Fixed& theta, bool cosine, int n) {
    const Fixed square = mul(theta, theta, n);
    Fixed term = cosine ? units(0, n) : theta;
    if (cosine) {
        term.w[0] = 1U;
    }
    Fixed sum = term;
    std::uint32_t k = cosine ? 1U : 2U;  // the next factorial factors are k and k + 1
    for (bool minus = true;; minus = !minus) {
        term = divSmall(mul(term, square, n), k * (k + 1U), n);
        if (isZero(term, n)) {
            break;
        }
        sum = minus ? sub(sum, term, n) : add(sum, term, n);
        k += 2U;
    }
    return sum;
}

}  // namespace zarni::design::sincos_fixed
