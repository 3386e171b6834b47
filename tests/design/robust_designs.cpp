#include "robust_designs.h"

namespace zarni::design::testing {

GeneralDesign LowPass(std::int32_t order, double pass, double stop, std::int32_t density) {
    GeneralDesign d;
    d.order = order;
    d.gridDensity = density;
    d.bands = {{0.0, pass, 1.0, 1.0}, {stop, 0.5, 0.0, 1.0}};
    return d;
}

GeneralDesign NarrowLowPass(std::int32_t order) {
    return LowPass(order, 0.2, 0.2 + 3.0 / order);
}

std::vector<RobustExample> HardDesigns() {
    std::vector<RobustExample> designs = {
        {"low-pass 44100 Hz 301 taps", LowPass(301, 4000 / 44100.0, 5000 / 44100.0)},
        {"low-pass 44100 Hz 401 taps", LowPass(401, 4000 / 44100.0, 5000 / 44100.0)},
        {"low-pass 44100 Hz 511 taps", LowPass(511, 4000 / 44100.0, 5000 / 44100.0)},
        {"low-pass 3/N 1023 taps", NarrowLowPass(1023)},
        {"low-pass 3/N 2047 taps", NarrowLowPass(2047)},
        {"low-pass 48000 Hz 2047 taps", LowPass(2047, 11964.83 / 48000, 12035.17 / 48000)},
        {"low-pass 3/N 1023 taps density 32", LowPass(1023, 0.2, 0.2 + 3.0 / 1023, 32)},
    };
    GeneralDesign bandPass;
    bandPass.order = 63;
    bandPass.bands = {{0.0, 1740 / 22050.0, 0.0, 1.0},
                      {2000 / 22050.0, 5000 / 22050.0, 1.0, 1.0},
                      {5260 / 22050.0, 0.5, 0.0, 1.0}};
    designs.push_back({"band-pass 22050 Hz 63 taps", bandPass});
    GeneralDesign hilbert;
    hilbert.order = 255;
    hilbert.symmetric = false;
    hilbert.bands = {{0.0, 0.02, 0.0, 1.0}, {0.05, 0.45, 1.0, 1.0}, {0.48, 0.5, 0.0, 1.0}};
    designs.push_back({"Hilbert 255 taps", hilbert});
    hilbert.bands = {{0.0, 0.5, 1.0, 1.0}};
    designs.push_back({"Hilbert 255 taps one band", hilbert});
    // Every function of three taps is as large at f as at 0.5 - f: the band's two edges alone
    // give a deviation of 0.
    hilbert.order = 3;
    hilbert.bands = {{0.1, 0.4, 1.0, 1.0}};
    designs.push_back({"Hilbert 3 taps", hilbert});
    // Bands that leave the ends of the axis uncovered: the taps from the covered span alone.
    hilbert.order = 112;
    hilbert.bands = {{0.0784, 0.1455, 1.0, 1.0}, {0.2101, 0.5, 0.0, 1.0}};
    designs.push_back({"Hilbert 112 taps from 0.0784", hilbert});
    GeneralDesign narrow;
    narrow.order = 20;
    narrow.symmetric = false;
    narrow.form = BandForm::kDifferentiator;
    narrow.bands = {{0.31218816971922475, 0.3604316520619379, 1.0, 2.485663918247733}};
    designs.push_back({"differentiator 20 taps, one narrow band", narrow});
    GeneralDesign differentiator;
    differentiator.order = 64;
    differentiator.symmetric = false;
    differentiator.form = BandForm::kDifferentiator;
    differentiator.bands = {{0.0, 0.4, 1.0, 1.0}, {0.45, 0.5, 0.0, 1.0}};
    designs.push_back({"differentiator 64 taps", differentiator});
    return designs;
}

std::vector<RobustExample> RandomDesigns(int count) {
    // A fixed 64-bit linear congruential sequence, the top 53 bits as [0, 1).
    std::uint64_t state = 20261231;
    const auto uniform = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    std::vector<RobustExample> designs;
    for (int n = 0; n < count; ++n) {
        GeneralDesign d;
        d.order = 20 + static_cast<std::int32_t>(uniform() * 101);
        const int bands = 2 + static_cast<int>(uniform() * 4);
        // Transitions of 1.5 / N to 6 / N: deviations from about 1e-1 down to 1e-6, the range a
        // filter of this length is designed for. The rest of 0 ... 0.5 is shared among the bands
        // in random proportions.
        // Short filters with many bands get narrower transitions, half the axis at most.
        std::vector<double> transition(static_cast<std::size_t>(bands - 1));
        double transitions = 0.0;
        for (double& t : transition) {
            t = (1.5 + 4.5 * uniform()) / d.order;
            transitions += t;
        }
        const double scale = transitions > 0.25 ? 0.25 / transitions : 1.0;
        double rest = 0.5;
        for (double& t : transition) {
            t = t * scale;
            rest -= t;
        }
        std::vector<double> share(static_cast<std::size_t>(bands));
        double total = 0.0;
        for (double& s : share) {
            s = 0.2 + uniform();
            total += s;
        }
        double edge = 0.0;
        for (int b = 0; b < bands; ++b) {
            const double upper = b + 1 == bands ? 0.5 : edge + rest * share[b] / total;
            const double desired = b % 2 == 0 ? static_cast<double>(uniform() < 0.5) : uniform();
            d.bands.push_back({edge, upper, desired, 1.0 + 9.0 * uniform()});
            if (b + 1 < bands) {
                edge = upper + transition[b];
            }
        }
        designs.push_back({"random multiband", d});
    }
    return designs;
}

}  // namespace zarni::design::testing
