// The plot's response computation (transform, levels, curve; with and without drawing) and our
// transform alone against FFTW's.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "display/fft.h"
#include "display/fft_path.h"
#include "display/response.h"

#include "display/graph.h"

namespace {

constexpr std::int32_t kPlotWidth = 256;
constexpr std::int32_t kPlotHeight = 178;

std::vector<double> Coefficients(std::int64_t count) {
    std::vector<double> h(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < h.size(); ++i) {
        h[i] = std::sin(0.37 * static_cast<double>(i)) / (1.0 + static_cast<double>(i));
    }
    return h;
}

// Spectrum, levels and curve, without drawing.
void BM_PlotResponseMath(benchmark::State& state) {
    const std::vector<double> h = Coefficients(state.range(0));
    const auto count = static_cast<std::int32_t>(h.size());
    zarni::display::PlotState plot;
    for (auto _ : state) {
        std::vector<double> levels =
            zarni::display::ComputeSpectrumLevels(h.data(), count, kPlotWidth);
        zarni::display::ApplySpectrum(plot, static_cast<std::int32_t>(levels.size()), levels.data(),
                                      kPlotWidth, kPlotHeight);
        benchmark::DoNotOptimize(plot.points.data());
    }
}
BENCHMARK(BM_PlotResponseMath)->Arg(75)->Arg(4096)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

// The whole PlotResponse of the plot window, with rendering and repaint.
void BM_PlotResponseDrawn(benchmark::State& state) {
    const std::vector<double> h = Coefficients(state.range(0));
    zarni::display::Graph graph(zarni::platform::NativeWindow{}, {490, 20, 798, 220}, 44100.0);
    for (auto _ : state) {
        graph.PlotResponse(h.data(), static_cast<std::int32_t>(h.size()));
    }
}
BENCHMARK(BM_PlotResponseDrawn)->Arg(75)->Arg(4096)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

std::vector<zarni::display::Complex> Signal(std::int64_t n) {
    std::vector<zarni::display::Complex> x(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = {std::sin(0.37 * static_cast<double>(i)), 0.0};
    }
    return x;
}

// The least time of the repetitions: on a shared machine the other figures carry its noise.
double Least(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

// Our transform, set up once; the copy restores the input each round.
void BM_FftOurs(benchmark::State& state) {
    const std::vector<zarni::display::Complex> input = Signal(state.range(0));
    std::vector<zarni::display::Complex> work = input;
    const zarni::display::Fft fft(input.size());
    for (auto _ : state) {
        work = input;
        fft.Forward(work.data());
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(BM_FftOurs)
    ->ComputeStatistics("min", Least)
    ->Arg(512)
    ->Arg(65536)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMicrosecond);

// The same on the SSE2 butterflies alone, the path of CPUs without AVX.
void BM_FftOursSse2(benchmark::State& state) {
    zarni::display::ForceFftPath(zarni::display::FftPath::kSse2);
    BM_FftOurs(state);
    zarni::display::UnforceFftPath();
}
BENCHMARK(BM_FftOursSse2)
    ->ComputeStatistics("min", Least)
    ->Arg(512)
    ->Arg(65536)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMicrosecond);

// Our transform with its set-up, as the plot runs it.
void BM_FftOursWithSetup(benchmark::State& state) {
    const std::vector<zarni::display::Complex> input = Signal(state.range(0));
    std::vector<zarni::display::Complex> work = input;
    for (auto _ : state) {
        work = input;
        const zarni::display::Fft fft(input.size());
        fft.Forward(work.data());
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(BM_FftOursWithSetup)
    ->ComputeStatistics("min", Least)
    ->Arg(512)
    ->Arg(65536)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMicrosecond);

// FFTW's complex transform, planned once with FFTW_MEASURE, in place like ours.
void BM_FftFftw(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    const std::vector<zarni::display::Complex> input = Signal(n);
    auto* work = static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * n));
    const fftw_plan plan = fftw_plan_dft_1d(n, work, work, FFTW_FORWARD, FFTW_MEASURE);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            work[i][0] = input[static_cast<std::size_t>(i)].re;
            work[i][1] = input[static_cast<std::size_t>(i)].im;
        }
        fftw_execute(plan);
        benchmark::DoNotOptimize(work);
    }
    fftw_destroy_plan(plan);
    fftw_free(work);
}
BENCHMARK(BM_FftFftw)
    ->ComputeStatistics("min", Least)
    ->Arg(512)
    ->Arg(65536)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
