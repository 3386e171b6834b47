// Band edges back in hertz: every whole number of hertz typed at the common rates reads back as
// typed, and any other fraction reads as a value within round-off of its product with the rate,
// one that the dialog's conversion maps back onto it where such a value exists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "analysis/typed_hertz.h"
#include "design/sample_rate_units.h"

namespace zarni::analysis {
namespace {

TEST(TypedHertz, WholeHertzAsTypedAtEveryRate) {
    for (const std::int32_t rate : {8000, 11025, 22050, 44100, 44101, 48000, 96000, 192000}) {
        SCOPED_TRACE(rate);
        for (std::int32_t hertz = 0; hertz <= rate / 2; ++hertz) {
            const double fraction = design::HertzToFraction(hertz, rate);
            ASSERT_EQ(TypedHertz(fraction, rate), hertz);
        }
        // Half an odd rate, the last edge the reports name.
        EXPECT_EQ(TypedHertz(0.5, rate), design::HalfRateHertz(rate));
    }
    // Typed decimals read back as typed too.
    EXPECT_EQ(TypedHertz(design::HertzToFraction(9608.8, 48000), 48000), 9608.8);
    EXPECT_EQ(TypedHertz(design::HertzToFraction(0.1, 44100), 44100), 0.1);
}

TEST(TypedHertz, AnyFractionStaysItsProduct) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> fraction(0.0, 0.5);
    for (int i = 0; i < 20000; ++i) {
        const double f = fraction(random);
        for (const double rate : {44100.0, 48000.0, 44101.0}) {
            const double hertz = TypedHertz(f, rate);
            const double product = design::FractionToHertz(f, rate);
            ASSERT_TRUE(design::HertzToFraction(hertz, rate) == f || hertz == product)
                << f << " at " << rate;
            ASSERT_LE(std::fabs(hertz - product),
                      2 * std::numeric_limits<double>::epsilon() * product)
                << f << " at " << rate;
        }
    }
}

}  // namespace
}  // namespace zarni::analysis
