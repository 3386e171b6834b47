"""Runs bench_exchange and scipy.signal.remez on the same designs and prints the comparison.

Called by compare_remez.sh with the path of bench_exchange and that of the cross build's
bench_exchange_plain.exe (skipped when it does not exist).
"""
import json
import math
import os
import statistics
import subprocess
import sys
import timeit

from scipy.signal import remez

REPETITIONS = 7
HILBERT = [0, 0.02, 0.05, 0.45, 0.48, 0.5]


def scipy_designs():
    """The designs of exchange_designs.h, as remez arguments, under the same names."""
    designs = {
        "default_75_taps": (75, [0, 5000 / 44100, 9000 / 44100, 0.5], [0, 1], "bandpass"),
        "lowpass_255_taps": (255, [0, 0.2, 0.22, 0.5], [1, 0], "bandpass"),
        "lowpass_1023_taps_48000_Hz": (1023, [0, 1000 / 48000, 1100 / 48000, 0.5], [1, 0],
                                       "bandpass"),
        "hilbert_63_taps": (63, HILBERT, [0, 1, 0], "hilbert"),
        "hilbert_255_taps_50_iterations": (255, HILBERT, [0, 1, 0], "hilbert"),
    }
    for n in (255, 511, 1023, 2047):
        designs[f"growth_{n}_taps"] = (n, [0, 0.2, 0.2 + 3 / n, 0.5], [1, 0], "bandpass")
    return designs


def scipy_ms(numtaps, bands, desired, kind):
    run = lambda: remez(numtaps, bands, desired, type=kind, grid_density=16, fs=1.0)
    run()
    number = max(1, int(0.05 / max(timeit.timeit(run, number=1), 1e-6)))
    times = timeit.repeat(run, number=number, repeat=REPETITIONS)
    return statistics.median(times) / number * 1e3


def ours_ms(program, *options):
    out = subprocess.run(
        [program, *options, "--benchmark_format=json",
         f"--benchmark_repetitions={REPETITIONS}", "--benchmark_report_aggregates_only=true"],
        check=True, capture_output=True, text=True).stdout
    result = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            result[b["run_name"].removeprefix("Design/")] = b["real_time"]
    return result


def wine_ms(program, *options):
    runner = os.path.join(os.path.dirname(__file__), "..", "scripts", "wine-run.sh")
    runs = []
    for _ in range(3):
        out = subprocess.run([runner, program, *options], check=True, capture_output=True,
                             text=True).stdout
        runs.append(dict((l.split()[0], float(l.split()[1])) for l in out.splitlines() if l))
    return {name: statistics.median(r[name] for r in runs) for name in runs[0]}


def exponent(times):
    """Least-squares slope of log time over log N for the growth series."""
    points = [(math.log(int(name.split("_")[1])), math.log(t)) for name, t in times.items()]
    mx = sum(x for x, _ in points) / len(points)
    my = sum(y for _, y in points) / len(points)
    return (sum((x - mx) * (y - my) for x, y in points) /
            sum((x - mx) ** 2 for x, _ in points))


def main():
    program, wine_program = sys.argv[1], sys.argv[2]
    designs = scipy_designs()
    ours = ours_ms(program)
    single = ours_ms(program, "--threads=1")
    theirs = {name: scipy_ms(*args) for name, args in designs.items()}
    print(f"{'design':34} {'ours ms':>9} {'1 thread':>9} {'scipy ms':>9} {'ratio':>7}"
          f" {'1 thr ratio':>11}")
    for name in designs:
        print(f"{name:34} {ours[name]:9.3f} {single[name]:9.3f} {theirs[name]:9.3f}"
              f" {ours[name] / theirs[name]:7.3f} {single[name] / theirs[name]:11.3f}")
    growth = lambda t: {n: v for n, v in t.items() if n.startswith("growth_")}
    print(f"growth exponent: ours {exponent(growth(ours)):.2f}, ours on 1 thread"
          f" {exponent(growth(single)):.2f}, scipy {exponent(growth(theirs)):.2f}")
    if os.path.exists(wine_program):
        columns = [(p, o) for o in ([], ["--threads=1"]) for p in ("sse2", "avx2", "avx512")]
        results = []
        for path, options in columns:
            try:
                results.append(wine_ms(wine_program, f"--path={path}", *options))
            except subprocess.CalledProcessError:  # a path this CPU cannot run
                results.append({name: math.nan for name in designs})
        print("i686 build under Wine, ms (the last three on one thread):")
        print(f"{'design':34}" + "".join(f" {p:>8}" for p, _ in columns))
        for name in designs:
            print(f"{name:34}" + "".join(f" {r[name]:8.3f}" for r in results))


if __name__ == "__main__":
    main()
