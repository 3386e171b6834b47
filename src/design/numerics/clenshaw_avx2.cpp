// Four points per instruction, kAmplitudePoints / 4 registers side by side so that their
// recurrences overlap; each lane does the scalar arithmetic in the scalar order.
// Compiled for AVX2 alone and only called after ErrorPathSupported(kAvx2).
#include <immintrin.h>

#include "design/numerics/clenshaw_kernel.h"
#include "design/numerics/cycle_sincos.h"

namespace zarni::design {

namespace {

// Below this many cycles the eighths of a cycle fit the 32-bit integers of the conversion; beyond
// it the scalar kernel takes the call.
constexpr double kVectorLimit = 134217728.0;  // 2^27

struct SinCos4 {
    __m256d cos;
    __m256d sin;
};

// CycleSinCosOf of four frequencies below kVectorLimit in magnitude, its operations in its
// order.
SinCos4 CycleSinCos4(__m256d f) {
    const __m256d shift = _mm256_set1_pd(kCycleRoundingShift);
    const __m256d eighths = _mm256_set1_pd(kCycleEighths);
    const __m256d n = _mm256_sub_pd(_mm256_add_pd(_mm256_mul_pd(f, eighths), shift), shift);
    const __m256d t = _mm256_sub_pd(f, _mm256_div_pd(n, eighths));
    const __m256d u = _mm256_mul_pd(t, t);
    __m256d c = _mm256_set1_pd(kCycleCos[6]);
    for (int k = 5; k >= 0; --k) {
        c = _mm256_add_pd(_mm256_set1_pd(kCycleCos[k]), _mm256_mul_pd(u, c));
    }
    c = _mm256_add_pd(_mm256_set1_pd(1.0), _mm256_mul_pd(u, c));
    __m256d s = _mm256_set1_pd(kCycleSin[7]);
    for (int k = 6; k >= 0; --k) {
        s = _mm256_add_pd(_mm256_set1_pd(kCycleSin[k]), _mm256_mul_pd(u, s));
    }
    s = _mm256_mul_pd(t, s);
    // n is a whole number below 2^30 in magnitude: as a 32-bit integer, masked, it indexes the
    // eighths as the 64-bit one does.
    const __m128i eighth = _mm_and_si128(_mm256_cvtpd_epi32(n), _mm_set1_epi32(kCycleEighthMask));
    const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    const __m256d ca =
        _mm256_mask_i32gather_pd(_mm256_setzero_pd(), kCycleEighthCos, eighth, all, sizeof(double));
    const __m256d sa =
        _mm256_mask_i32gather_pd(_mm256_setzero_pd(), kCycleEighthSin, eighth, all, sizeof(double));
    return {_mm256_sub_pd(_mm256_mul_pd(ca, c), _mm256_mul_pd(sa, s)),
            _mm256_add_pd(_mm256_mul_pd(sa, c), _mm256_mul_pd(ca, s))};
}

constexpr std::size_t kLanes = 4;
constexpr std::size_t kRegisters = kAmplitudePoints / kLanes;
static_assert(kRegisters * kLanes == kAmplitudePoints);

// reduced[r] = P(x[r]) as ReducedScalar forms it, kRegisters registers of points side by side.
[[gnu::always_inline]] inline void ReducedOf(const AmplitudeSeries& s, const __m256d* x,
                                             __m256d* reduced) {
    if (s.terms == 0) {
        for (std::size_t r = 0; r < kRegisters; ++r) {
            reduced[r] = _mm256_setzero_pd();
        }
        return;
    }
    const __m256d two = _mm256_set1_pd(2.0);
    __m256d twiceX[kRegisters];
    __m256d n[kRegisters];
    __m256d a[kRegisters];
    for (std::size_t r = 0; r < kRegisters; ++r) {
        // 2 x first, as the scalar product 2.0 * x * next groups it.
        twiceX[r] = _mm256_mul_pd(two, x[r]);
        n[r] = _mm256_setzero_pd();
        a[r] = _mm256_setzero_pd();
    }
    // Two steps at a time, b(k) written over b(k + 2), so that no register is copied.
    std::size_t k = s.terms - 1;
    for (; k >= 2; k -= 2) {
        const __m256d upper = _mm256_set1_pd(s.series[k]);
        for (std::size_t r = 0; r < kRegisters; ++r) {
            a[r] = _mm256_sub_pd(_mm256_add_pd(upper, _mm256_mul_pd(twiceX[r], n[r])), a[r]);
        }
        const __m256d lower = _mm256_set1_pd(s.series[k - 1]);
        for (std::size_t r = 0; r < kRegisters; ++r) {
            n[r] = _mm256_sub_pd(_mm256_add_pd(lower, _mm256_mul_pd(twiceX[r], a[r])), n[r]);
        }
    }
    if (k == 1) {
        const __m256d last = _mm256_set1_pd(s.series[1]);
        for (std::size_t r = 0; r < kRegisters; ++r) {
            const __m256d b =
                _mm256_sub_pd(_mm256_add_pd(last, _mm256_mul_pd(twiceX[r], n[r])), a[r]);
            a[r] = n[r];
            n[r] = b;
        }
    }
    const __m256d first = _mm256_set1_pd(s.series[0]);
    const __m256d step = _mm256_set1_pd(s.firstStep);
    for (std::size_t r = 0; r < kRegisters; ++r) {
        const __m256d p1 = s.firstKind ? x[r] : _mm256_add_pd(twiceX[r], step);
        // ((a0 + b1 p1) - b2)
        reduced[r] = _mm256_sub_pd(_mm256_add_pd(first, _mm256_mul_pd(n[r], p1)), a[r]);
    }
}

}  // namespace

void ReducedAvx2(const AmplitudeSeries& s, const double* x, double* out) {
    __m256d points[kRegisters];
    for (std::size_t r = 0; r < kRegisters; ++r) {
        points[r] = _mm256_loadu_pd(x + r * kLanes);
    }
    __m256d reduced[kRegisters];
    ReducedOf(s, points, reduced);
    for (std::size_t r = 0; r < kRegisters; ++r) {
        _mm256_storeu_pd(out + r * kLanes, reduced[r]);
    }
}

void AmplitudeAvx2(const AmplitudeSeries& s, const double* freq, double* out) {
    const __m256d limit = _mm256_set1_pd(kVectorLimit);
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffff));
    __m256d f[kRegisters];
    int outside = 0;
    for (std::size_t r = 0; r < kRegisters; ++r) {
        f[r] = _mm256_loadu_pd(freq + r * kLanes);
        // Not below the limit, or not a number.
        outside |=
            _mm256_movemask_pd(_mm256_cmp_pd(_mm256_and_pd(f[r], magnitude), limit, _CMP_NLT_UQ));
    }
    if (outside != 0) {
        AmplitudeScalar(s, freq, out);
        return;
    }
    const __m256d half = _mm256_set1_pd(0.5);
    __m256d x[kRegisters];
    __m256d q[kRegisters];
    for (std::size_t r = 0; r < kRegisters; ++r) {
        const SinCos4 whole = CycleSinCos4(f[r]);
        x[r] = whole.cos;
        switch (s.factor) {
            case AmplitudeFactor::kOne:
                q[r] = _mm256_set1_pd(1.0);
                break;
            case AmplitudeFactor::kSinWhole:
                q[r] = whole.sin;
                break;
            case AmplitudeFactor::kCosHalf:
                q[r] = CycleSinCos4(_mm256_mul_pd(f[r], half)).cos;
                break;
            case AmplitudeFactor::kSinHalf:
                q[r] = CycleSinCos4(_mm256_mul_pd(f[r], half)).sin;
                break;
        }
    }
    __m256d reduced[kRegisters];
    ReducedOf(s, x, reduced);
    for (std::size_t r = 0; r < kRegisters; ++r) {
        _mm256_storeu_pd(out + r * kLanes, _mm256_mul_pd(q[r], reduced[r]));
    }
}

}  // namespace zarni::design
