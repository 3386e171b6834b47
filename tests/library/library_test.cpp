// The design library's API: refusals by field, the plug-in's bits, the robust path beyond the
// plug-in's record, the signs of the antisymmetric types, the iteration limit, designs on several
// threads, the length estimate and search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "analysis/direct_sum.h"
#include "analysis/length_estimate.h"
#include "design/design_failure.h"
#include "design/dialog_exchange/run_exchange.h"
#include "design/silent_reporter.h"
#include "design/threads/design_threads.h"
#include "zarni/zarni.h"

namespace zarni {
namespace {

using analysis::testing::DirectAmplitude;

// Pass band of 1 from 0 to pass, stop band of 0 from stop to 0.5, both of weight 1. The rate keeps
// its default, so edges are fractions of it. The order of pass and stop is not checked here: a
// caller may give placeholders and replace the bands, as LowPass(63, 0, 0) below does.
FilterDesign LowPass(std::int32_t taps, double pass, double stop) {
    FilterDesign d;
    d.taps = taps;
    d.bands = {{0, pass, 1, 1}, {stop, 0.5, 0, 1}};
    return d;
}

// The size test comes first because memcmp reads a.size() doubles from both. Comparing bytes is
// stricter than ==: 0.0 and -0.0 differ, while two NaNs of the same pattern agree. Two empty
// vectors count as equal.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// A band value at f (in the unit of the rate), computed here by its definition.
double ValueAt(const BandValue& v, const Band& band, double f) {
    switch (v.kind()) {
        case BandValue::Kind::kConstant:
            return v.constant();
        case BandValue::Kind::kSlope:
            // The line runs from atLower at the band's lower edge to atUpper at its upper one.
            // Slope(0, 0.45) on a band from 0 to 0.45 gives 0.2 at f = 0.2.
            return v.atLower() +
                   (v.atUpper() - v.atLower()) * (f - band.lower) / (band.upper - band.lower);
        case BandValue::Kind::kPoints: {
            const std::vector<double>& x = v.frequencies();
            const std::vector<double>& y = v.values();
            // Starts from the end values, which hold outside the first and last point; the loop
            // replaces them for an f in between. A single point skips the loop and so gives a
            // constant: Points({0.3}, {2}) is 2 at any f.
            double value = f <= x.front() ? y.front() : y.back();
            for (std::size_t k = 1; k < x.size(); ++k) {
                if (f > x[k - 1] && f < x[k]) {
                    value = y[k - 1] + (y[k] - y[k - 1]) * (f - x[k - 1]) / (x[k] - x[k - 1]);
                } else if (f == x[k]) {
                    // A hit on a point takes its value as written, free of the interpolation's
                    // rounding. The first point needs no such case, since f <= x.front() has
                    // already chosen it.
                    value = y[k];
                }
            }
            // Decibels are interpolated as decibels and turned into a factor last. Between 0 dB at
            // 0 and -2 dB at 4000, f = 2000 gives -1 dB, a factor of 0.891; interpolating the
            // factors themselves would give 0.897.
            return v.scale() == BandValue::Scale::kDecibels ? std::pow(10.0, value / 20) : value;
        }
        case BandValue::Kind::kFunction:
            break;
    }
    // The kFunction case breaks out of the switch to this call, so the function ends in a return
    // whichever kind it is given.
    return v.function()(f);
}

// The largest weighted error of taps in the engine's sign, by direct sums on a grid of its own.
double DirectWeightedError(const std::vector<double>& taps, const FilterDesign& d) {
    // kBandpass taps are summed as symmetric, those of the other types as antisymmetric.
    const bool symmetric = d.type == FilterType::kBandpass;
    double largest = 0;
    for (const Band& band : d.bands) {
        // Antisymmetric types are measured from 0.001 of the rate upwards. That keeps f off 0,
        // where given / f below would divide by 0.
        const double lower = std::max(band.lower / d.sampleRate, symmetric ? 0.0 : 1e-3);
        const double upper = band.upper / d.sampleRate;
        // 2001 points, both edges among them, since i / 2000 runs from 0 to 1. A peak between two
        // points is read slightly low, so callers compare with a margin.
        for (int i = 0; i <= 2000; ++i) {
            const double f = lower + (upper - lower) * i / 2000;
            const bool constant = band.desired.kind() == BandValue::Kind::kConstant;
            // A positive constant on a differentiator is a slope per fraction of the rate, not a
            // level: desired 2 at f = 0.2 asks for 0.4. A desired curve is taken as the value
            // itself, and a constant 0 stays a plain 0.
            const bool slope =
                d.type == FilterType::kDifferentiator && constant && band.desired.constant() > 0;
            // Curves are written in the unit of the sample rate, so f goes back to that unit
            // before ValueAt sees it.
            const double hz = f * d.sampleRate;
            const double wanted =
                slope ? band.desired.constant() * f : ValueAt(band.desired, band, hz);
            const double given = ValueAt(band.weight, band, hz);
            // With such a slope a constant weight counts relative error. For weight 1, an error of
            // 0.01 counts as 0.1 at f = 0.1 but as 0.025 at f = 0.4. A weight given as a curve is
            // applied as it stands.
            const bool perFrequency = slope && band.weight.kind() == BandValue::Kind::kConstant;
            const double weight = perFrequency ? given / f : given;
            const double a = static_cast<double>(DirectAmplitude(taps, symmetric, f));
            largest = std::max(largest, std::fabs(weight * (wanted - a)));
        }
    }
    return largest;
}

// The design is expected to throw, and field is what the DesignError has to name; name labels the
// row in failure messages.
struct Refusal {
    const char* name;
    FilterDesign design;
    const char* field;
};

TEST(Library, RefusesEachInvalidFieldByName) {
    const FilterDesign good = LowPass(31, 0.2, 0.3);
    // Changes a copy, so good stays valid and a row's refusal comes from that row's own change.
    // The auto parameter takes each row's lambda, whose type is its own.
    auto with = [&](auto change) {
        FilterDesign d = good;
        change(d);
        return d;
    };
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const Refusal refusals[] = {
        {"no taps", with([](FilterDesign& d) { d.taps = 0; }), "taps"},
        {"one-tap Hilbert", with([](FilterDesign& d) {
             // The centre tap of an antisymmetric filter of odd length is 0, so a single tap would
             // leave nothing to design.
             d.taps = 1;
             d.type = FilterType::kHilbert;
         }),
         "taps"},
        {"too many taps", with([](FilterDesign& d) { d.taps = (1 << 20) + 1; }), "taps"},
        {"no band", with([](FilterDesign& d) { d.bands.clear(); }), "bands"},
        {"edge above half the rate", with([](FilterDesign& d) { d.bands[1].upper = 0.6; }),
         "bands"},
        {"negative edge", with([](FilterDesign& d) { d.bands[0].lower = -0.1; }), "bands"},
        {"reversed band", with([](FilterDesign& d) { d.bands[0].upper = 0.0; }), "bands"},
        {"touching bands", with([](FilterDesign& d) { d.bands[1].lower = 0.2; }), "bands"},
        {"edge not a number", with([](FilterDesign& d) { d.bands[0].upper = nan; }), "bands"},
        {"desired not finite", with([](FilterDesign& d) { d.bands[0].desired = INFINITY; }),
         "desired"},
        {"zero weight", with([](FilterDesign& d) { d.bands[1].weight = 0; }), "weight"},
        {"weight not a number", with([](FilterDesign& d) { d.bands[1].weight = nan; }), "weight"},
        {"zero rate", with([](FilterDesign& d) { d.sampleRate = 0; }), "sampleRate"},
        {"density 1", with([](FilterDesign& d) { d.gridDensity = 1; }), "gridDensity"},
        {"no iteration", with([](FilterDesign& d) { d.maxIterations = 0; }), "maxIterations"},
        {"specified beyond 50", with([](FilterDesign& d) {
             // 51 is the first count past this method's limit of 50.
             d.method = Method::kSpecified;
             d.maxIterations = 51;
         }),
         "maxIterations"},
        {"unknown type", with([](FilterDesign& d) { d.type = static_cast<FilterType>(7); }),
         "type"},
        {"negative threads", with([](FilterDesign& d) { d.threads = -1; }), "threads"},
        {"threads beyond 16", with([](FilterDesign& d) { d.threads = 17; }), "threads"},
        {"weighted products beyond a double, robust", with([](FilterDesign& d) {
             // Desired and weight are finite by themselves, but their product is 1e320 and the
             // largest double is about 1.8e308. The refusal names weight, although desired has an
             // equal share in it.
             d.taps = 5;
             d.method = Method::kRobust;
             d.bands = {{0, 0.1, 0, 1}, {0.15, 0.5, 1e160, 1e160}};
         }),
         "weight"},
        {"weighted products beyond a double, auto", with([](FilterDesign& d) {
             // No method is set, so auto has to refuse as well; the product here would be 1e400.
             d.taps = 11;
             d.bands = {{0, 0.1, 0, 1}, {0.15, 0.5, 1e200, 1e200}};
         }),
         "weight"},
        {"bands met far below round-off", with([](FilterDesign& d) {
             // The gap of 2000 Hz is 0.045 of the rate, so wide for 2047 taps that Kaiser's length
             // rule puts the ripple some 1340 dB down. A double resolves about 313 dB, so an
             // exchange could not tell its errors from rounding.
             d.taps = 2047;
             d.sampleRate = 44100;
             d.bands = {{0, 4000, 1, 1}, {6000, 22050, 0, 1}};
         }),
         "taps"},
        {"bands met far below round-off, robust", with([](FilterDesign& d) {
             d.taps = 2047;
             d.sampleRate = 44100;
             d.method = Method::kRobust;
             d.bands = {{0, 4000, 1, 1}, {6000, 22050, 0, 1}};
         }),
         "taps"},
        {"specified with 7 bands", with([](FilterDesign& d) {
             // The bands are valid in themselves; what the named method refuses is their number.
             // Under auto, seven bands go to the robust exchange, as a test below shows.
             d.method = Method::kSpecified;
             d.bands = {{0, .05, 0, 1},  {.07, .1, 1, 1}, {.12, .15, 0, 1}, {.17, .2, 1, 1},
                        {.22, .3, 0, 1}, {.32, .4, 1, 1}, {.42, .5, 0, 1}};
         }),
         "method"},
    };
    for (const Refusal& r : refusals) {
        try {
            Design(r.design);
            // Reached when Design returns instead of throwing. ADD_FAILURE records the row and
            // lets the loop go on to the next one.
            ADD_FAILURE() << r.name << ": not refused";
        } catch (const DesignError& error) {
            EXPECT_EQ(error.field(), r.field) << r.name << ": " << error.what();
            // rfind with a start of 0 can match at position 0 alone, so this checks that the text
            // begins with the field, for example with "taps: ".
            EXPECT_EQ(std::string(error.what()).rfind(std::string(r.field) + ": ", 0), 0u)
                << r.name;
        }
    }
}

// Hz divided by the rate as the dialog divides them, 50 iterations: the plug-in's exchange itself.
TEST(Library, SpecifiedDesignsAreThePlugInExchangesBits) {
    // Pairs a design with the number the engine's record uses for its type: 1 for the band-pass
    // rows, 3 for the Hilbert one.
    struct Case {
        FilterDesign design;
        std::int32_t filterType;
    };
    FilterDesign defaults;
    defaults.taps = 75;
    defaults.sampleRate = 44100;
    defaults.bands = {{0, 5000, 0, 1}, {9000, 22050, 1, 1}};
    FilterDesign hilbert;
    hilbert.taps = 63;
    hilbert.type = FilterType::kHilbert;
    hilbert.bands = {{0, 0.02, 0, 1}, {0.05, 0.45, 1, 1}, {0.48, 0.5, 0, 1}};
    FilterDesign evenLowPass = LowPass(40, 0.2, 0.25);
    // Unequal weights, so one that is lost or swapped on its way to the engine would change the
    // taps.
    evenLowPass.bands[1].weight = 2.5;
    // Not level after all 50 iterations: "Results may be bad.", its taps all the same.
    FilterDesign notLevel;
    notLevel.taps = 63;
    notLevel.sampleRate = 22050;
    notLevel.bands = {{0, 1740, 0, 1}, {2000, 5000, 1, 1}, {5260, 11025, 0, 1}};
    for (const Case& c :
         {Case{defaults, 1}, Case{hilbert, 3}, Case{evenLowPass, 1}, Case{notLevel, 1}}) {
        FilterDesign d = c.design;
        d.method = Method::kSpecified;
        const DesignResult result = Design(d);
        EXPECT_EQ(result.path, Method::kSpecified);

        // The engine's record is filled by hand from the same fields, so the library's own
        // translation is put to the test and not reused as its own reference.
        design::DesignSettings run;
        run.order = d.taps;
        run.filterType = c.filterType;
        run.bandCount = static_cast<std::int32_t>(d.bands.size());
        run.gridDensity = d.gridDensity;
        for (std::size_t b = 0; b < d.bands.size(); ++b) {
            // Edges lie in pairs, band b at 2b and 2b + 1, each divided by the rate: 5000 at 44100
            // becomes 0.11338. The arithmetic matters to the last bit, since an edge rounded
            // another way could move the taps' bits too.
            run.edges[2 * b] = d.bands[b].lower / d.sampleRate;
            run.edges[2 * b + 1] = d.bands[b].upper / d.sampleRate;
            // constant() fits because the four designs here have constant values throughout; a row
            // with a curve could not be written into this record.
            run.desired[b] = d.bands[b].desired.constant();
            run.weights[b] = d.bands[b].weight.constant();
        }
        std::vector<double> taps(static_cast<std::size_t>(d.taps));
        design::SilentReporter reporter;
        const design::ExchangeResult engine = design::RunExchange(taps, run, reporter);
        EXPECT_TRUE(SameBits(result.taps, taps)) << d.taps;
        EXPECT_EQ(result.deviation, engine.deviation);
        EXPECT_EQ(result.iterations, engine.iterations);
        EXPECT_EQ(result.text, engine.text);
        // A design that is not level must have stopped at the limit, with all kMaxIterations
        // spent. It skips the auto check below, since auto may hand such a design to the robust
        // exchange and return other taps.
        if (result.outcome != Outcome::kLevel) {
            EXPECT_EQ(result.outcome, Outcome::kIterationLimit) << d.taps;
            EXPECT_EQ(result.iterations, design::kMaxIterations);
            continue;
        }
        d.method = Method::kAuto;
        EXPECT_TRUE(SameBits(Design(d).taps, taps)) << "auto keeps the level specified design";
    }
}

// Designs the plug-in's record cannot hold go to the robust path, which must still be optimal.
TEST(Library, AutoDesignsBeyondThePlugInsRecordRobustly) {
    FilterDesign seven;
    seven.taps = 101;
    seven.bands = {{0, .05, 0, 1},  {.07, .1, 1, 1}, {.12, .15, 0, 1}, {.17, .2, 1, 2},
                   {.22, .3, 0, 1}, {.32, .4, 1, 1}, {.42, .5, 0, 3}};
    FilterDesign hilbert;
    hilbert.taps = 31;
    hilbert.type = FilterType::kHilbert;
    hilbert.bands = {{0.1, 0.4, 1, 1}};
    FilterDesign differentiator;
    differentiator.taps = 32;
    differentiator.type = FilterType::kDifferentiator;
    // The 2 is a slope, since the type is a differentiator. A slope other than 1 also shows
    // whether the robust path scales its ideal.
    differentiator.bands = {{0, 0.4, 2, 1}};
    FilterDesign firstEdgeAbove0 = LowPass(61, 0.2, 0.26);
    firstEdgeAbove0.bands[0].lower = 0.02;
    for (const FilterDesign& d : {seven, hilbert, differentiator, firstEdgeAbove0}) {
        const DesignResult result = Design(d);
        // An ASSERT, because the comparisons with |delta| below mean nothing for taps that are not
        // level.
        ASSERT_EQ(result.outcome, Outcome::kLevel) << d.taps << ": " << result.text;
        EXPECT_EQ(result.path, Method::kRobust) << d.taps;
        // One band passes the plug-in's edge check, so the specified exchange tries it first.
        EXPECT_EQ(result.fellBack, d.bands.size() == 1 && d.type == FilterType::kHilbert);
        ASSERT_EQ(result.taps.size(), static_cast<std::size_t>(d.taps));
        ASSERT_EQ(result.bands.size(), d.bands.size());
        std::vector<double> engineSign = result.taps;
        // Design returns differentiator taps with the opposite sign to the engine's, and
        // DirectWeightedError expects the engine's. Hilbert taps at the default sign already have
        // it.
        if (d.type == FilterType::kDifferentiator) {
            for (double& t : engineSign) {
                t = -t;
            }
        }
        // Equiripple: the direct weighted error stays at |delta|, which the report also finds.
        const double direct = DirectWeightedError(engineSign, d);
        // Bounded from both sides: the first check fails if the reported |delta| is smaller than
        // the error the taps have, the second if it is larger. The 2 % leaves room for the two
        // grids missing different parts of a peak.
        EXPECT_LE(direct, result.deviation * 1.02) << d.taps;
        EXPECT_GE(direct, result.deviation * 0.98) << d.taps;
        EXPECT_NEAR(result.largestWeightedError, direct, 0.02 * result.deviation) << d.taps;
    }
}

// Where the specified exchange fails and leaves no taps, the robust ones come back under their
// own outcome, not the failure of an exchange the caller never asked for by name.
TEST(Library, AutoGivesRobustTapsOverAFailureWithout) {
    FilterDesign hilbert;
    hilbert.taps = 72;
    hilbert.type = FilterType::kHilbert;
    hilbert.bands = {{0.06291042634469396, 0.3451773382390915, 1, 4.515112642384643}};
    FilterDesign specified = hilbert;
    specified.method = Method::kSpecified;
    const DesignResult failed = Design(specified);
    // The test's premise: under its own name the specified exchange fails on this design and
    // leaves no taps. Should it ever succeed here, the checks on auto below would no longer reach
    // the case they are for.
    ASSERT_EQ(failed.outcome, Outcome::kFailed);
    EXPECT_TRUE(failed.taps.empty());

    const DesignResult result = Design(hilbert);
    EXPECT_NE(result.outcome, Outcome::kFailed) << result.text;
    EXPECT_EQ(result.path, Method::kRobust);
    EXPECT_TRUE(result.fellBack);
    ASSERT_EQ(result.taps.size(), 72u);
    // Having 72 taps is not enough; the small error shows that they form a design. The figure
    // includes the band's weight of about 4.5, so the response itself is that much closer still.
    EXPECT_LT(result.largestWeightedError, 1e-6);
}

// Designs the specified exchange will not level (|delta| falls again and again) go to the robust
// exchange before the specified one has spent its 50 iterations: the taps, outcome and
// iterations of the robust exchange alone.
TEST(Library, AutoHandsOverWhenTheSpecifiedExchangeWillNotLevel) {
    FilterDesign hilbert;
    hilbert.taps = 255;
    hilbert.type = FilterType::kHilbert;
    hilbert.bands = {{0, 0.02, 0, 1}, {0.05, 0.45, 1, 1}, {0.48, 0.5, 0, 1}};
    // The two zeros are placeholders; all the bands are replaced two lines further down.
    FilterDesign bandPass = LowPass(63, 0, 0);
    bandPass.sampleRate = 22050;
    bandPass.bands = {{0, 1740, 0, 1}, {2000, 5000, 1, 1}, {5260, 11025, 0, 1}};
    for (const FilterDesign& d : {hilbert, bandPass}) {
        FilterDesign specified = d;
        specified.method = Method::kSpecified;
        // After its 50 iterations: not level, or taps that are no design at all.
        const Outcome alone50 = Design(specified).outcome;
        // Premise for auto's handover: left to itself, the specified exchange does not level this
        // design. Either way of ending is accepted, as both are reasons to fall back.
        ASSERT_TRUE(alone50 == Outcome::kIterationLimit || alone50 == Outcome::kFailed) << d.taps;
        FilterDesign robust = d;
        robust.method = Method::kRobust;
        // The reference for auto. Equal iterations show that those spent by the specified exchange
        // are not counted in, and equal bits that its attempt leaves no trace in the robust run.
        const DesignResult alone = Design(robust);
        ASSERT_EQ(alone.outcome, Outcome::kLevel) << d.taps;
        const DesignResult result = Design(d);
        EXPECT_EQ(result.path, Method::kRobust) << d.taps;
        EXPECT_TRUE(result.fellBack);
        EXPECT_EQ(result.outcome, Outcome::kLevel);
        EXPECT_EQ(result.iterations, alone.iterations);
        EXPECT_TRUE(SameBits(result.taps, alone.taps)) << d.taps;
    }
}

// max |W (D - A)| of taps in the engine's sign on 64 points per design grid step of every band as
// the user gave it (its forced zeros included), summed directly in long double.
double ContinuumError(const std::vector<double>& taps, const FilterDesign& d) {
    const bool symmetric = d.type == FilterType::kBandpass;
    // The number of free coefficients: 16 for 31 symmetric taps, 15 for 30 symmetric or 31
    // antisymmetric ones, whose centre tap is fixed at 0.
    const std::int32_t r = d.taps / 2 + (symmetric && d.taps % 2 != 0 ? 1 : 0);
    // The design grid's step is 0.5 / (r * density). With r = 15 and a density of 16 that is
    // 0.00208, and a 64th of it 0.0000326.
    const double step = 0.5 / (r * d.gridDensity) / 64;
    double largest = 0;
    for (const Band& band : d.bands) {
        const double lower = band.lower / d.sampleRate;
        const double upper = band.upper / d.sampleRate;
        // The head has no condition: the last point is clamped to upper, and the loop ends once
        // that point is measured. Both edges therefore count even on a band narrower than the
        // step, which the 1 Hz band below relies on.
        for (double f = lower;; f += step) {
            const double at = std::min(f, upper);
            const double a = static_cast<double>(DirectAmplitude(taps, symmetric, at));
            const double hz = at * d.sampleRate;
            // The desired value is taken as it stands, without the slope rule of
            // DirectWeightedError, so this measure does not suit a differentiator whose desired
            // value is a constant.
            largest = std::max(largest, std::fabs(ValueAt(band.weight, band, hz) *
                                                  (ValueAt(band.desired, band, hz) - a)));
            if (at == upper) {
                break;
            }
        }
    }
    return largest;
}

// Level means level where the user looks: at a forced zero of the type and length, between grid
// points, on a band narrower than the grid's step.
TEST(Library, LevelTapsAreLevelOnTheUsersBands) {
    // outcome and path are what Design has to report under auto. The taps are then measured by
    // ContinuumError, so the reported outcome is checked against the response and not just against
    // this table.
    struct Row {
        const char* name;
        FilterDesign design;
        Outcome outcome;
        Method path;
    };
    FilterDesign highPass = LowPass(30, 0.2, 0.3);
    highPass.bands[0].desired = 0;
    highPass.bands[1].desired = 1;
    FilterDesign narrowPass = LowPass(64, 0.025, 0.15);
    narrowPass.bands[1].weight = 10;
    FilterDesign hilbert;
    hilbert.taps = 75;
    hilbert.type = FilterType::kHilbert;
    hilbert.sampleRate = 44100;
    hilbert.bands = {{0, 1, 0, 1}, {5000, 9723, 1, 1}, {10000, 22050, 0, 1}};
    const Row rows[] = {
        // Zero at 0.5 whatever the taps, where 1 is asked: the robust taps miss it by 1.
        {"even high-pass", highPass, Outcome::kBroken, Method::kRobust},
        // The specified taps peak 12 % above their |delta| between grid points.
        {"narrow pass band", narrowPass, Outcome::kLevel, Method::kRobust},
        // The first-edge raise leaves band 1 no point of its own grid.
        {"Hilbert with a band of 1 Hz", hilbert, Outcome::kLevel, Method::kRobust},
    };
    for (const Row& row : rows) {
        // Adds the row's name to the failures reported in this pass of the loop.
        SCOPED_TRACE(row.name);
        const DesignResult result = Design(row.design);
        EXPECT_EQ(result.outcome, row.outcome) << result.text;
        EXPECT_EQ(result.path, row.path);
        ASSERT_EQ(result.taps.size(), static_cast<std::size_t>(row.design.taps));
        const double measured = ContinuumError(result.taps, row.design);
        // One bound separates the two outcomes: an error up to 5 % above |delta| goes with kLevel
        // and its text, a larger one with the broken result.
        if (result.outcome == Outcome::kLevel) {
            EXPECT_EQ(result.text, "OK..");
            EXPECT_LE(measured, 1.05 * result.deviation);
        } else {
            EXPECT_EQ(result.text, "Results may be bad.");
            EXPECT_GT(measured, 1.05 * result.deviation);
        }
        // The report measures each band inside its own edges.
        ASSERT_EQ(result.bands.size(), row.design.bands.size());
        // The reported edges may lie further in than the given ones, since a grid can start above
        // a band's lower edge, but not outside them.
        for (std::size_t b = 0; b < result.bands.size(); ++b) {
            EXPECT_GE(result.bands[b].lower, row.design.bands[b].lower);
            EXPECT_LE(result.bands[b].upper, row.design.bands[b].upper);
        }
    }
    // The specified exchange alone keeps its taps, but not its claim.
    FilterDesign specified = narrowPass;
    specified.method = Method::kSpecified;
    const DesignResult claimed = Design(specified);
    EXPECT_EQ(claimed.outcome, Outcome::kBroken);
    // The factor of 1.1 lies between the 5 % a level design is allowed and the 12 % noted for
    // these taps above.
    EXPECT_GT(ContinuumError(claimed.taps, specified), 1.1 * claimed.deviation);
}

// Where neither exchange levels, auto keeps the taps of smaller error on the user's bands: the
// specified exchange's, cut off after two iterations, are measured before they are weighed
// against robust taps that are not level either.
TEST(Library, AutoWeighsTapsThatAreNotLevelByTheirError) {
    FilterDesign highPass = LowPass(30, 0.2, 0.3);
    highPass.bands[0].desired = 0;
    highPass.bands[1].desired = 1;
    // Two iterations cut the specified exchange short. The robust one cannot be level either: 30
    // symmetric taps give 0 at 0.5, where this design asks for 1.
    highPass.maxIterations = 2;
    FilterDesign specified = highPass;
    specified.method = Method::kSpecified;
    FilterDesign robust = highPass;
    robust.method = Method::kRobust;
    const DesignResult specifiedAlone = Design(specified);
    const DesignResult robustAlone = Design(robust);
    // These premises leave auto nothing but the error to choose by: one result is cut off, the
    // other not level, and the robust one has not failed.
    ASSERT_EQ(specifiedAlone.outcome, Outcome::kIterationLimit);
    ASSERT_NE(robustAlone.outcome, Outcome::kLevel);
    ASSERT_NE(robustAlone.outcome, Outcome::kFailed);
    const double specifiedError = ContinuumError(specifiedAlone.taps, highPass);
    const double robustError = ContinuumError(robustAlone.taps, highPass);
    // Holds when exactly one of the comparisons is true, so there is a strict winner. Equal
    // errors, or a NaN, make both false and end the test here.
    ASSERT_NE(specifiedError < robustError, robustError < specifiedError);
    const DesignResult result = Design(highPass);
    // The winner is worked out from the errors measured here, so the test does not depend on which
    // exchange it happens to be. Path, outcome and taps must then all come from that same result.
    const DesignResult& smaller = specifiedError < robustError ? specifiedAlone : robustAlone;
    EXPECT_EQ(result.path, smaller.path);
    EXPECT_EQ(result.outcome, smaller.outcome);
    EXPECT_TRUE(SameBits(result.taps, smaller.taps));
}

// Response H(f) exp(j 2 pi f M) of the taps, imaginary part: +A for j A, -A for -j A.
double ImaginaryResponse(const std::vector<double>& taps, double f) {
    return -static_cast<double>(DirectAmplitude(taps, false, f));
}

// The report gives an edge the grid covers as it was given, though its fraction of the rate
// times the rate is not it (13440 / 48000 x 48000 is 13440.000000000002), and a moved edge where
// it moved: a Hilbert transformer's band from 0 starts one grid spacing above it.
TEST(Library, ReportGivesEdgesAsGiven) {
    // Guards the choice of numbers. If the arithmetic did return 13440, the checks below could not
    // tell an edge that was kept from one computed back from its fraction.
    ASSERT_NE(13440.0 / 48000 * 48000, 13440.0);
    for (const Method method : {Method::kSpecified, Method::kRobust}) {
        FilterDesign d;
        d.taps = 45;
        d.sampleRate = 48000;
        d.method = method;
        d.bands = {{0, 9600, 1, 1}, {13440, 24000, 0, 1}};
        const DesignResult r = Design(d);
        ASSERT_EQ(r.bands.size(), 2u) << r.text;
        // Compared exactly on purpose: a tolerance would hide the last-bit difference this test
        // looks for.
        EXPECT_EQ(r.bands[0].lower, 0.0);
        EXPECT_EQ(r.bands[0].upper, 9600.0);
        EXPECT_EQ(r.bands[1].lower, 13440.0);
        EXPECT_EQ(r.bands[1].upper, 24000.0);
    }
    FilterDesign hilbert;
    hilbert.taps = 31;
    hilbert.type = FilterType::kHilbert;
    hilbert.sampleRate = 48000;
    hilbert.bands = {{0, 13440, 1, 1}};
    const DesignResult h = Design(hilbert);
    ASSERT_EQ(h.bands.size(), 1u) << h.text;
    EXPECT_GT(h.bands[0].lower, 0.0);
    EXPECT_EQ(h.bands[0].upper, 13440.0);
}

TEST(Library, AntisymmetricTypesHaveTheirIdealsSigns) {
    FilterDesign hilbert;
    hilbert.taps = 31;
    hilbert.type = FilterType::kHilbert;
    hilbert.bands = {{0.05, 0.45, 1, 1}};
    const DesignResult ideal = Design(hilbert);
    // 0.25 is the middle of the band. A value of -1 there stands for a response of -j at a
    // positive frequency, the ideal transformer's sign.
    EXPECT_NEAR(ImaginaryResponse(ideal.taps, 0.25), -1.0, 1e-2) << "-j sgn(w)";
    hilbert.hilbertSign = HilbertSign::kPositive;
    const DesignResult positive = Design(hilbert);
    ASSERT_EQ(positive.taps.size(), ideal.taps.size());
    for (std::size_t n = 0; n < ideal.taps.size(); ++n) {
        // Compared by value and not with SameBits: the centre tap of 31 antisymmetric taps is 0,
        // and 0.0 equals -0.0 although their bits differ.
        EXPECT_EQ(positive.taps[n], -ideal.taps[n]);
    }

    FilterDesign differentiator;
    differentiator.taps = 32;
    differentiator.type = FilterType::kDifferentiator;
    differentiator.bands = {{0, 0.45, 1, 1}};
    const DesignResult d = Design(differentiator);
    // With a constant slope the weight is divided by f, so the error allowed at f is f times
    // |delta|. At 0.2 that is 0.2 * deviation, with 5 % on top.
    EXPECT_NEAR(ImaginaryResponse(d.taps, 0.2), 0.2, 0.2 * d.deviation * 1.05) << "j f";
}

TEST(Library, IterationLimitEndsTheSpecifiedExchange) {
    FilterDesign d = LowPass(255, 0.2, 0.21);
    d.method = Method::kSpecified;
    const DesignResult full = Design(d);
    ASSERT_EQ(full.outcome, Outcome::kLevel);
    // The limit of 2 set next has to stop the exchange before it would end by itself; otherwise
    // the cut run would just be the full one.
    ASSERT_GT(full.iterations, 2);

    d.maxIterations = 2;
    const DesignResult cut = Design(d);
    EXPECT_EQ(cut.outcome, Outcome::kIterationLimit);
    EXPECT_EQ(cut.iterations, 2);
    EXPECT_EQ(cut.text, "Results may be bad.");
    EXPECT_EQ(cut.taps.size(), 255u);
    // The cut run still returns all 255 taps, but they are those of an unfinished exchange and
    // must differ from the level design's.
    EXPECT_FALSE(SameBits(cut.taps, full.taps));

    // The count has to stay within this method's 50 as well, or Design would refuse it.
    d.maxIterations = full.iterations + 1;  // more than it needs: the same bits
    EXPECT_TRUE(SameBits(Design(d).taps, full.taps));
}

TEST(Library, DesignsOnSeveralThreadsGiveTheBitsOfOne) {
    // Lengths and edges differ, so working state shared between the threads would mix unlike
    // designs and show in the bits.
    const std::vector<FilterDesign> designs = {LowPass(127, 0.1, 0.12), LowPass(64, 0.3, 0.35),
                                               LowPass(201, 0.25, 0.26)};
    std::vector<std::vector<double>> alone;
    for (const FilterDesign& d : designs) {
        alone.push_back(Design(d).taps);
    }
    // Sized before the threads start, so nothing reallocates while they run. Each thread writes
    // its own element, which needs no lock.
    std::vector<std::vector<double>> together(designs.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < designs.size(); ++i) {
        // i is captured by copy because the loop goes on changing it while the threads run.
        // designs and together are captured by reference and outlive the joins below.
        threads.emplace_back([&, i] { together[i] = Design(designs[i]).taps; });
    }
    // The joins come before the comparison, which reads what the threads wrote, and before the
    // vector is destroyed, since destroying a std::thread that is still joinable ends the program.
    for (std::thread& t : threads) {
        t.join();
    }
    for (std::size_t i = 0; i < designs.size(); ++i) {
        EXPECT_TRUE(SameBits(alone[i], together[i])) << i;
    }
}

// The caller's thread count changes no bit, on either exchange, and ends with its design.
TEST(Library, ThreadCountKeepsTheBits) {
    FilterDesign specified = LowPass(1023, 1000 / 48000.0, 1100 / 48000.0);
    FilterDesign robust = LowPass(2047, 0.2, 0.2 + 3.0 / 2047);
    robust.method = Method::kRobust;
    // Pointers, so the loop sets the count on the design itself. The reference run comes first,
    // while threads still has its default; later passes overwrite the count.
    for (FilterDesign* d : {&specified, &robust}) {
        const DesignResult byDefault = Design(*d);
        ASSERT_EQ(byDefault.outcome, Outcome::kLevel);
        // One thread alone, an odd count that splits the work unevenly, and the largest count
        // accepted, 17 being refused above.
        for (const std::int32_t threads : {1, 3, 16}) {
            d->threads = threads;
            const DesignResult counted = Design(*d);
            EXPECT_TRUE(SameBits(counted.taps, byDefault.taps)) << d->taps << " " << threads;
            EXPECT_EQ(counted.iterations, byDefault.iterations);
            // Read after Design has returned: the count belongs to that one design, and the limit
            // must be back at its default for the next.
            EXPECT_EQ(design::DesignThreadLimit(), design::kDefaultDesignThreads);
        }
    }
}

TEST(Library, LengthEstimateAndSearch) {
    FilterDesign d;
    d.sampleRate = 44100;
    d.bands = {{0, 4410, 1, 1}, {5733, 22050, 0, 1}};
    // One figure per band, in the order of the bands: at most 0.05 dB of ripple in the pass band,
    // at least 75 dB of attenuation in the stop band.
    const std::vector<double> figures = {0.05, 75};
    const LengthEstimate estimate = EstimateLength(d, figures);
    // The same problem written as the engine's record, with edges as fractions of the rate: 4410 /
    // 44100 is 0.1 and 5733 / 44100 is 0.13. The library's estimate has to agree with the engine's
    // exactly.
    design::DesignSettings settings;
    settings.filterType = design::kFilterMultiband;
    settings.bandCount = 2;
    settings.gridDensity = 16;
    const double edges[] = {0, 4410 / 44100.0, 5733 / 44100.0, 0.5};
    std::copy(std::begin(edges), std::end(edges), settings.edges);
    settings.desired[0] = 1;
    settings.weights[0] = settings.weights[1] = 1;
    const auto reference = analysis::EstimateLength(settings, figures);
    // The reference may be empty and is dereferenced below, so the test ends here without one.
    ASSERT_TRUE(reference);
    EXPECT_EQ(estimate.taps, reference->length);
    EXPECT_EQ(estimate.step, reference->step);

    const LengthSearchResult search = SearchLength(d, figures);
    ASSERT_TRUE(search.met) << search.explanation;
    EXPECT_GE(search.settings.taps, estimate.taps);
    ASSERT_EQ(search.design.taps.size(), static_cast<std::size_t>(search.settings.taps));
    ASSERT_EQ(search.design.bands.size(), 2u);
    EXPECT_LE(search.design.bands[0].rippleDb, 0.05);
    EXPECT_GE(search.design.bands[1].attenuationDb, 75);
    // The chosen length met the figures; no shorter one tried did.
    ASSERT_FALSE(search.trials.empty());
    // The chosen length must be marked as met and shorter trials as not met. Longer trials are
    // left unjudged, whichever way they went.
    for (const LengthTrial& trial : search.trials) {
        if (trial.taps == search.settings.taps) {
            EXPECT_TRUE(trial.met);
        } else if (trial.taps < search.settings.taps) {
            EXPECT_FALSE(trial.met) << trial.taps;
        }
    }

    FilterDesign differentiator = d;
    differentiator.type = FilterType::kDifferentiator;
    // The figures describe ripple and attenuation of a multiband filter, so a differentiator is
    // refused. The next line gives one figure for two bands, which is refused too.
    EXPECT_THROW(SearchLength(differentiator, figures), DesignError);
    EXPECT_THROW(EstimateLength(d, {0.05}), DesignError);
}

namespace curves {

constexpr double kPi = 3.14159265358979323846;

// 1 / the droop of a 4-stage CIC decimating by 5, at f of the decimated rate.
double InverseCicDroop(double f) {
    // At f = 0 the ratio below would be 0 / 0; its limit is 1.
    if (f == 0) {
        return 1;
    }
    // The droop of one stage, scaled to 1 at f = 0; four stages give its fourth power. At f =
    // 0.1333, the pass band's end in the design below, the ratio is 0.972 and the result 1.12.
    const double ratio = std::sin(kPi * f) / (5 * std::sin(kPi * f / 5));
    return 1 / std::pow(ratio, 4);
}

struct Varying {
    const char* name;
    FilterDesign design;
};

// Together the designs cover the forms a value can take: a function, a slope as weight, a slope as
// desired value, and points in decibels with a weight given by points as well.
std::vector<Varying> VaryingDesigns() {
    FilterDesign cic;
    cic.taps = 53;
    // The pass band ends at 0.1333 and the stop band begins at 0.2, in fractions of the decimated
    // rate, the same unit InverseCicDroop takes.
    cic.bands = {{0, 0.5 * 0.8 / 3, BandValue::Function(InverseCicDroop), 1},
                 {0.5 * 1.2 / 3, 0.5, 0, 1}};
    FilterDesign rising = LowPass(67, 0.1, 0.15);
    // Rises from 10 at 0.15 to 33.3 at 0.5. The ends are chosen so that the weight is 10 * f /
    // 0.15 in between, in proportion to f.
    rising.bands[1].weight = BandValue::Slope(10, 10 * 0.5 / 0.15);
    FilterDesign differentiator;
    differentiator.taps = 43;
    differentiator.type = FilterType::kDifferentiator;
    // The slope is the desired value itself, equal to f across the band, so the weight of 1 counts
    // absolute error. A constant desired value of 1 would ask for the same response but with the
    // weight divided by f.
    differentiator.bands = {{0, 0.45, BandValue::Slope(0, 0.45), 1}};
    FilterDesign tilt = LowPass(45, 0.2, 0.28);
    tilt.sampleRate = 48000;
    tilt.bands = {
        {0, 9600, BandValue::Points({0, 4000, 9600}, {0, -2, -6}, BandValue::Scale::kDecibels),
         BandValue::Points({0, 9600}, {1, 3})},
        {13440, 24000, 0, 1}};
    return {{"CIC compensator", cic},
            {"weight rising with f", rising},
            {"true differentiator", differentiator},
            {"tilt in dB", tilt}};
}

// Each design is level on the robust path, and its taps, measured here on their own grid against
// the curves computed here, are equiripple at the level the exchange reports.
TEST(LibraryCurves, VaryingBandsAreMetOnTheirCurves) {
    for (const Varying& v : VaryingDesigns()) {
        const DesignResult r = Design(v.design);
        ASSERT_EQ(r.outcome, Outcome::kLevel) << v.name << ": " << r.text;
        EXPECT_EQ(r.path, Method::kRobust) << v.name;
        std::vector<double> engine = r.taps;
        // Back to the engine's sign, which DirectWeightedError expects.
        if (v.design.type == FilterType::kDifferentiator) {
            for (double& t : engine) {
                t = -t;
            }
        }
        const double direct = DirectWeightedError(engine, v.design);
        // The measured error may exceed the reported |delta| by 5 %, for peaks between grid
        // points, but must reach it to within 0.1 %.
        EXPECT_LE(direct, r.deviation * 1.05) << v.name;
        EXPECT_GE(direct, r.deviation * 0.999) << v.name;
        EXPECT_NEAR(r.largestWeightedError, direct, 0.01 * direct) << v.name;
        ASSERT_EQ(r.bands.size(), v.design.bands.size()) << v.name;
        EXPECT_TRUE(r.bands[0].passBand) << v.name;
    }
}

TEST(LibraryCurves, ConstantsWrittenAsCurvesGiveTheConstantsBits) {
    FilterDesign constant = LowPass(31, 0.2, 0.3);
    // The robust exchange is named so that both sides run the same one. Under auto the constant
    // form might keep the specified exchange's taps, and that exchange takes no slope.
    constant.method = Method::kRobust;
    constant.bands[1].weight = 2;
    const DesignResult reference = Design(constant);
    ASSERT_EQ(reference.outcome, Outcome::kLevel);
    // Three ways to say 2 across the stop band: a slope with equal ends, a single point that holds
    // on both sides, and a function that ignores f.
    const BandValue forms[] = {BandValue::Slope(2, 2), BandValue::Points({0.3}, {2}),
                               BandValue::Function([](double) { return 2.0; })};
    for (const BandValue& form : forms) {
        FilterDesign d = constant;
        d.bands[1].weight = form;
        EXPECT_TRUE(SameBits(Design(d).taps, reference.taps)) << static_cast<int>(form.kind());
    }
}

// The antisymmetric types take a desired slope alike; only the sign of their ideal differs.
TEST(LibraryCurves, DesiredSlopeOnEitherAntisymmetricType) {
    FilterDesign d;
    d.taps = 43;
    d.type = FilterType::kDifferentiator;
    d.bands = {{0, 0.45, BandValue::Slope(0, 0.45), 1}};
    const DesignResult differentiator = Design(d);
    // The desired value is a curve here, so the weight stays 1 and the error allowed is |delta|
    // itself, not f times |delta| as for a constant slope.
    EXPECT_NEAR(ImaginaryResponse(differentiator.taps, 0.2), 0.2, differentiator.deviation * 1.05);
    d.type = FilterType::kHilbert;
    const DesignResult hilbert = Design(d);
    ASSERT_EQ(hilbert.taps.size(), differentiator.taps.size());
    for (std::size_t n = 0; n < hilbert.taps.size(); ++n) {
        // The equality is exact: the two types must differ in the sign applied to the taps and in
        // nothing the exchange computes.
        EXPECT_EQ(hilbert.taps[n], -differentiator.taps[n]);
    }
}

// One band that breaks a rule. The refusal has to name the field and also contain the words in
// says, which point to the band, the point or the rule.
struct CurveRefusal {
    const char* name;
    Band band;  // replaces the low-pass's second band
    const char* field;
    const char* says;  // part of the rule
};

TEST(LibraryCurves, RefusesBadValuesByBandAndRule) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // Keeps the stop band's edges at 0.3 and 0.5, so a row varies nothing but the two values. They
    // are taken by value and moved into the Band.
    const auto stop = [](BandValue desired, BandValue weight) {
        return Band{0.3, 0.5, std::move(desired), std::move(weight)};
    };
    // Bands and points are counted from 1 in the messages, so bands[1] is "band 2" and a repeated
    // third frequency is "point 3". The slope from 1 to -1 starts valid and reaches 0 at 0.4; the
    // function 1 - 3f is 0.1 at 0.3 and turns negative past 1/3, so checking the lower edge alone
    // would miss both.
    const CurveRefusal refusals[] = {
        {"slope end not a number", stop(BandValue::Slope(0, nan), 1), "desired", "band 2"},
        {"weight slope below 0", stop(0, BandValue::Slope(1, -1)), "weight", "above 0"},
        {"points not rising", stop(BandValue::Points({0.3, 0.4, 0.4}, {0, 0, 0}), 1), "desired",
         "point 3"},
        {"points beyond half the rate", stop(BandValue::Points({0.3, 0.6}, {0, 0}), 1), "desired",
         "point 2"},
        {"points without values", stop(BandValue::Points({0.3, 0.4}, {0}), 1), "desired",
         "one value per frequency"},
        {"weight point 0", stop(0, BandValue::Points({0.3, 0.4}, {1, 0})), "weight", "point 2"},
        {"empty function", stop(BandValue::Function({}), 1), "desired", "empty"},
        {"function gives NaN",
         stop(BandValue::Function([](double f) { return f > 0.4 ? nan : 0; }), 1), "desired",
         "band 2's desired value function gives nan at 0.4"},
        {"function gives a negative weight",
         stop(0, BandValue::Function([](double f) { return 1 - 3 * f; })), "weight",
         "band 2's weight function gives -"},
    };
    for (const CurveRefusal& r : refusals) {
        FilterDesign d = LowPass(31, 0.2, 0.3);
        d.bands[1] = r.band;
        try {
            Design(d);
            ADD_FAILURE() << r.name << ": not refused";
        } catch (const DesignError& error) {
            EXPECT_EQ(error.field(), r.field) << r.name << ": " << error.what();
            EXPECT_NE(std::string(error.what()).find(r.says), std::string::npos)
                << r.name << ": " << error.what();
        }
    }
    FilterDesign specified = LowPass(31, 0.2, 0.5 - 0.2);
    specified.method = Method::kSpecified;
    // A slope on a band is enough for the named method to refuse the design, which is otherwise a
    // valid low-pass.
    specified.bands[0].desired = BandValue::Slope(1, 2);
    EXPECT_THROW(Design(specified), DesignError);
    // A function's own exception leaves Design as it was thrown.
    FilterDesign throwing = LowPass(31, 0.2, 0.3);
    // The return type is spelled out because a body that does nothing but throw would deduce void,
    // which is no desired value.
    throwing.bands[0].desired =
        BandValue::Function([](double) -> double { throw std::domain_error("no value"); });
    EXPECT_THROW(Design(throwing), std::domain_error);
}

// A curve file's text with what reading it must give. For a refusal, line counts from 1 and
// includes headers, comments and blank lines.
struct CurveText {
    const char* name;
    const char* text;
    std::int64_t line;  // of the refusal, or 0 for a curve
    const char* says;
};

TEST(LibraryCurves, ReadsCurvesAndRefusesBadOnesByLine) {
    const CurveText cases[] = {
        {"csv with header", "Hz,dB\n0,0\n1000,-3.5\n20000,-12\n", 0, ""},
        {"spaces, comments, CRLF, a phase column",
         "\xEF\xBB\xBF# measured\r\nfrequency gain_db phase\r\n\r\n20  1.5  -10\r\n"
         "20000\t-2\t30\r\n",
         0, ""},
        {"linear by header", "freq;linear\n0;1\n22050;0.5\n", 0, ""},
        {"empty", "", 0, "no (frequency, gain) numbers"},
        {"header only", "Hz,dB\n# nothing\n", 2, "no (frequency, gain) numbers"},
        {"no unit", "0 1\n100 2\n", 1, "no header says"},
        {"unit not in header", "f,level\n0,1\n", 1, "neither dB nor linear"},
        {"words after points", "Hz,dB\n0,0\nthousand,1\n", 3, "'thousand' is not a frequency"},
        {"gain not a number", "Hz,dB\n0,0\n10,loud\n", 3, "'loud' is not a gain"},
        {"one column", "Hz,dB\n0,0\n10\n", 3, "a frequency and a gain"},
        {"not rising", "Hz,dB\n0,0\n100,1\n100,2\n", 4, "does not rise above 100 (line 3)"},
        {"beyond Nyquist", "Hz,dB\n0,0\n22051,1\n", 3, "above half the rate (22050)"},
        {"NaN", "Hz,dB\n0,nan\n", 2, "finite"},
        {"negative frequency", "Hz,dB\n-1,0\n", 2, "below 0"},
    };
    for (const CurveText& c : cases) {
        std::istringstream in(c.text);
        try {
            const CurveTable table = ReadCurve(in, 44100);
            // Reading succeeded, which is right for rows without a line; a row that should be
            // refused at a line fails here.
            EXPECT_EQ(c.line, 0) << c.name << ": read";
            EXPECT_EQ(table.frequencies.size(), table.values.size()) << c.name;
            EXPECT_GE(table.frequencies.size(), 2u) << c.name;
        } catch (const CurveError& error) {
            EXPECT_EQ(error.line(), c.line) << c.name << ": " << error.what();
            EXPECT_NE(error.rule().find(c.says), std::string::npos)
                << c.name << ": " << error.what();
        }
    }
    // Like the "no unit" row this text has no header, but the caller names the unit, so it is
    // read. The third column is dropped.
    std::istringstream in("20 1.5 -10\n20000 -2 30\n");
    const CurveTable db = ReadCurve(in, 44100, CurveGains::kDecibels);
    EXPECT_EQ(db.scale, BandValue::Scale::kDecibels);
    EXPECT_EQ(db.frequencies, (std::vector<double>{20, 20000}));
    EXPECT_EQ(db.values, (std::vector<double>{1.5, -2}));
    // The line each point came from, counted from 1, so that a later complaint about a point can
    // name its place in the text.
    EXPECT_EQ(db.lines, (std::vector<std::int64_t>{1, 2}));
    // The header says dB and the caller says linear: the caller's choice wins. One point is enough
    // for a curve.
    std::istringstream linear("Hz,dB\n0,1\n");
    EXPECT_EQ(ReadCurve(linear, 44100, CurveGains::kLinear).scale, BandValue::Scale::kLinear);
    // Text without line ends (a device, a binary file) is refused at its first line, not held.
    std::istringstream endless("Hz,dB\n0,0\n" + std::string(1 << 20, '1'));
    try {
        ReadCurve(endless, 44100);
        ADD_FAILURE() << "an endless line read as a curve";
    } catch (const CurveError& error) {
        EXPECT_EQ(error.line(), 3);
        EXPECT_NE(error.rule().find("longer than 4096 characters"), std::string::npos)
            << error.what();
    }
    // A file that cannot be read says why, with no line to blame.
    const std::pair<const char*, const char*> unread[] = {
        {"/nonexistent/curve.csv", "cannot read it: no such file"},
        {"/", "cannot read it: a folder, not a file"},
    };
    for (const auto& [path, says] : unread) {
        try {
            ReadCurveFile(path, 44100);
            ADD_FAILURE() << path << " read as a curve";
        } catch (const CurveError& error) {
            EXPECT_EQ(error.line(), 0) << path;
            // Compared in full, so a line number put in front of the message would fail as well.
            EXPECT_STREQ(error.what(), says) << path;
        }
    }
}

// The robust exchange's taps are the optimum on the continuum, not on its grid: the 35-tap
// half-band low-pass, whose grid optimum's taps reach 6.876e-4 between grid points, reaches below
// 6.8e-4, level within 1e-6 by a direct sum; the grid's optimum stays on request.
TEST(LibraryCurves, RobustTapsAreTheContinuousOptimum) {
    FilterDesign d = LowPass(35, 0.2, 0.3);
    d.method = Method::kRobust;
    const DesignResult r = Design(d);
    ASSERT_EQ(r.outcome, Outcome::kLevel);
    // Lies below what the grid's optimum reaches between its points, so a |delta| from the grid
    // alone could not be confused with this one's claim.
    EXPECT_LT(r.deviation, 6.8e-4);
    const double measured = ContinuumError(r.taps, d);
    // The direct sum may exceed |delta| by one part in a million. Below, ten times as much is
    // allowed, since even 64 points per grid step can fall beside a peak and read it slightly low.
    EXPECT_LE(measured, r.deviation * (1 + 1e-6));
    EXPECT_GE(measured, r.deviation * (1 - 1e-5));
    // The same design without the continuous step: its error between grid points must show again,
    // which proves that the switch has an effect.
    d.continuous = false;
    const DesignResult grid = Design(d);
    EXPECT_GT(ContinuumError(grid.taps, d), 6.87e-4);
}

}  // namespace curves

}  // namespace
}  // namespace zarni
