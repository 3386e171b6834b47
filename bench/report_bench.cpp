// Time of the ripple report zarni-host prints for each exchange benchmark design, beside the time
// of the design it measures. Takes --threads=N besides the Google Benchmark options.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "analysis/ripple_report.h"
#include "design_benchmark.h"
#include "exchange_designs.h"

namespace zarni::design::bench {
namespace {

void Report(benchmark::State& state, const BenchDesign& design) {
    std::vector<double> taps(static_cast<std::size_t>(design.settings.order));
    QuietReporter reporter;
    if (!RunDesign(design, taps, reporter)) {
        state.SkipWithError("unexpected status");
        return;
    }
    for (auto _ : state) {
        const auto report = analysis::MeasureRipple(taps, design.settings);
        if (!report) {
            state.SkipWithError("the report refused the design");
            break;
        }
        benchmark::DoNotOptimize(report->largestWeightedError);
    }
}

}  // namespace
}  // namespace zarni::design::bench

int main(int argc, char** argv) {
    using namespace zarni::design::bench;
    if (!ApplyRunOptions(argc, argv)) {
        std::fprintf(stderr, "this CPU cannot run the path asked for\n");
        return 1;
    }
    static const std::vector<BenchDesign> designs = BenchDesigns();
    for (const BenchDesign& design : designs) {
        benchmark::RegisterBenchmark(("Design/" + design.name).c_str(), TimeDesign, design)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Report/" + design.name).c_str(), Report, design)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
