#include <set>
#include <string>

#include "design/sample_rate_units.h"
#include "dialog_fixture.h"

namespace zarni::dialog::testing_support {
namespace {

using Indexes = std::set<int>;

struct BandRow {
    std::int32_t filterType;
    std::int32_t bands;
    Indexes edgesEnabled;  // edge field indexes
    Indexes fxEnabled;     // bands from 0
    Indexes weightsEnabled;
};

// From the defaults (two bands; edge fields 1 and 2, Fx1, Fx2, w1 and w2 enabled), a new band
// count switches the fields of the bands in and out of use and pins the new last edge to the
// Nyquist frequency, leaving every other edge, text and setting as it was.
TEST_F(DialogTest, BandCountRule) {
    const BandRow rows[] = {
        {1, 1, {1}, {0}, {0}},
        {1, 2, {1, 2}, {0, 1}, {0, 1}},
        {1, 3, {1, 2, 3, 4}, {0, 1, 2}, {0, 1, 2}},
        {1, 4, {1, 2, 3, 4, 5, 6}, {0, 1, 2, 3}, {0, 1, 2, 3}},
        {1, 5, {1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},
        {2, 1, {1}, {0}, {}},
        {2, 2, {1, 2}, {0, 1}, {}},
        {3, 3, {1, 2, 3, 4}, {0, 1, 2}, {}},
        {3, 5, {1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2, 3, 4}, {}},
    };
    for (const BandRow& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << "type " << row.filterType << ", " << row.bands << " bands");
        Make();
        if (row.filterType != 1) {
            Enter(kFilterTypeField, std::to_string(row.filterType));
        }
        const design::DesignSettings before = Settings();
        std::string textsBefore[design::kEdgeCount];
        for (int i = 0; i < design::kEdgeCount; ++i) {
            textsBefore[i] = Text(kEdgeFields[i]);
        }
        Enter(kBandsField, std::to_string(row.bands));
        EXPECT_EQ(Settings().bandCount, row.bands);
        const int last = 2 * row.bands - 1;
        for (int i = 0; i < design::kEdgeCount; ++i) {
            EXPECT_EQ(Enabled(kEdgeFields[i]), row.edgesEnabled.count(i) == 1) << "edge " << i;
            EXPECT_EQ(Settings().edges[i], i == last ? 0.5 : before.edges[i]) << "edge " << i;
            EXPECT_EQ(Text(kEdgeFields[i]), i == last ? "22050" : textsBefore[i]) << "edge " << i;
        }
        for (int k = 0; k < design::kMaxBands; ++k) {
            EXPECT_EQ(Enabled(kDesiredFields[k]), row.fxEnabled.count(k) == 1) << "Fx" << k + 1;
            EXPECT_EQ(Enabled(kWeightFields[k]), row.weightsEnabled.count(k) == 1) << "w" << k + 1;
            EXPECT_EQ(Settings().desired[k], before.desired[k]);
            EXPECT_EQ(Settings().weights[k], before.weights[k]);
        }
        plugIn.reset();
    }
}

// Bands that go out of use keep their texts and settings and come back with them; the new last
// edge is pinned each time, at the current sample rate.
TEST_F(DialogTest, BandsComeBackAsTheyWere) {
    DialogHost::sampleRate = 48000;
    Make();
    Enter(kBandsField, "3");
    EXPECT_EQ(Settings().edges[3], 0.5);  // the old last edge, until edited
    EXPECT_EQ(Settings().edges[5], 0.5);
    EXPECT_EQ(Text(6018), "24000");
    Enter(6016, "12000");
    Enter(6017, "15000");
    EXPECT_EQ(Settings().edges[3], 0.25);
    Enter(kBandsField, "2");
    EXPECT_EQ(Settings().edges[3], 0.5);
    EXPECT_EQ(Text(6016), "24000");
    EXPECT_EQ(Settings().edges[4], 15000 / 48000.0);
    EXPECT_EQ(Text(6017), "15000");
    EXPECT_FALSE(Enabled(6017));
    Enter(kBandsField, "3");
    EXPECT_EQ(Text(6017), "15000");
    EXPECT_TRUE(Enabled(6017));
}

// Differentiators and Hilbert transformers take their weights from the desired values, which may
// then be any whole number; back to multiband the desired values are held to 1 again and the
// weights are those the fields show.
TEST_F(DialogTest, FilterTypeRule) {
    Make();
    Enter(kWeightFields[0], "2.5");
    Enter(kFilterTypeField, "3");
    for (int k = 0; k < design::kMaxBands; ++k) {
        EXPECT_FALSE(Enabled(kWeightFields[k])) << k;
    }
    EXPECT_EQ(Settings().weights[0], 2.5);  // desired 0: weight unchanged
    Enter(kDesiredFields[1], "4");
    EXPECT_EQ(Settings().desired[1], 4);
    EXPECT_EQ(Settings().weights[1], 0.25);
    Enter(kDesiredFields[0], "0");
    EXPECT_EQ(Settings().weights[0], 2.5);
    Enter(kDesiredFields[1], "9e12");
    EXPECT_EQ(Text(kDesiredFields[1]), "2147483647");
    Enter(kDesiredFields[1], "2.6");
    EXPECT_EQ(Text(kDesiredFields[1]), "3");
    EXPECT_EQ(Settings().weights[1], 1.0 / 3);

    Enter(kDesiredFields[1], "4");
    Enter(kFilterTypeField, "2");
    const double weights[] = {2.5, 0.25, 1, 1, 1};
    for (int k = 0; k < design::kMaxBands; ++k) {
        EXPECT_EQ(Settings().weights[k], weights[k]) << k;
    }

    Enter(kDesiredFields[1], "7");
    Enter(kFilterTypeField, "1");
    EXPECT_EQ(Settings().desired[1], 1);
    EXPECT_EQ(Text(kDesiredFields[1]), "1");
    const double fieldWeights[] = {2.5, 1, 1, 1, 1};
    for (int k = 0; k < design::kMaxBands; ++k) {
        EXPECT_EQ(Settings().weights[k], fieldWeights[k]) << k;
        EXPECT_EQ(Enabled(kWeightFields[k]), k < 2) << k;
    }
    Enter(kDesiredFields[1], "5");
    EXPECT_EQ(Text(kDesiredFields[1]), "1");
    // Multiband weights do not follow the desired values.
    Enter(kWeightFields[1], "3");
    Enter(kDesiredFields[1], "0");
    EXPECT_EQ(Settings().weights[1], 3);
    // Edges are not part of the rule.
    EXPECT_TRUE(Enabled(6014));
    EXPECT_FALSE(Enabled(6016));
}

// At 48000 Hz an edge typed in hertz is stored as a fraction of the rate.
TEST_F(DialogTest, EdgesAreStoredAsFractionsOfTheRate) {
    DialogHost::sampleRate = 48000;
    Make();
    Enter(6015, "12000");
    EXPECT_EQ(Settings().edges[2], 0.25);
    Enter(6014, "30000");
    EXPECT_EQ(Text(6014), "24000");
    EXPECT_EQ(Settings().edges[1], 0.5);
}

// The two Nyquist frequencies of a rate: the whole hertz of the dialog's texts and limits, and the
// exact half of the reports and a new plot; they part at odd rates. Hertz and fractions of the
// rate convert both ways, exactly where the quotient is a binary fraction.
TEST(SampleRateUnitsTest, NyquistFrequenciesAndFractions) {
    struct RateRow {
        std::int32_t rate;  // Hz
        std::int32_t wholeHertz;
        const char* text;
        double half;  // Hz
    };
    const RateRow rows[] = {{44100, 22050, "22050", 22050.0},
                            {44101, 22050, "22050", 22050.5},
                            {11025, 5512, "5512", 5512.5},
                            {1, 0, "0", 0.5}};
    for (const RateRow& row : rows) {
        SCOPED_TRACE(row.rate);
        EXPECT_EQ(design::NyquistHertz(row.rate), row.wholeHertz);
        EXPECT_EQ(design::NyquistText(row.rate), row.text);
        EXPECT_EQ(design::HalfRateHertz(row.rate), row.half);
        EXPECT_EQ(design::FractionToHertz(design::kNyquistFraction, row.rate), row.half);
        EXPECT_EQ(design::HertzToFraction(row.half, row.rate), design::kNyquistFraction);
    }
    EXPECT_EQ(design::HertzToFraction(12000, 48000), 0.25);
    EXPECT_EQ(design::FractionToHertz(0.125, 44101), 5512.625);
}

}  // namespace
}  // namespace zarni::dialog::testing_support
