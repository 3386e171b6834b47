// Our cos and sin against the C++ library's on the angles the engine uses: the grid angles
// 2*pi*f and the k*x arguments of the impulse response. Compare ns per call of the pairs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "design/numerics/math_constants.h"
#include "design/numerics/sincos.h"

namespace {

constexpr int kGridDivisions = 400000;
constexpr int kTaps = 255;
constexpr int kMaxK = 2000;
constexpr int kKStep = 7;

const std::vector<double>& gridAngles() {
    static const std::vector<double> angles = [] {
        std::vector<double> a;
        for (int i = 0; i <= kGridDivisions / 2; ++i) {
            a.push_back(zarni::design::kTwoPi * (static_cast<double>(i) / kGridDivisions));
        }
        return a;
    }();
    return angles;
}

// k * x with x = (n - M) * 2*pi / N for an N-tap response, k up to a few thousand.
const std::vector<double>& responseAngles() {
    static const std::vector<double> angles = [] {
        std::vector<double> a;
        const int half = (kTaps - 1) / 2;
        for (int n = 0; n < kTaps; ++n) {
            const double x = (n - half) * zarni::design::kTwoPi / kTaps;
            for (int k = 1; k <= kMaxK; k += kKStep) {
                a.push_back(k * x);
            }
        }
        return a;
    }();
    return angles;
}

template <double (*F)(double)>
void run(benchmark::State& state, const std::vector<double>& args) {
    for (auto _ : state) {
        double sum = 0.0;
        for (const double x : args) {
            sum += F(x);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * args.size()));
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations() * args.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

double libraryCos(double x) {
    return std::cos(x);
}
double librarySin(double x) {
    return std::sin(x);
}

void BM_GridCosOurs(benchmark::State& s) {
    run<zarni::design::cos>(s, gridAngles());
}
void BM_GridCosLibrary(benchmark::State& s) {
    run<libraryCos>(s, gridAngles());
}
void BM_GridSinOurs(benchmark::State& s) {
    run<zarni::design::sin>(s, gridAngles());
}
void BM_GridSinLibrary(benchmark::State& s) {
    run<librarySin>(s, gridAngles());
}
void BM_ResponseCosOurs(benchmark::State& s) {
    run<zarni::design::cos>(s, responseAngles());
}
void BM_ResponseCosLibrary(benchmark::State& s) {
    run<libraryCos>(s, responseAngles());
}
void BM_ResponseSinOurs(benchmark::State& s) {
    run<zarni::design::sin>(s, responseAngles());
}
void BM_ResponseSinLibrary(benchmark::State& s) {
    run<librarySin>(s, responseAngles());
}

}  // namespace

// The least time of the repetitions: on a shared machine the other figures carry its noise.
double least(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

#define SINCOS_BENCHMARK(f) BENCHMARK(f)->ComputeStatistics("min", least)

SINCOS_BENCHMARK(BM_GridCosOurs);
SINCOS_BENCHMARK(BM_GridCosLibrary);
SINCOS_BENCHMARK(BM_GridSinOurs);
SINCOS_BENCHMARK(BM_GridSinLibrary);
SINCOS_BENCHMARK(BM_ResponseCosOurs);
SINCOS_BENCHMARK(BM_ResponseCosLibrary);
SINCOS_BENCHMARK(BM_ResponseSinOurs);
SINCOS_BENCHMARK(BM_ResponseSinLibrary);
