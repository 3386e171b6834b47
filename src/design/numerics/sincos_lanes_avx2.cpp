// The steps path of cos and sin (sincos.cpp) on four lanes: each lane takes the scalar path's
// operations in its order, so a lane that its rounding test decides holds the scalar bits; the
// others, and arguments outside the path, go to the scalar functions. Compiled for AVX2 alone and
// only called after ErrorPathSupported(kAvx2).
#include <immintrin.h>

#include <cstdint>

#include "design/numerics/sincos.h"
#include "design/numerics/sincos_lanes.h"
#include "design/numerics/sincos_steps.h"

namespace zarni::design {

namespace {

using namespace sincos_steps;

constexpr int kLanes = 4;
constexpr int kAllLanes = (1 << kLanes) - 1;

struct TwoSum {
    __m256d hi;
    __m256d lo;
};

TwoSum Sum(__m256d a, __m256d b) {
    const __m256d s = _mm256_add_pd(a, b);
    const __m256d bb = _mm256_sub_pd(s, a);
    return {s, _mm256_add_pd(_mm256_sub_pd(a, _mm256_sub_pd(s, bb)), _mm256_sub_pd(b, bb))};
}

__m256d Mul(__m256d a, double b) {
    return _mm256_mul_pd(a, _mm256_set1_pd(b));
}

struct TableLanes {
    __m256d hi;
    __m256d lo;
    __m256d head;
};

// The entries rows[0 ... 3] of the table, each a row of kRowDoubles (hi, lo, head, 0), as lanes.
TableLanes Rows(const double* table, const std::int64_t* rows) {
    const __m256d r0 = _mm256_loadu_pd(table + rows[0] * kRowDoubles);
    const __m256d r1 = _mm256_loadu_pd(table + rows[1] * kRowDoubles);
    const __m256d r2 = _mm256_loadu_pd(table + rows[2] * kRowDoubles);
    const __m256d r3 = _mm256_loadu_pd(table + rows[3] * kRowDoubles);
    const __m256d even01 = _mm256_unpacklo_pd(r0, r1);
    const __m256d odd01 = _mm256_unpackhi_pd(r0, r1);
    const __m256d even23 = _mm256_unpacklo_pd(r2, r3);
    const __m256d odd23 = _mm256_unpackhi_pd(r2, r3);
    return {_mm256_permute2f128_pd(even01, even23, 0x20),
            _mm256_permute2f128_pd(odd01, odd23, 0x20),
            _mm256_permute2f128_pd(even01, even23, 0x31)};
}

// The lanes' results in `result`; the bits of the lanes decided, one per lane.
[[gnu::always_inline]] inline int StepLanes(__m256d x, bool cosine, const double* table,
                                            __m256d& result) {
    const __m256d signBit = _mm256_set1_pd(-0.0);
    const __m256d ax = _mm256_andnot_pd(signBit, x);
    const __m256d negative = cosine ? _mm256_setzero_pd() : _mm256_and_pd(x, signBit);
    const __m256d inPath = _mm256_and_pd(
        _mm256_cmp_pd(ax, _mm256_set1_pd(cosine ? kCosIsOne : kSinIsArgument), _CMP_GE_OQ),
        _mm256_cmp_pd(ax, _mm256_set1_pd(kStepsLimit), _CMP_LT_OQ));
    const __m256d roundShift = _mm256_set1_pd(kRoundShift);
    const __m256d shifted = _mm256_add_pd(Mul(ax, kInvStep), roundShift);
    const __m256d m = _mm256_sub_pd(shifted, roundShift);
    // Below kShortStepsLimit two parts of pi/1024, else three and a fourth for the low part; a
    // register wholly on one side forms only its own.
    const __m256d isNear = _mm256_cmp_pd(ax, _mm256_set1_pd(kShortStepsLimit), _CMP_LT_OQ);
    const int nearLanes = _mm256_movemask_pd(isNear);
    __m256d th;
    __m256d tl;
    __m256d error;
    if (nearLanes == kAllLanes) {
        const TwoSum near = Sum(_mm256_sub_pd(ax, Mul(m, kShortStep1)),
                                _mm256_xor_pd(Mul(m, kShortStep2), signBit));
        th = near.hi;
        tl = near.lo;
        error = Mul(m, kShortReductionPerStep);
    } else {
        const TwoSum s1 =
            Sum(_mm256_sub_pd(ax, Mul(m, kStep1)), _mm256_xor_pd(Mul(m, kStep2), signBit));
        const TwoSum s2 = Sum(s1.hi, _mm256_xor_pd(Mul(m, kStep3), signBit));
        th = s2.hi;
        tl = _mm256_sub_pd(_mm256_add_pd(s1.lo, s2.lo), Mul(m, kStep4));
        error = _mm256_set1_pd(kStepReductionError);
        if (nearLanes != 0) {
            const TwoSum near = Sum(_mm256_sub_pd(ax, Mul(m, kShortStep1)),
                                    _mm256_xor_pd(Mul(m, kShortStep2), signBit));
            th = _mm256_blendv_pd(th, near.hi, isNear);
            tl = _mm256_blendv_pd(tl, near.lo, isNear);
            error = _mm256_blendv_pd(error, Mul(m, kShortReductionPerStep), isNear);
        }
    }

    const __m256i steps = _mm256_castpd_si256(shifted);
    const __m256i one = _mm256_set1_epi64x(1);
    const __m256i quarter = _mm256_set1_epi64x(kStepsPerQuarter);
    const __m256i j = _mm256_and_si256(steps, _mm256_set1_epi64x(kStepsPerQuarter - 1));
    const __m256i q =
        _mm256_add_epi64(_mm256_srli_epi64(steps, kStepBits), _mm256_set1_epi64x(cosine ? 1 : 0));
    const __m256i odd = _mm256_and_si256(q, one);
    const __m256i oddMask = _mm256_cmpeq_epi64(odd, one);
    const __m256i ia = _mm256_blendv_epi8(j, _mm256_sub_epi64(quarter, j), oddMask);
    const __m256d signB = _mm256_castsi256_pd(_mm256_slli_epi64(odd, 63));
    const __m256d atZero = _mm256_castsi256_pd(_mm256_cmpeq_epi64(ia, _mm256_setzero_si256()));
    // ia and 512 - ia lie in 0 ... 512 whatever the lane held: the reads stay in the table.
    const __m256i ib = _mm256_sub_epi64(quarter, ia);
    std::int64_t rows[2 * kLanes];
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(rows), ia);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(rows + kLanes), ib);
    const TableLanes a = Rows(table, rows);
    const TableLanes b = Rows(table, rows + kLanes);
    const __m256d aHi = a.hi;
    const __m256d aLo = a.lo;
    const __m256d bHi = _mm256_xor_pd(b.hi, signB);
    const __m256d bLo = _mm256_xor_pd(b.lo, signB);
    const __m256d bHead = _mm256_xor_pd(b.head, signB);

