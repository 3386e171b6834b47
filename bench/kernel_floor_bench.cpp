// The dialog's error kernel against its floor: one evaluation of the error over the grid takes
// G (R + 1) divisions, G (R + 1) / 4 vdivpd on AVX2. Prints the measured time of one vdivpd, then
// for each design G, R + 1, the time of one evaluation with the nodes the design ended with, and
// that time over the floor, then the same for one whole pass of the exchange loop, on one thread
// and on the design's default threads (the floor then shared by the threads). Takes --path=... and
// --threads=N like bench_exchange.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <vector>

#include "design/dialog_exchange/evaluate_error.h"
#include "design/dialog_exchange/locate_extremals.h"
#include "design/dialog_exchange/solve_interpolation.h"
#include "design/dialog_exchange/workspace.h"
#include "design/threads/design_threads.h"
#include "design/work_bound.h"
#include "divide_rate.h"
#include "exchange_designs.h"

namespace {

using namespace zarni::design;
using namespace zarni::design::bench;
using Clock = std::chrono::steady_clock;

constexpr long kDivideSamples = 1L << 26;
constexpr int kRepetitions = 7;
constexpr double kLeastSeconds = 0.05;
constexpr int kLanes = 4;

// The least time of one call of `run` over several repetitions, in nanoseconds.
template <typename Run>
double LeastTime(Run run) {
    double least = 1e300;
    for (int rep = 0; rep < kRepetitions; ++rep) {
        long runs = 0;
        const Clock::time_point start = Clock::now();
        double seconds = 0.0;
        do {
            run();
            ++runs;
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        } while (seconds < kLeastSeconds);
        least = std::min(least, seconds * 1e9 / static_cast<double>(runs));
    }
    return least;
}

}  // namespace

int main(int argc, char** argv) {
    if (!ApplyRunOptions(argc, argv)) {
        std::fprintf(stderr, "this CPU cannot run the path asked for\n");
        return 1;
    }
    if (!ErrorPathSupported(ErrorPath::kAvx2)) {
        std::fprintf(stderr, "the floor is measured with AVX2, which this CPU lacks\n");
        return 1;
    }
    double divide = 1e300;
    for (int rep = 0; rep < kRepetitions; ++rep) {
        divide = std::min(divide, DivideNanosecondsAvx2(kDivideSamples));
    }
    std::printf("vdivpd (4 lanes): %.3f ns\n", divide);
    std::printf("%-28s %6s %5s %3s %9s %9s %7s %9s %7s\n", "design", "G", "R+1", "thr", "floor us",
                "kernel us", "ratio", "iter us", "ratio");
    for (const BenchDesign& design : BenchDesigns()) {
        if (design.name != "default_75_taps" && design.name != "lowpass_255_taps" &&
            design.name != "lowpass_1023_taps_48000_Hz") {
            continue;
        }
        std::vector<double> taps(static_cast<std::size_t>(design.settings.order));
        QuietReporter reporter;
        if (!RunDesign(design, taps, reporter)) {
            std::fprintf(stderr, "%s: unexpected status\n", design.name.c_str());
            return 1;
        }
        // The workspace keeps the grid and the last interpolation of the design.
        Workspace& ws = DesignWorkspace();
        const auto gridSize = static_cast<std::int32_t>(ws.gridCos.size());
        const auto nodes = static_cast<std::int32_t>(ws.nodeCos.size());
        const double floor =
            static_cast<double>(gridSize) * nodes / kLanes * divide;  // nanoseconds
        const std::int32_t r = nodes - 1;
        const int count =
            ThreadsFor(IterationDivisions(gridSize, r), kThreadedWork, kWorkPerThread);
        DesignThreads threads(count);
        for (DesignThreads* on : {static_cast<DesignThreads*>(nullptr), &threads}) {
            const int used = on == nullptr ? 1 : on->Count();
            const double kernel =
                LeastTime([&] { EvaluateError(ws, r, gridSize, reporter, nullptr, on); });
            // The stages of one pass of the exchange loop; at the design's end they find the
            // extremal set they start from.
            const double iteration = LeastTime([&] {
                SolveInterpolation(ws, r, nullptr, on);
                EvaluateError(ws, r, gridSize, reporter, nullptr, on);
                LocateExtremals(ws, r, gridSize, reporter);
            });
            std::printf("%-28s %6d %5d %3d %9.1f %9.1f %7.3f %9.1f %7.3f\n", design.name.c_str(),
                        gridSize, nodes, used, floor / used / 1e3, kernel / 1e3,
                        kernel * used / floor, iteration / 1e3, iteration * used / floor);
        }
    }
    return 0;
}
