// One design through the library, printed as exact bit patterns so that two builds can be
// compared byte for byte:
//   design_dump [--method auto|specified|robust] [--density N] [--iterations N]
//               [--figures DB,...] [--time N] TYPE TAPS RATE LOWER,UPPER,DESIRED,WEIGHT ...
// TYPE is bandpass, differentiator or hilbert. With --time the design runs N times more and the
// shortest of those runs goes to stderr in milliseconds, for the benchmarks. With --figures the
// shortest length that meets them is searched for (TAPS is then not read) and its design printed. A
// refused design prints "refused: field: rule" and exits 2.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "zarni/zarni.h"

namespace {

constexpr int kBadUsage = 2;

std::uint64_t Bits(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::vector<double> Numbers(const char* text) {
    std::vector<double> values;
    const char* at = text;
    while (*at != '\0') {
        char* end = nullptr;
        values.push_back(std::strtod(at, &end));
        if (end == at) {
            return {};
        }
        at = *end == ',' ? end + 1 : end;
    }
    return values;
}

void PrintResult(const zarni::DesignResult& r) {
    std::printf("path %d outcome %d fell back %d iterations %d |delta| %016" PRIx64
                " error %016" PRIx64 " %s\n",
                static_cast<int>(r.path), static_cast<int>(r.outcome), r.fellBack ? 1 : 0,
                static_cast<int>(r.iterations), Bits(r.deviation), Bits(r.largestWeightedError),
                r.text.c_str());
    for (const zarni::BandReport& b : r.bands) {
        std::printf("band %016" PRIx64 " %016" PRIx64 " ripple %016" PRIx64
                    " attenuation %016" PRIx64 " deviation %016" PRIx64 " worst %016" PRIx64 "\n",
                    Bits(b.lower), Bits(b.upper), Bits(b.rippleDb), Bits(b.attenuationDb),
                    Bits(b.largestDeviation), Bits(b.worstFrequency));
    }
    for (const double tap : r.taps) {
        std::printf("%016" PRIx64 "\n", Bits(tap));
    }
}

// The shortest of runs designs, in milliseconds.
double ShortestMs(const zarni::FilterDesign& design, int runs) {
    using Clock = std::chrono::steady_clock;
    double best = 0;
    for (int r = 0; r < runs; ++r) {
        const Clock::time_point began = Clock::now();
        zarni::Design(design);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
        best = r == 0 ? ms : std::min(best, ms);
    }
    return best;
}

int Usage() {
    std::fputs(
        "usage: design_dump [--method M] [--density N] [--iterations N] [--figures DB,...]\n"
        "                   [--time N] TYPE TAPS RATE LOWER,UPPER,DESIRED,WEIGHT ...\n",
        stderr);
    return kBadUsage;
}

}  // namespace

int main(int argc, char** argv) {
    zarni::FilterDesign design;
    std::vector<double> figures;
    int timedRuns = 0;
    int a = 1;
    for (; a + 1 < argc && std::strncmp(argv[a], "--", 2) == 0; a += 2) {
        const std::string option = argv[a];
        const char* value = argv[a + 1];
        if (option == "--method") {
            const std::string m = value;
            design.method = m == "specified" ? zarni::Method::kSpecified
                            : m == "robust"  ? zarni::Method::kRobust
                                             : zarni::Method::kAuto;
        } else if (option == "--density") {
            design.gridDensity = std::atoi(value);
        } else if (option == "--iterations") {
            design.maxIterations = std::atoi(value);
        } else if (option == "--time") {
            timedRuns = std::atoi(value);
        } else if (option == "--figures") {
            figures = Numbers(value);
        } else {
            return Usage();
        }
    }
    if (argc - a < 4) {
        return Usage();
    }
    const std::string type = argv[a];
    design.type = type == "hilbert"          ? zarni::FilterType::kHilbert
                  : type == "differentiator" ? zarni::FilterType::kDifferentiator
                                             : zarni::FilterType::kBandpass;
    design.taps = std::atoi(argv[a + 1]);
    design.sampleRate = std::strtod(argv[a + 2], nullptr);
    for (int b = a + 3; b < argc; ++b) {
        const std::vector<double> v = Numbers(argv[b]);
        if (v.size() != 4) {
            return Usage();
        }
        design.bands.push_back({v[0], v[1], v[2], v[3]});
    }
    try {
        if (!figures.empty()) {
            const zarni::LengthSearchResult search = zarni::SearchLength(design, figures);
            std::printf("search met %d taps %d %s\n", search.met ? 1 : 0,
                        static_cast<int>(search.settings.taps), search.explanation.c_str());
            PrintResult(search.design);
            return 0;
        }
        PrintResult(zarni::Design(design));
        if (timedRuns > 0) {
            std::fprintf(stderr, "%.3f\n", ShortestMs(design, timedRuns));
        }
    } catch (const zarni::DesignError& e) {
        std::printf("refused: %s\n", e.what());
        return kBadUsage;
    }
    return 0;
}