    // series(th)
    const __m256d z = _mm256_mul_pd(th, th);
    const __m256d z2 = _mm256_mul_pd(z, z);
    const __m256d c = _mm256_add_pd(
        Mul(z, -0.5),
        _mm256_mul_pd(z2, _mm256_sub_pd(_mm256_set1_pd(1.0 / 24.0), Mul(z, 1.0 / 720.0))));
    const __m256d s =
        _mm256_mul_pd(th, _mm256_add_pd(Mul(z, -1.0 / 6.0),
                                        _mm256_mul_pd(z2, _mm256_sub_pd(_mm256_set1_pd(1.0 / 120.0),
                                                                        Mul(z, 1.0 / 5040.0)))));
    // tableSum
    const __m256d headShift = _mm256_set1_pd(kHeadShift);
    const __m256d tHead = _mm256_sub_pd(_mm256_add_pd(th, headShift), headShift);
    const __m256d tTail = _mm256_sub_pd(th, tHead);
    const __m256d headProduct = _mm256_mul_pd(bHead, tHead);
    const __m256d sumHi = _mm256_add_pd(aHi, headProduct);
    const __m256d sumLo = _mm256_sub_pd(headProduct, _mm256_sub_pd(sumHi, aHi));
    const __m256d cross =
        _mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(bHi, bHead), tHead), _mm256_mul_pd(bHi, tTail));
    const __m256d fromLo = _mm256_mul_pd(
        tl, _mm256_sub_pd(_mm256_mul_pd(bHi, _mm256_sub_pd(_mm256_set1_pd(1.0), Mul(z, 0.5))),
                          _mm256_mul_pd(aHi, th)));
    const __m256d tableLo = _mm256_add_pd(aLo, _mm256_mul_pd(bLo, th));
    const __m256d lo =
        _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(aHi, c), _mm256_mul_pd(bHi, s)),
                      _mm256_add_pd(_mm256_add_pd(sumLo, cross), _mm256_add_pd(tableLo, fromLo)));

    const __m256d bound = _mm256_add_pd(error, Mul(sumHi, kRelativeError + kRoundingSlack));
    const __m256d below = _mm256_add_pd(sumHi, _mm256_sub_pd(lo, bound));
    const __m256d above = _mm256_add_pd(sumHi, _mm256_add_pd(lo, bound));
    const __m256d decided =
        _mm256_andnot_pd(atZero, _mm256_and_pd(inPath, _mm256_cmp_pd(below, above, _CMP_EQ_OQ)));
    const __m256d halfTurn =
        _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_and_si256(_mm256_srli_epi64(q, 1), one), 63));
    result = _mm256_xor_pd(below, _mm256_xor_pd(halfTurn, negative));
    return _mm256_movemask_pd(decided);
}

