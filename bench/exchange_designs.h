// The designs the exchange benchmarks time, shared by the Google Benchmark program, the plain
// timing program of the cross build and, by name, bench/compare_remez.sh.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "design/design_failure.h"
#include "design/dialog_exchange/run_exchange.h"
#include "design/numerics/error_path.h"
#include "design/threads/design_threads.h"

namespace zarni::design::bench {

struct BenchDesign {
    std::string name;
    DesignSettings settings;
    std::string_view status;  // the status a sound run ends with
};

inline DesignSettings Settings(int order, int filterType, std::vector<double> edges,
                               std::vector<double> desired) {
    DesignSettings s;
    s.order = order;
    s.filterType = filterType;
    s.bandCount = static_cast<int>(desired.size());
    s.gridDensity = 16;
    std::copy(edges.begin(), edges.end(), s.edges);
    std::copy(desired.begin(), desired.end(), s.desired);
    std::fill(std::begin(s.weights), std::end(s.weights), 1.0);
    return s;
}

// The five designs of the comparison, then the growth series: low-pass filters of N taps with a
// transition band of 3 / N (edges 0, 0.2, 0.2 + 3 / N, 0.5).
inline std::vector<BenchDesign> BenchDesigns() {
    const std::vector<double> hilbert = {0, 0.02, 0.05, 0.45, 0.48, 0.5};
    std::vector<BenchDesign> designs = {
        {"default_75_taps", Settings(75, 1, {0, 5000 / 44100.0, 9000 / 44100.0, 0.5}, {0, 1}),
         "OK.."},
        {"lowpass_255_taps", Settings(255, 1, {0, 0.2, 0.22, 0.5}, {1, 0}), "OK.."},
        {"lowpass_1023_taps_48000_Hz",
         Settings(1023, 1, {0, 1000 / 48000.0, 1100 / 48000.0, 0.5}, {1, 0}), "OK.."},
        {"hilbert_63_taps", Settings(63, 3, hilbert, {0, 1, 0}), "OK.."},
        {"hilbert_255_taps_50_iterations", Settings(255, 3, hilbert, {0, 1, 0}),
         "Results may be bad."},
    };
    for (const int n : {255, 511, 1023, 2047}) {
        // At 2047 taps the dialog's exchange levels an interpolant whose taps miss the level at
        // 0 Hz by 18 %: it shows "Results may be bad." and the design run takes the robust taps.
        designs.push_back({"growth_" + std::to_string(n) + "_taps",
                           Settings(n, 1, {0, 0.2, 0.2 + 3.0 / n, 0.5}, {1, 0}),
                           n == 2047 ? "Results may be bad." : "OK.."});
    }
    return designs;
}

// Keeps the last status and nothing else.
class QuietReporter final : public DesignReporter {
  public:
    void ShowStatus(std::string_view text) override { status = text; }
    void ShowActivity(std::string_view) override {}
    void ShowProgress(std::string_view) override {}
    void ShowPathHint(std::string_view) override {}
    bool WriteFileWanted() override { return false; }

    std::string_view status;
};

// One design; false when it failed or ended with another status than the sound one.
inline bool RunDesign(const BenchDesign& design, std::vector<double>& taps,
                      QuietReporter& reporter) {
    DesignSettings copy = design.settings;  // the run raises the first edge of its copy
    try {
        RunExchange(taps, copy, reporter);
    } catch (const DesignFailure&) {
        return false;
    }
    return reporter.status == design.status;
}

// Takes --path=scalar|sse2|avx2|avx512 and --threads=N out of the arguments and applies them; false
// for a path this CPU cannot run.
inline bool ApplyRunOptions(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--path=scalar") {
            ForceErrorPath(ErrorPath::kScalar);
        } else if (arg == "--path=sse2") {
            ForceErrorPath(ErrorPath::kSse2);
        } else if (arg == "--path=avx2") {
            if (!ErrorPathSupported(ErrorPath::kAvx2)) {
                return false;
            }
            ForceErrorPath(ErrorPath::kAvx2);
        } else if (arg == "--path=avx512") {
            if (!ErrorPathSupported(ErrorPath::kAvx512)) {
                return false;
            }
            ForceErrorPath(ErrorPath::kAvx512);
        } else if (arg.rfind("--threads=", 0) == 0) {
            LimitDesignThreads(std::atoi(argv[i] + std::strlen("--threads=")));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return true;
}

}  // namespace zarni::design::bench
