// Four grid points per instruction; each lane does the scalar arithmetic in the scalar order.
// Compiled for AVX2 alone and only called after ErrorPathSupported(kAvx2).
#include <immintrin.h>

#include "design/dialog_exchange/error_kernel.h"
#include "design/dialog_exchange/node_coincidence.h"

namespace zarni::design {

namespace {

constexpr std::int32_t kLanes = 4;

// The sums of one register of points over every node.
struct LaneSums {
    __m256d numerator;
    __m256d denominator;
    __m256d hit;       // all ones in a lane once it met a node
    __m256d hitValue;  // the value of the first node it met
};

// Writes the register's points, or returns false (writing nothing) where a lane has a zero
// denominator and met no node.
// The amplitude of each lane, or false where a lane has a zero denominator and met no node.
bool Amplitude(const LaneSums& s, __m256d& amplitude) {
    const __m256d zero = _mm256_setzero_pd();
    if (_mm256_movemask_pd(
            _mm256_andnot_pd(s.hit, _mm256_cmp_pd(s.denominator, zero, _CMP_EQ_OQ))) != 0) {
        return false;
    }
    amplitude = _mm256_or_pd(_mm256_and_pd(s.hit, s.hitValue),
                             _mm256_andnot_pd(s.hit, _mm256_div_pd(s.numerator, s.denominator)));
    return true;
}

bool Finish(const ErrorInputs& in, std::int32_t i, const LaneSums& s) {
    __m256d amplitude;
    if (!Amplitude(s, amplitude)) {
        return false;
    }
    if (in.desired == nullptr) {
        _mm256_storeu_pd(in.error + i, amplitude);
        return true;
    }
    _mm256_storeu_pd(in.error + i,
                     _mm256_mul_pd(_mm256_sub_pd(_mm256_loadu_pd(in.desired + i), amplitude),
                                   _mm256_loadu_pd(in.weight + i)));
    return true;
}

// The sums of one register of points at xc over every node.
LaneSums SumsOf(const ErrorInputs& in, __m256d xc) {
    const __m256d limit = _mm256_set1_pd(kNodeCoincidence);
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    const __m256d zero = _mm256_setzero_pd();
    LaneSums s{zero, zero, zero, zero};
    for (std::int32_t j = 0; j <= in.r; ++j) {
        const __m256d value = _mm256_set1_pd(in.nodeValue[j]);
        const __m256d c = _mm256_sub_pd(xc, _mm256_set1_pd(in.nodeCos[j]));
        const __m256d near = _mm256_cmp_pd(_mm256_and_pd(c, magnitude), limit, _CMP_LT_OQ);
        s.hitValue = _mm256_or_pd(s.hitValue, _mm256_and_pd(_mm256_andnot_pd(s.hit, near), value));
        s.hit = _mm256_or_pd(s.hit, near);
        const __m256d q = _mm256_div_pd(_mm256_set1_pd(in.baryWeight[j]), c);
        s.denominator = _mm256_add_pd(s.denominator, q);
        s.numerator = _mm256_add_pd(s.numerator, _mm256_mul_pd(q, value));
    }
    return s;
}

}  // namespace

std::int32_t ErrorKernelAvx2(const ErrorInputs& in, std::int32_t begin, std::int32_t end) {
    const __m256d limit = _mm256_set1_pd(kNodeCoincidence);
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    const __m256d zero = _mm256_setzero_pd();
    std::int32_t i = begin;
    // Two registers of points at a time: their sums over the nodes overlap, and share each
    // node's values.
    for (; end - i >= 2 * kLanes; i += 2 * kLanes) {
        const __m256d xc0 = _mm256_loadu_pd(in.gridCos + i);
        const __m256d xc1 = _mm256_loadu_pd(in.gridCos + i + kLanes);
        LaneSums s0{zero, zero, zero, zero};
        LaneSums s1{zero, zero, zero, zero};
        for (std::int32_t j = 0; j <= in.r; ++j) {
            const __m256d value = _mm256_set1_pd(in.nodeValue[j]);
            const __m256d node = _mm256_set1_pd(in.nodeCos[j]);
            const __m256d weight = _mm256_set1_pd(in.baryWeight[j]);
            const __m256d c0 = _mm256_sub_pd(xc0, node);
            const __m256d c1 = _mm256_sub_pd(xc1, node);
            const __m256d near0 = _mm256_cmp_pd(_mm256_and_pd(c0, magnitude), limit, _CMP_LT_OQ);
            const __m256d near1 = _mm256_cmp_pd(_mm256_and_pd(c1, magnitude), limit, _CMP_LT_OQ);
            s0.hitValue =
                _mm256_or_pd(s0.hitValue, _mm256_and_pd(_mm256_andnot_pd(s0.hit, near0), value));
            s1.hitValue =
                _mm256_or_pd(s1.hitValue, _mm256_and_pd(_mm256_andnot_pd(s1.hit, near1), value));
            s0.hit = _mm256_or_pd(s0.hit, near0);
            s1.hit = _mm256_or_pd(s1.hit, near1);
            const __m256d q0 = _mm256_div_pd(weight, c0);
            const __m256d q1 = _mm256_div_pd(weight, c1);
            s0.denominator = _mm256_add_pd(s0.denominator, q0);
            s1.denominator = _mm256_add_pd(s1.denominator, q1);
            s0.numerator = _mm256_add_pd(s0.numerator, _mm256_mul_pd(q0, value));
            s1.numerator = _mm256_add_pd(s1.numerator, _mm256_mul_pd(q1, value));
        }
        if (!Finish(in, i, s0) || !Finish(in, i + kLanes, s1)) {
            return ErrorKernelScalar(in, i, end);  // it writes the points before the zero
        }
    }
    for (; end - i >= kLanes; i += kLanes) {
        if (!Finish(in, i, SumsOf(in, _mm256_loadu_pd(in.gridCos + i)))) {
            return ErrorKernelScalar(in, i, end);
        }
    }
    if (i == end) {
        return end;
    }
    // The last one to three points in one register, the last point repeated in the lanes beyond
    // them (the same bits) and only their own lanes written.
    const std::int32_t count = end - i;
    double x[kLanes];
    double desired[kLanes];
    double weight[kLanes];
    for (std::int32_t lane = 0; lane < kLanes; ++lane) {
        const std::int32_t p = i + (lane < count ? lane : count - 1);
        x[lane] = in.gridCos[p];
        desired[lane] = in.desired == nullptr ? 0.0 : in.desired[p];
        weight[lane] = in.desired == nullptr ? 0.0 : in.weight[p];
    }
    __m256d amplitude;
    if (!Amplitude(SumsOf(in, _mm256_loadu_pd(x)), amplitude)) {
        return ErrorKernelScalar(in, i, end);
    }
    if (in.desired != nullptr) {
        amplitude = _mm256_mul_pd(_mm256_sub_pd(_mm256_loadu_pd(desired), amplitude),
                                  _mm256_loadu_pd(weight));
    }
    double out[kLanes];
    _mm256_storeu_pd(out, amplitude);
    for (std::int32_t lane = 0; lane < count; ++lane) {
        in.error[i + lane] = out[lane];
    }
    return end;
}

}  // namespace zarni::design
