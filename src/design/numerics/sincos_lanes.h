// cos and sin of many arguments at once, on the widest lanes of the selected error path
// (numerics/error_path.h): each lane runs the steps path of cos and sin and hands what its test
// cannot decide, and every argument outside that path, to the scalar functions. Every value is
// the bits of cos or sin of its argument, on every path.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zarni::design {

// values[i] = cos(values[i]) (sin(values[i]) with SinInPlace) for i = 0 ... count - 1.
void CosInPlace(double* values, std::size_t count);
void SinInPlace(double* values, std::size_t count);

// out[i] = cos(k * x) (sin with SinOfMultiples), k = first + i, for i = 0 ... count - 1: the
// angle is the double product of k and x, as the scalar expression k * x forms it.
void CosOfMultiples(double x, std::int32_t first, std::size_t count, double* out);
void SinOfMultiples(double x, std::int32_t first, std::size_t count, double* out);

// Doubles per row of the four-lane kernels' table: the hi, lo and head of kSinSteps and a 0, a row
// in one load.
inline constexpr int kRowDoubles = 4;

// The four-lane kernels behind them, with the table of sin(j pi/1024) in rows of kRowDoubles. Only
// on a CPU and system with AVX2 (ErrorPathSupported(kAvx2)).
void SinCosInPlaceAvx2(double* values, std::size_t count, bool cosine, const double* table);
void SinCosOfMultiplesAvx2(double x, std::int32_t first, std::size_t count, double* out,
                           bool cosine, const double* table);

}  // namespace zarni::design
