// The timing of one design of the exchange benchmark designs, for the Google Benchmark programs.
#pragma once

#include <benchmark/benchmark.h>

#include <vector>

#include "exchange_designs.h"

namespace zarni::design::bench {

// One complete RunExchange per iteration; an error when the design ends otherwise than it should.
inline void TimeDesign(benchmark::State& state, const BenchDesign& design) {
    std::vector<double> taps(static_cast<std::size_t>(design.settings.order));
    QuietReporter reporter;
    for (auto _ : state) {
        if (!RunDesign(design, taps, reporter)) {
            state.SkipWithError("unexpected status");
            break;
        }
        benchmark::DoNotOptimize(taps.data());
    }
}

}  // namespace zarni::design::bench
