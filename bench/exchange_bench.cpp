// Time of one complete RunExchange for the benchmark designs. Takes
// --path=scalar|sse2|avx2|avx512 and --threads=N besides the Google Benchmark options.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "design_benchmark.h"
#include "exchange_designs.h"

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
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
