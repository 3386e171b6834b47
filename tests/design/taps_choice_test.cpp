// Which of two exchanges' taps are kept, and which taps are no design at all.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "design/robust/taps_choice.h"

namespace zarni::design {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(TapsChoiceTest, BetterTaps) {
    struct Row {
        TapsMerit a;
        TapsMerit b;
        bool aKept;
    };
    const Row rows[] = {
        {{true, false, 39.7}, {false, false, 0}, true},       // taps over a failure
        {{false, false, 0}, {true, false, 39.7}, false},      //
        {{true, true, 2.0}, {true, false, 1.0}, true},        // level over not level
        {{true, false, 1.85e-6}, {true, false, 39.7}, true},  // then the smaller error
        {{true, false, 39.7}, {true, false, 1.85e-6}, false},
        {{true, false, 1.0}, {true, false, 1.0}, false},  // b on a tie
        {{true, false, 5.0}, {true, false, kNaN}, true},  // a number over one that is not
        {{true, false, kNaN}, {true, false, 5.0}, false},
        {{true, false, kNaN}, {true, false, kNaN}, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(BetterTaps(row.a, row.b), row.aKept) << row.a.error << " " << row.b.error;
    }
}

TEST(TapsChoiceTest, TapsUsable) {
    Certificate measured;
    measured.measured = true;
    measured.zeroFilterError = 2.0;
    const auto usable = [&](std::vector<double> taps, double largest) {
        measured.largestError = largest;
        return TapsUsable(taps, measured);
    };
    EXPECT_TRUE(usable({0.1, 0.5, 0.1}, 0.01));
    // A band through a forced zero is missed there by |W D|: still taps, not level.
    EXPECT_TRUE(usable({0.1, 0.5, 0.1}, 2.0));
    EXPECT_TRUE(usable({0.1, 0.5, 0.1}, kUsableErrorRatio * 2.0));
    EXPECT_FALSE(usable({0.1, 0.5, 0.1}, kUsableErrorRatio * 2.0 * 1.0001));
    EXPECT_FALSE(usable({0.0, 0.0, 0.0}, 2.0));
    EXPECT_FALSE(usable({0.1, kNaN, 0.1}, 0.01));
    EXPECT_FALSE(usable({0.1, 0.5, 0.1}, kNaN));
    // Zero taps are the design where every band asks for 0.
    measured.zeroFilterError = 0.0;
    EXPECT_TRUE(usable({0.0, 0.0, 0.0}, 0.0));
    // Unmeasured taps count unless they are all 0 or not numbers.
    measured.measured = false;
    EXPECT_TRUE(usable({0.1, 0.5, 0.1}, kNaN));
    EXPECT_FALSE(usable({0.0, 0.0}, kNaN));
}

}  // namespace
}  // namespace zarni::design