double Scalar(double angle, bool cosine) {
    return cosine ? cos(angle) : sin(angle);
}

// Stores the lanes, the undecided ones from the scalar functions.
void Store(double* out, __m256d angles, __m256d result, int decided, bool cosine) {
    _mm256_storeu_pd(out, result);
    if (decided == kAllLanes) [[likely]] {
        return;
    }
    double lanes[kLanes];
    _mm256_storeu_pd(lanes, angles);
    for (int lane = 0; lane < kLanes; ++lane) {
        if ((decided & (1 << lane)) == 0) {
            out[lane] = Scalar(lanes[lane], cosine);
        }
    }
}

// One register of angles into out.
[[gnu::always_inline]] inline void StepOne(double* out, __m256d angles, bool cosine,
                                           const double* table) {
    __m256d result;
    const int decided = StepLanes(angles, cosine, table, result);
    Store(out, angles, result, decided, cosine);
}

// Two registers at a time: their chains of operations overlap.
[[gnu::always_inline]] inline void StepTwo(double* out, __m256d angles0, __m256d angles1,
                                           bool cosine, const double* table) {
    __m256d result0;
    __m256d result1;
    const int decided0 = StepLanes(angles0, cosine, table, result0);
    const int decided1 = StepLanes(angles1, cosine, table, result1);
    Store(out, angles0, result0, decided0, cosine);
    Store(out + kLanes, angles1, result1, decided1, cosine);
}

}  // namespace

void SinCosInPlaceAvx2(double* values, std::size_t count, bool cosine, const double* table) {
    std::size_t i = 0;
    for (; count - i >= 2 * kLanes; i += 2 * kLanes) {
        StepTwo(values + i, _mm256_loadu_pd(values + i), _mm256_loadu_pd(values + i + kLanes),
                cosine, table);
    }
    for (; count - i >= kLanes; i += kLanes) {
        StepOne(values + i, _mm256_loadu_pd(values + i), cosine, table);
    }
    for (; i < count; ++i) {
        values[i] = Scalar(values[i], cosine);
    }
}

void SinCosOfMultiplesAvx2(double x, std::int32_t first, std::size_t count, double* out,
                           bool cosine, const double* table) {
    const __m256d step = _mm256_set1_pd(x);
    // k of each lane as a double, exact: |k| stays below 2^31.
    __m256d k = _mm256_add_pd(_mm256_set1_pd(first), _mm256_set_pd(3.0, 2.0, 1.0, 0.0));
    const __m256d four = _mm256_set1_pd(kLanes);
    const __m256d eight = _mm256_set1_pd(2 * kLanes);
    std::size_t i = 0;
    for (; count - i >= 2 * kLanes; i += 2 * kLanes) {
        StepTwo(out + i, _mm256_mul_pd(k, step), _mm256_mul_pd(_mm256_add_pd(k, four), step),
                cosine, table);
        k = _mm256_add_pd(k, eight);
    }
    for (; count - i >= kLanes; i += kLanes) {
        StepOne(out + i, _mm256_mul_pd(k, step), cosine, table);
        k = _mm256_add_pd(k, four);
    }
    for (; i < count; ++i) {
        out[i] = Scalar((first + static_cast<std::int32_t>(i)) * x, cosine);
    }
}

}  // namespace zarni::design
