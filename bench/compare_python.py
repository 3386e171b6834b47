"""Times zarni beside scipy.signal.remez on the same arguments, in one run on the cores the process
may use, and prints the ratio with the path that designed our taps and both largest weighted
errors. The rows: the designs of exchange_designs.h, a five-band 201-tap filter, the long
low-passes with a transition of 3 / N, the robust exchange on one thread and the longest design.
Where both exchanges design a row, each is timed alone too, and auto is set beside the faster.

    PYTHONPATH=<where zarni is installed> taskset -c 0-5 /usr/bin/python3 bench/compare_python.py
        [--long] [--longest] [--cores] [--floor build/bench/bench_kernel_floor]
        [--table-cores N]

--long adds the low-passes of 4095, 8191 and 16383 taps and the robust exchange alone on one
thread at 4095 and 8191 taps; --longest adds 32767 taps (ours alone: scipy takes minutes there).
--cores then narrows the process to 2, 6 and all of its cores in turn and sets the default
thread count beside the best fixed one. --floor runs the named kernel floor bench on the same
cores and prints its table: the dialog's error kernel and exchange loop beside their division floor.
--table-cores N runs the table and the floor on the first N of the cores given, the thread table
still on all of them: on a whole machine, `--long --longest --cores --table-cores 6 --floor ...`
prints every figure in one run.
A module without the threads argument runs the rows that need it on its default threads and says so.
"""
import os
import subprocess
import sys
import timeit
import warnings

from scipy.signal import remez as scipy_remez

import zarni

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "python"))
from compare_remez import scipy_designs  # noqa: E402  the bench designs by name
from conftest import weighted_error  # noqa: E402  the independent weighted error

REPETITIONS = 5
MAXITER = 50  # the plug-in's limit, which the bench designs are named for
# Beyond this many taps a run takes seconds: fewer repetitions.
REPEATED_UP_TO = 8191
# Rows both exchanges design, where each exchange alone is timed too.
BOTH_EXCHANGES = ("default_75_taps", "lowpass_255_taps", "lowpass_1023_taps_48000_Hz",
                  "hilbert_63_taps", "bandpass_5_bands_201_taps", "hilbert_255_taps_50_iterations",
                  "growth_255_taps", "growth_511_taps", "growth_1023_taps", "growth_2047_taps")
# The cores --cores narrows the process to, where it has that many.
CORE_COUNTS = (2, 6)
# Fixed thread counts set beside the default, up to the cores given.
FIXED_THREADS = (1, 2, 3, 4, 6, 8, 10, 12, 15)
# The designs of the thread table: the specified exchange and the robust one, each long enough
# to thread.
THREAD_ROWS = {
    "lowpass_1023_taps_48000_Hz": (1023, [0, 1000 / 48000, 1100 / 48000, 0.5], [1, 0], "specified"),
    "lowpass_4095_taps_3_over_N": (4095, [0, 0.2, 0.2 + 3 / 4095, 0.5], [1, 0], "robust"),
}


def median_ms(run, numtaps):
    if numtaps > REPEATED_UP_TO:
        return timeit.timeit(run, number=1) * 1e3
    run()
    number = max(1, int(0.2 / max(timeit.timeit(run, number=1), 1e-6)))
    # The least of the repetitions: on a shared machine the others carry its load.
    return min(timeit.repeat(run, number=number, repeat=REPETITIONS)) / number * 1e3


def designs(long_rows, longest):
    """name -> (numtaps, bands, desired, type, method, threads, with scipy)."""
    rows = {name: (*args, "auto", 0, True) for name, args in scipy_designs().items()}
    rows["bandpass_5_bands_201_taps"] = (
        201, [0, 0.08, 0.11, 0.18, 0.21, 0.28, 0.31, 0.38, 0.41, 0.5], [0, 1, 0, 1, 0],
        "bandpass", "auto", 0, True)
    lengths = ((4095, 8191, 16383) if long_rows else ()) + ((32767,) if longest else ())
    for n in lengths:
        rows[f"lowpass_{n}_taps_3_over_N"] = (n, [0, 0.2, 0.2 + 3 / n, 0.5], [1, 0], "bandpass",
                                              "auto", 0, n <= 16383)
    if long_rows:
        for n in (4095, 8191):
            rows[f"robust_{n}_taps_1_thread"] = (n, [0, 0.2, 0.2 + 3 / n, 0.5], [1, 0],
                                                 "bandpass", "robust", 1, True)
    return rows


def cpu_ms(numtaps, bands, desired, method, threads):
    """Processor time of the whole process per design, all its threads counted."""
    run = lambda: zarni.remez(numtaps, bands, desired, grid_density=16, fs=1.0, maxiter=MAXITER,
                              method=method, threads=threads)
    run()
    count = max(1, int(0.5 / max(timeit.timeit(run, number=1), 1e-6)))
    start = os.times()
    for _ in range(count):
        run()
    end = os.times()
    return (end.user + end.system - start.user - start.system) / count * 1e3


