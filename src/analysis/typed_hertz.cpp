#include "analysis/typed_hertz.h"

#include <cstdio>
#include <cstdlib>

#include "design/sample_rate_units.h"

namespace zarni::analysis {
namespace {

// Digits enough for any double to survive a round trip through decimal.
constexpr int kRoundTripDigits = 17;

}  // namespace

double TypedHertz(double fraction, double sampleRate) {
    const double product = design::FractionToHertz(fraction, sampleRate);
    char text[64];
    for (int digits = 1; digits < kRoundTripDigits; ++digits) {
        std::snprintf(text, sizeof(text), "%.*g", digits, product);
        const double shorter = std::strtod(text, nullptr);
        if (design::HertzToFraction(shorter, sampleRate) == fraction) {
            return shorter;
        }
    }
    return product;
}

}  // namespace zarni::analysis
