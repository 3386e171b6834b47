// The exchange benchmark without Google Benchmark, for the cross build under Wine: for every
// design the median time of its runs, in milliseconds. Takes --path=scalar|sse2|avx2|avx512 and
// --threads=N.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "exchange_designs.h"

namespace {

constexpr int kLeastRuns = 5;
constexpr double kLeastSeconds = 0.5;

}  // namespace

int main(int argc, char** argv) {
    using namespace zarni::design::bench;
    using Clock = std::chrono::steady_clock;
    if (!ApplyRunOptions(argc, argv)) {
        std::fprintf(stderr, "this CPU cannot run the path asked for\n");
        return 1;
    }
    for (const BenchDesign& design : BenchDesigns()) {
        std::vector<double> taps(static_cast<std::size_t>(design.settings.order));
        QuietReporter reporter;
        std::vector<double> times;
        const Clock::time_point start = Clock::now();
        while (static_cast<int>(times.size()) < kLeastRuns ||
               std::chrono::duration<double>(Clock::now() - start).count() < kLeastSeconds) {
            const Clock::time_point t0 = Clock::now();
            if (!RunDesign(design, taps, reporter)) {
                std::fprintf(stderr, "%s: unexpected status\n", design.name.c_str());
                return 1;
            }
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
        std::printf("%s %.4f\n", design.name.c_str(), times[times.size() / 2]);
    }
    return 0;
}