def thread_table(threaded):
    """Per core count: the default threads' time beside the best fixed count's."""
    if not threaded:
        print("thread table: this module has no threads argument")
        return
    given = sorted(os.sched_getaffinity(0))
    counts = [k for k in CORE_COUNTS if k < len(given)] + [len(given)]
    print(f"{'cores':>5} {'design':34} {'default ms':>10} {'best fixed ms':>13} {'threads':>7} "
          f"{'ratio':>7} {'cpu over 1':>11}")
    try:
        for k in counts:
            os.sched_setaffinity(0, given[:k])
            for name, (numtaps, bands, desired, method) in THREAD_ROWS.items():
                def timed(threads):
                    run = lambda: zarni.remez(numtaps, bands, desired, grid_density=16, fs=1.0,
                                              maxiter=MAXITER, method=method, threads=threads)
                    return median_ms(run, numtaps)
                default_ms = timed(0)
                best_ms, best = min((timed(t), t) for t in FIXED_THREADS if t <= k)
                # What the default's threads spend beyond one thread's work: waiting and handing
                # over, where idle helpers spinning would show.
                extra = cpu_ms(numtaps, bands, desired, method, 0) / cpu_ms(
                    numtaps, bands, desired, method, 1) - 1
                print(f"{k:5} {name:34} {default_ms:10.2f} {best_ms:13.2f} {best:7} "
                      f"{default_ms / best_ms:7.3f} {extra:11.1%}")
    finally:
        os.sched_setaffinity(0, given)


def takes_threads():
    try:
        zarni.design(11, [0, 0.2, 0.3, 0.5], [1, 0], threads=1, report=False)
        return True
    except TypeError:
        return False


def main():
    options = sys.argv[1:]
    rows = designs("--long" in options, "--longest" in options)
    threaded = takes_threads()
    given = sorted(os.sched_getaffinity(0))
    if "--table-cores" in options:
        os.sched_setaffinity(0, given[:int(options[options.index("--table-cores") + 1])])
    print(f"cores: {len(os.sched_getaffinity(0))} ({sorted(os.sched_getaffinity(0))}), "
          f"threads argument: {'yes' if threaded else 'no'}")
    print(f"{'design':34} {'zarni ms':>9} {'scipy ms':>9} {'ratio':>7}  {'path':9} "
          f"{'robust ms':>9} {'ratio':>7} {'specified ms':>12} {'auto/faster':>11} "
          f"{'zarni error':>11} {'scipy error':>11}")
    warnings.simplefilter("ignore", RuntimeWarning)
    scipy_cache = {}
    for name, (numtaps, bands, desired, kind, method, threads, with_scipy) in rows.items():
        args = dict(type=kind, grid_density=16, fs=1.0, maxiter=MAXITER, method=method)
        if threaded and threads:
            args["threads"] = threads
        ours = lambda a=args: zarni.remez(numtaps, bands, desired, **a)
        our_ms = median_ms(ours, numtaps)
        # The problem remez poses, for the path and the error.
        record = zarni.design(numtaps, bands, desired, grid="scipy", **args)
        our_error = weighted_error(record.taps, bands, desired, kind=kind)
        key = (numtaps, tuple(bands), tuple(desired), kind)
        if with_scipy and key not in scipy_cache:
            theirs = lambda: scipy_remez(numtaps, bands, desired, type=kind, grid_density=16,
                                         fs=1.0, maxiter=MAXITER)
            sign = -1.0 if kind == "hilbert" else 1.0  # scipy's Hilbert sign is the opposite
            scipy_cache[key] = (median_ms(theirs, numtaps),
                                weighted_error(sign * theirs(), bands, desired, kind=kind))
        their_ms, their_error = scipy_cache.get(key, (float("nan"), float("nan")))
        note = "" if threaded or not threads else "  (default threads)"
        alone_text = f"{'-':>9} {'-':>7} {'-':>12} {'-':>11}"
        if name in BOTH_EXCHANGES:
            alone_args, auto_ms = args, our_ms
            try:
                zarni.remez(numtaps, bands, desired, **{**args, "method": "specified"})
            except ValueError:
                # scipy's grid ends this design where only the robust exchange can: the three
                # runs set side by side take our grid.
                alone_args = {**args, "grid": "zarni"}
                auto_ms = median_ms(lambda: zarni.remez(numtaps, bands, desired, **alone_args),
                                    numtaps)
                note += "  (auto/faster on our grid)"
            alone_ms = {}
            for alone in ("robust", "specified"):
                run = lambda a={**alone_args, "method": alone}: zarni.remez(numtaps, bands,
                                                                           desired, **a)
                try:
                    alone_ms[alone] = median_ms(run, numtaps)
                except ValueError:  # no usable taps: that exchange alone cannot design it
                    alone_ms[alone] = float("inf")
            faster = min(alone_ms.values())
            alone_text = (f"{alone_ms['robust']:9.2f} {alone_ms['robust'] / their_ms:7.3f} "
                          f"{alone_ms['specified']:12.2f} {auto_ms / faster:11.3f}")
        print(f"{name:34} {our_ms:9.2f} {their_ms:9.2f} {our_ms / their_ms:7.3f}  "
              f"{record.method:9} {alone_text} {our_error:11.4g} {their_error:11.4g}{note}")
    if "--floor" in options:
        floor = options[options.index("--floor") + 1]
        print(subprocess.run([floor], check=True, capture_output=True, text=True).stdout, end="")
    os.sched_setaffinity(0, given)
    if "--cores" in options:
        thread_table(threaded)


if __name__ == "__main__":
    main()
