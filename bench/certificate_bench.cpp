// The certificate of finished taps (CertifyTaps, the continuum measure of their error) on the
// comparison's designs, with the taps of the dialog's exchange, and on long low-passes (transition
// 3 / N) with the taps of the robust one: per design the least time of its runs in milliseconds,
// then the largest error and the level in hex, the alternations, the peaks and whether it passed.
// Plain timing; takes --path=..., --threads=N and --only=NAME (the designs whose name starts with
// NAME).
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "design/general_from_settings.h"
#include "design/robust/certificate.h"
#include "design/robust/continuum_error.h"
#include "design/robust/exchange.h"
#include "design/silent_reporter.h"
#include "exchange_designs.h"

namespace {

using namespace zarni::design;
using Clock = std::chrono::steady_clock;

constexpr int kLeastRuns = 5;
constexpr double kLeastSeconds = 0.5;

struct Measured {
    std::string name;
    GeneralDesign design;
    std::vector<double> taps;
    double deviation = 0.0;
};

double Milliseconds(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

std::uint64_t Bits(double x) {
    return std::bit_cast<std::uint64_t>(x);
}

bool Designed(const std::string& name, const std::string& only) {
    return name.rfind(only, 0) == 0;
}

std::vector<Measured> Designs(const std::string& only) {
    std::vector<Measured> designs;
    for (const bench::BenchDesign& d : bench::BenchDesigns()) {
        if (d.status != "OK.." || d.name.rfind("growth", 0) == 0 || !Designed(d.name, only)) {
            continue;
        }
        Measured m{d.name, GeneralFromSettings(d.settings),
                   std::vector<double>(static_cast<std::size_t>(d.settings.order)), 0.0};
        DesignSettings copy = d.settings;
        SilentReporter reporter;
        m.deviation = RunExchange(m.taps, copy, reporter).deviation;
        designs.push_back(std::move(m));
    }
    for (const int n : {4095, 16383, 32767}) {
        const std::string name = "growth_" + std::to_string(n) + "_taps";
        if (!Designed(name, only)) {
            continue;
        }
        GeneralDesign g;
        g.order = n;
        g.bands = {{0.0, 0.2, 1.0, 1.0}, {0.2 + 3.0 / n, 0.5, 0.0, 1.0}};
        Measured m{name, g, std::vector<double>(static_cast<std::size_t>(n)), 0.0};
        SilentReporter reporter;
        m.deviation = RunRobustExchange(m.taps, g, reporter).deviation;
        designs.push_back(std::move(m));
    }
    return designs;
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::ApplyRunOptions(argc, argv)) {
        std::fprintf(stderr, "this CPU cannot run the path asked for\n");
        return 1;
    }
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--only=", 0) == 0) {
            only = arg.substr(7);
        }
    }
    for (const Measured& d : Designs(only)) {
        double least = 0.0;
        Certificate c;
        const Clock::time_point start = Clock::now();
        for (int run = 0; run < kLeastRuns || Milliseconds(start) < 1e3 * kLeastSeconds; ++run) {
            const Clock::time_point t0 = Clock::now();
            c = CertifyTaps(d.taps, d.design, d.deviation);
            const double ms = Milliseconds(t0);
            least = run == 0 ? ms : std::min(least, ms);
        }
        const ContinuumError e = MeasureContinuumError(d.taps, d.design);
        std::printf("%s %.4f largest %016llx level %016llx alternations %d peaks %zu %s\n",
                    d.name.c_str(), least, static_cast<unsigned long long>(Bits(c.largestError)),
                    static_cast<unsigned long long>(Bits(c.level)), c.alternations, e.peaks.size(),
                    c.passed ? "passed" : "failed");
        std::fflush(stdout);
    }
    return 0;
}
