"""Runs bench_exchange and scipy.signal.remez on the same designs and prints the comparison.

Called by compare_remez.sh with the paths of bench_exchange, the cross build's
bench_exchange_plain.exe, bench_robust and the cross build's bench_robust.exe (a missing cross
build is skipped).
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


ROBUST_GROWTH = (1023, 2047, 4095, 8191, 16383, 32767)
# scipy takes minutes beyond this length: one run each there.
SCIPY_REPEATED_UP_TO = 8191


def robust_runs(program, *options):
    """bench_robust's lines: name -> (ms, iterations, deviation, certificate)."""
    out = subprocess.run([program, "--only=growth", *options], check=True, capture_output=True,
                         text=True).stdout
    result = {}
    for line in out.splitlines():
        name, ms, iterations, deviation, certificate = line.split()[:5]
        result[name] = (float(ms), int(iterations), float(deviation), certificate)
    return result


def scipy_growth_ms(n):
    """scipy's time on the 3 / N low-pass of n taps, or the text of its failure."""
    args = (n, [0, 0.2, 0.2 + 3 / n, 0.5], [1, 0], "bandpass")
    try:
        if n <= SCIPY_REPEATED_UP_TO:
            return scipy_ms(*args)
        return timeit.timeit(lambda: remez(n, args[1], args[2], type=args[3], grid_density=16,
                                           fs=1.0), number=1) * 1e3
    except Exception as failure:  # the peer's own failure is a result too
        return f"fails: {failure}"


def robust_section(program, wine_program):
    ours = robust_runs(program)
    single = robust_runs(program, "--threads=1")
    theirs = {f"growth_{n}_taps": scipy_growth_ms(n) for n in ROBUST_GROWTH}
    print("robust exchange, low-pass with a transition of 3 / N:")
    print(f"{'design':20} {'ours ms':>10} {'1 thread':>10} {'scipy ms':>10} {'ratio':>7}"
          f" {'1 thr ratio':>11} {'iter':>5} {'certificate':>11}")
    for name, theirs_ms in theirs.items():
        ms, iterations, _, certificate = ours[name]
        one = single[name][0]
        if isinstance(theirs_ms, str):
            print(f"{name:20} {ms:10.1f} {one:10.1f} {'-':>10} {'-':>7} {'-':>11}"
                  f" {iterations:5d} {certificate:>11}  scipy {theirs_ms}")
            continue
        print(f"{name:20} {ms:10.1f} {one:10.1f} {theirs_ms:10.1f} {ms / theirs_ms:7.3f}"
              f" {one / theirs_ms:11.3f} {iterations:5d} {certificate:>11}")
    timed = {n: t for n, t in theirs.items() if not isinstance(t, str)}
    print(f"growth exponent 1023 to 32767: ours {exponent({n: v[0] for n, v in ours.items()}):.2f},"
          f" ours on 1 thread {exponent({n: v[0] for n, v in single.items()}):.2f}, scipy"
          f" {exponent(timed):.2f} (over {len(timed)} lengths)")
    if os.path.exists(wine_program):
        runner = os.path.join(os.path.dirname(__file__), "..", "scripts", "wine-run.sh")
        for options in ([], ["--threads=1"]):
            out = subprocess.run([runner, wine_program, "--only=growth_8191", *options],
                                 check=True, capture_output=True, text=True).stdout.split()
            print(f"i686 build under Wine, growth_8191_taps{' on 1 thread' if options else ''}:"
                  f" {float(out[1]):.1f} ms, {out[2]} iterations, certificate {out[4]}")


def exponent(times):
    """Least-squares slope of log time over log N for the growth series."""
    points = [(math.log(int(name.split("_")[1])), math.log(t)) for name, t in times.items()]
    mx = sum(x for x, _ in points) / len(points)
    my = sum(y for _, y in points) / len(points)
    return (sum((x - mx) * (y - my) for x, y in points) /
            sum((x - mx) ** 2 for x, _ in points))


def main():
    program, wine_program = sys.argv[1], sys.argv[2]
    robust_program = sys.argv[3] if len(sys.argv) > 3 else None
    wine_robust_program = sys.argv[4] if len(sys.argv) > 4 else ""
    designs = scipy_designs()
    ours = ours_ms(program)
    single = ours_ms(program, "--threads=1")
    theirs = {name: scipy_ms(*args) for name, args in designs.items()}
    print(f"{'design':34} {'ours ms':>9} {'1 thread':>9} {'scipy ms':>9} {'ratio':>7}"
          f" {'1 thr ratio':>11}")
    for name in designs:
        if name not in ours or name not in single:  # the bench refused its status
            print(f"{name:34} {'-':>9} {'-':>9} {theirs[name]:9.3f}  (our run ended otherwise)")
            continue
        print(f"{name:34} {ours[name]:9.3f} {single[name]:9.3f} {theirs[name]:9.3f}"
              f" {ours[name] / theirs[name]:7.3f} {single[name] / theirs[name]:11.3f}")
    growth = lambda t: {n: v for n, v in t.items() if n.startswith("growth_") and n in ours}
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
    if robust_program:
        robust_section(robust_program, wine_robust_program)


if __name__ == "__main__":
    main()
