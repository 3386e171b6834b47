// The robust exchange on the long low-pass designs (transition 3 / N) and the designs the
// dialog's exchange fails: per design the median time of its runs in milliseconds, then the
// iterations, the deviation, whether the certificate passed and its time. Plain timing, so that
// the cross build runs it under Wine too. Takes --path=scalar|sse2|avx2|avx512, --threads=N,
// --only=NAME (the designs whose name starts with NAME) and --grid (the optimum on the grid, as
// the library designs with scipy's arguments, instead of the continuum's).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "design/robust/certificate.h"
#include "design/robust/exchange.h"
#include "design/silent_reporter.h"
#include "exchange_designs.h"

namespace {

using namespace zarni::design;
using Clock = std::chrono::steady_clock;

constexpr int kLeastRuns = 3;
constexpr double kLeastSeconds = 0.5;

struct RobustBenchDesign {
    std::string name;
    GeneralDesign design;
};

GeneralDesign LowPass(int order, double pass, double stop) {
    GeneralDesign d;
    d.order = order;
    d.bands = {{0.0, pass, 1.0, 1.0}, {stop, 0.5, 0.0, 1.0}};
    return d;
}

std::vector<RobustBenchDesign> Designs() {
    // The bench designs the dialog's exchange makes too.
    std::vector<RobustBenchDesign> designs = {
        {"default_75_taps", LowPass(75, 5000 / 44100.0, 9000 / 44100.0)},
        {"lowpass_255_taps", LowPass(255, 0.2, 0.22)},
        {"lowpass_1023_taps_48000_Hz", LowPass(1023, 1000 / 48000.0, 1100 / 48000.0)}};
    designs.front().design.bands[0].desired = 0.0;
    designs.front().design.bands[1].desired = 1.0;
    for (const int n : {1023, 2047, 4095, 8191, 16383, 32767}) {
        designs.push_back(
            {"growth_" + std::to_string(n) + "_taps", LowPass(n, 0.2, 0.2 + 3.0 / n)});
    }
    for (const int n : {301, 401, 511}) {
        designs.push_back({"lowpass_44100_Hz_" + std::to_string(n) + "_taps",
                           LowPass(n, 4000 / 44100.0, 5000 / 44100.0)});
    }
    designs.push_back(
        {"lowpass_48000_Hz_2047_taps", LowPass(2047, 11964.83 / 48000, 12035.17 / 48000)});
    GeneralDesign hilbert;
    hilbert.order = 255;
    hilbert.symmetric = false;
    hilbert.bands = {{0.0, 0.02, 0.0, 1.0}, {0.05, 0.45, 1.0, 1.0}, {0.48, 0.5, 0.0, 1.0}};
    designs.push_back({"hilbert_255_taps", hilbert});
    return designs;
}

double Milliseconds(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::ApplyRunOptions(argc, argv)) {
        std::fprintf(stderr, "this CPU cannot run the path asked for\n");
        return 1;
    }
    std::string only;
    bool continuous = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--only=", 0) == 0) {
            only = arg.substr(7);
        } else if (arg == "--grid") {
            continuous = false;
        }
    }
    for (RobustBenchDesign& d : Designs()) {
        d.design.continuous = continuous;
        if (d.name.rfind(only, 0) != 0) {
            continue;
        }
        std::vector<double> taps(static_cast<std::size_t>(d.design.order));
        SilentReporter reporter;
        std::vector<double> times;
        ExchangeResult result;
        const Clock::time_point start = Clock::now();
        while (static_cast<int>(times.size()) < kLeastRuns &&
               (times.empty() || Milliseconds(start) < 1e3 * kLeastSeconds)) {
            const Clock::time_point t0 = Clock::now();
            result = RunRobustExchange(taps, d.design, reporter);
            times.push_back(Milliseconds(t0));
        }
        std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
        const Clock::time_point c0 = Clock::now();
        const Certificate c = CertifyTaps(taps, d.design, result.deviation);
        const double certifying = Milliseconds(c0);
        std::printf("%s %.4f %d %.9e %s %.1f\n", d.name.c_str(), times[times.size() / 2],
                    result.iterations, result.deviation, c.passed ? "passed" : "failed",
                    certifying);
        std::fflush(stdout);
    }
    return 0;
}
