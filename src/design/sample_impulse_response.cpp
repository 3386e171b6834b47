#include "design/sample_impulse_response.h"

#include "design/math_constants.h"
#include "design/sincos.h"

namespace zarni::design {

void SampleImpulseResponse(std::int32_t order, std::span<const double> tapSample, bool symmetric,
                           std::span<double> impulseResponse) {
    const double* a = tapSample.data();
    const double length = order;
    const double middle = (order - 1) / 2.0;
    const bool oddLength = order % 2 != 0;
    const std::int32_t half = order / 2;
    // Odd lengths sum up to M = (N - 1) / 2, even lengths up to N / 2 - 1.
    const std::int32_t lastTerm = oddLength ? (order - 1) / 2 : half - 1;
    // Tap N - 1 - n has the negated offset, so the negated angles: the same cosines and the negated
    // sines, exactly. Both sums share each sine or cosine.
    for (std::int32_t n = 0; n <= (order - 1) / 2; ++n) {
        const std::int32_t mirror = order - 1 - n;
        const double offset = n - middle;
        const double x = offset * kTwoPi / length;
        double v;
        double vMirror;
        if (symmetric) {
            v = a[0];
            vMirror = a[0];
        } else if (oddLength) {
            v = 0.0;
            vMirror = 0.0;
        } else {
            const double s = sin(kPi * offset);
            v = a[half] * s;
            vMirror = a[half] * -s;
        }
        for (std::int32_t k = 1; k <= lastTerm; ++k) {
            const double angle = k * x;
            const double term = symmetric ? cos(angle) : sin(angle);
            v = v + 2.0 * a[k] * term;
            vMirror = vMirror + 2.0 * a[k] * (symmetric ? term : -term);
        }
        impulseResponse[n] = v / length;
        impulseResponse[mirror] = vMirror / length;
    }
}

}  // namespace zarni::design
