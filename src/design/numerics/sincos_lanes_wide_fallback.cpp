// The four-lane entry points where the processor has no registers wider than 128 bits
// (WebAssembly): the path check never selects them; they give the scalar functions' bits.
#include "design/numerics/sincos.h"
#include "design/numerics/sincos_lanes.h"

namespace zarni::design {

void SinCosInPlaceAvx2(double* values, std::size_t count, bool cosine, const double*) {
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = cosine ? cos(values[i]) : sin(values[i]);
    }
}

void SinCosOfMultiplesAvx2(double x, std::int32_t first, std::size_t count, double* out,
                           bool cosine, const double*) {
    for (std::size_t i = 0; i < count; ++i) {
        const double angle = (first + static_cast<std::int32_t>(i)) * x;
        out[i] = cosine ? cos(angle) : sin(angle);
    }
}

}  // namespace zarni::design
