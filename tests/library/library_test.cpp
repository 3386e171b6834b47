// The design library's API: refusals by field, the plug-in's bits, the robust path beyond the
// plug-in's record, the signs of the antisymmetric types, the iteration limit, designs on several
// threads, the length estimate and search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "analysis/direct_sum.h"
#include "analysis/length_estimate.h"
#include "design/design_failure.h"
#include "design/silent_reporter.h"
#include "design/specified/run_exchange.h"
#include "design/threads/design_threads.h"
#include "zarni/zarni.h"

namespace zarni {
namespace {

using analysis::testing::DirectAmplitude;

FilterDesign LowPass(std::int32_t taps, double pass, double stop) {
    FilterDesign d;
    d.taps = taps;
    d.bands = {{0, pass, 1, 1}, {stop, 0.5, 0, 1}};
    return d;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// The largest weighted error of taps in the engine's sign, by direct sums on a grid of its own.
double DirectWeightedError(const std::vector<double>& taps, const FilterDesign& d) {
    const bool symmetric = d.type == FilterType::kBandpass;
    double largest = 0;
    for (const Band& band : d.bands) {
        const double lower = std::max(band.lower / d.sampleRate, symmetric ? 0.0 : 1e-3);
        const double upper = band.upper / d.sampleRate;
        for (int i = 0; i <= 2000; ++i) {
            const double f = lower + (upper - lower) * i / 2000;
            const bool slope = d.type == FilterType::kDifferentiator && band.desired > 0;
            const double wanted = slope ? band.desired * f : band.desired;
            const double weight = slope ? band.weight / f : band.weight;
            const double a = static_cast<double>(DirectAmplitude(taps, symmetric, f));
            largest = std::max(largest, std::fabs(weight * (wanted - a)));
        }
    }
    return largest;
}

struct Refusal {
    const char* name;
    FilterDesign design;
    const char* field;
};

TEST(Library, RefusesEachInvalidFieldByName) {
    const FilterDesign good = LowPass(31, 0.2, 0.3);
    auto with = [&](auto change) {
        FilterDesign d = good;
        change(d);
        return d;
    };
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const Refusal refusals[] = {
        {"no taps", with([](FilterDesign& d) { d.taps = 0; }), "taps"},
        {"one-tap Hilbert", with([](FilterDesign& d) {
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
             d.method = Method::kSpecified;
             d.maxIterations = 51;
         }),
         "maxIterations"},
        {"unknown type", with([](FilterDesign& d) { d.type = static_cast<FilterType>(7); }),
         "type"},
        {"negative threads", with([](FilterDesign& d) { d.threads = -1; }), "threads"},
        {"threads beyond 16", with([](FilterDesign& d) { d.threads = 17; }), "threads"},
        {"specified with 7 bands", with([](FilterDesign& d) {
             d.method = Method::kSpecified;
             d.bands = {{0, .05, 0, 1},  {.07, .1, 1, 1}, {.12, .15, 0, 1}, {.17, .2, 1, 1},
                        {.22, .3, 0, 1}, {.32, .4, 1, 1}, {.42, .5, 0, 1}};
         }),
         "method"},
    };
    for (const Refusal& r : refusals) {
        try {
            Design(r.design);
            ADD_FAILURE() << r.name << ": not refused";
        } catch (const DesignError& error) {
            EXPECT_EQ(error.field(), r.field) << r.name << ": " << error.what();
            EXPECT_EQ(std::string(error.what()).rfind(std::string(r.field) + ": ", 0), 0u)
                << r.name;
        }
    }
}

// Hz divided by the rate as the dialog divides them, 50 iterations: the plug-in's exchange itself.
TEST(Library, SpecifiedDesignsAreThePlugInExchangesBits) {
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

        design::DesignSettings run;
        run.order = d.taps;
        run.filterType = c.filterType;
        run.bandCount = static_cast<std::int32_t>(d.bands.size());
        run.gridDensity = d.gridDensity;
        for (std::size_t b = 0; b < d.bands.size(); ++b) {
            run.edges[2 * b] = d.bands[b].lower / d.sampleRate;
            run.edges[2 * b + 1] = d.bands[b].upper / d.sampleRate;
            run.desired[b] = d.bands[b].desired;
            run.weights[b] = d.bands[b].weight;
        }
        std::vector<double> taps(static_cast<std::size_t>(d.taps));
        design::SilentReporter reporter;
        const design::ExchangeResult engine = design::RunExchange(taps, run, reporter);
        EXPECT_TRUE(SameBits(result.taps, taps)) << d.taps;
        EXPECT_EQ(result.deviation, engine.deviation);
        EXPECT_EQ(result.iterations, engine.iterations);
        EXPECT_EQ(result.text, engine.text);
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
    differentiator.bands = {{0, 0.4, 2, 1}};
    FilterDesign firstEdgeAbove0 = LowPass(61, 0.2, 0.26);
    firstEdgeAbove0.bands[0].lower = 0.02;
    for (const FilterDesign& d : {seven, hilbert, differentiator, firstEdgeAbove0}) {
        const DesignResult result = Design(d);
        ASSERT_EQ(result.outcome, Outcome::kLevel) << d.taps << ": " << result.text;
        EXPECT_EQ(result.path, Method::kRobust) << d.taps;
        // One band passes the plug-in's edge check, so the specified exchange tries it first.
        EXPECT_EQ(result.fellBack, d.bands.size() == 1 && d.type == FilterType::kHilbert);
        ASSERT_EQ(result.taps.size(), static_cast<std::size_t>(d.taps));
        ASSERT_EQ(result.bands.size(), d.bands.size());
        std::vector<double> engineSign = result.taps;
        if (d.type == FilterType::kDifferentiator) {
            for (double& t : engineSign) {
                t = -t;
            }
        }
        // Equiripple: the direct weighted error stays at |delta|, which the report also finds.
        const double direct = DirectWeightedError(engineSign, d);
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
    ASSERT_EQ(failed.outcome, Outcome::kFailed);
    EXPECT_TRUE(failed.taps.empty());

    const DesignResult result = Design(hilbert);
    EXPECT_NE(result.outcome, Outcome::kFailed) << result.text;
    EXPECT_EQ(result.path, Method::kRobust);
    EXPECT_TRUE(result.fellBack);
    ASSERT_EQ(result.taps.size(), 72u);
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
    FilterDesign bandPass = LowPass(63, 0, 0);
    bandPass.sampleRate = 22050;
    bandPass.bands = {{0, 1740, 0, 1}, {2000, 5000, 1, 1}, {5260, 11025, 0, 1}};
    for (const FilterDesign& d : {hilbert, bandPass}) {
        FilterDesign specified = d;
        specified.method = Method::kSpecified;
        // After its 50 iterations: not level, or taps that are no design at all.
        const Outcome alone50 = Design(specified).outcome;
        ASSERT_TRUE(alone50 == Outcome::kIterationLimit || alone50 == Outcome::kFailed) << d.taps;
        FilterDesign robust = d;
        robust.method = Method::kRobust;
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

// Response H(f) exp(j 2 pi f M) of the taps, imaginary part: +A for j A, -A for -j A.
double ImaginaryResponse(const std::vector<double>& taps, double f) {
    return -static_cast<double>(DirectAmplitude(taps, false, f));
}

TEST(Library, AntisymmetricTypesHaveTheirIdealsSigns) {
    FilterDesign hilbert;
    hilbert.taps = 31;
    hilbert.type = FilterType::kHilbert;
    hilbert.bands = {{0.05, 0.45, 1, 1}};
    const DesignResult ideal = Design(hilbert);
    EXPECT_NEAR(ImaginaryResponse(ideal.taps, 0.25), -1.0, 1e-2) << "-j sgn(w)";
    hilbert.hilbertSign = HilbertSign::kPositive;
    const DesignResult positive = Design(hilbert);
    ASSERT_EQ(positive.taps.size(), ideal.taps.size());
    for (std::size_t n = 0; n < ideal.taps.size(); ++n) {
        EXPECT_EQ(positive.taps[n], -ideal.taps[n]);
    }

    FilterDesign differentiator;
    differentiator.taps = 32;
    differentiator.type = FilterType::kDifferentiator;
    differentiator.bands = {{0, 0.45, 1, 1}};
    const DesignResult d = Design(differentiator);
    EXPECT_NEAR(ImaginaryResponse(d.taps, 0.2), 0.2, 0.2 * d.deviation * 1.05) << "j f";
}

TEST(Library, IterationLimitEndsTheSpecifiedExchange) {
    FilterDesign d = LowPass(255, 0.2, 0.21);
    d.method = Method::kSpecified;
    const DesignResult full = Design(d);
    ASSERT_EQ(full.outcome, Outcome::kLevel);
    ASSERT_GT(full.iterations, 2);

    d.maxIterations = 2;
    const DesignResult cut = Design(d);
    EXPECT_EQ(cut.outcome, Outcome::kIterationLimit);
    EXPECT_EQ(cut.iterations, 2);
    EXPECT_EQ(cut.text, "Results may be bad.");
    EXPECT_EQ(cut.taps.size(), 255u);
    EXPECT_FALSE(SameBits(cut.taps, full.taps));

    d.maxIterations = full.iterations + 1;  // more than it needs: the same bits
    EXPECT_TRUE(SameBits(Design(d).taps, full.taps));
}

TEST(Library, DesignsOnSeveralThreadsGiveTheBitsOfOne) {
    const std::vector<FilterDesign> designs = {LowPass(127, 0.1, 0.12), LowPass(64, 0.3, 0.35),
                                               LowPass(201, 0.25, 0.26)};
    std::vector<std::vector<double>> alone;
    for (const FilterDesign& d : designs) {
        alone.push_back(Design(d).taps);
    }
    std::vector<std::vector<double>> together(designs.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < designs.size(); ++i) {
        threads.emplace_back([&, i] { together[i] = Design(designs[i]).taps; });
    }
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
    for (FilterDesign* d : {&specified, &robust}) {
        const DesignResult byDefault = Design(*d);
        ASSERT_EQ(byDefault.outcome, Outcome::kLevel);
        for (const std::int32_t threads : {1, 3, 16}) {
            d->threads = threads;
            const DesignResult counted = Design(*d);
            EXPECT_TRUE(SameBits(counted.taps, byDefault.taps)) << d->taps << " " << threads;
            EXPECT_EQ(counted.iterations, byDefault.iterations);
            EXPECT_EQ(design::DesignThreadLimit(), design::kDefaultDesignThreads);
        }
    }
}

TEST(Library, LengthEstimateAndSearch) {
    FilterDesign d;
    d.sampleRate = 44100;
    d.bands = {{0, 4410, 1, 1}, {5733, 22050, 0, 1}};
    const std::vector<double> figures = {0.05, 75};
    const LengthEstimate estimate = EstimateLength(d, figures);
    design::DesignSettings settings;
    settings.filterType = design::kFilterMultiband;
    settings.bandCount = 2;
    settings.gridDensity = 16;
    const double edges[] = {0, 4410 / 44100.0, 5733 / 44100.0, 0.5};
    std::copy(std::begin(edges), std::end(edges), settings.edges);
    settings.desired[0] = 1;
    settings.weights[0] = settings.weights[1] = 1;
    const auto reference = analysis::EstimateLength(settings, figures);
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
    for (const LengthTrial& trial : search.trials) {
        if (trial.taps == search.settings.taps) {
            EXPECT_TRUE(trial.met);
        } else if (trial.taps < search.settings.taps) {
            EXPECT_FALSE(trial.met) << trial.taps;
        }
    }

    FilterDesign differentiator = d;
    differentiator.type = FilterType::kDifferentiator;
    EXPECT_THROW(SearchLength(differentiator, figures), DesignError);
    EXPECT_THROW(EstimateLength(d, {0.05}), DesignError);
}

}  // namespace
}  // namespace zarni
