"""Times zarni.remez beside scipy.signal.remez on the designs of exchange_designs.h, the same
arguments for both, in one run, and prints the ratio with the path that designed our taps and
both largest weighted errors.

    PYTHONPATH=<where zarni is installed> /usr/bin/python3 bench/compare_python.py [--long]

--long adds the low-pass filters of 4095 and 8191 taps with a transition of 3 / N.
"""
import os
import statistics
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


def median_ms(run):
    run()
    number = max(1, int(0.2 / max(timeit.timeit(run, number=1), 1e-6)))
    return statistics.median(timeit.repeat(run, number=number, repeat=REPETITIONS)) / number * 1e3


def main():
    designs = scipy_designs()
    if "--long" in sys.argv[1:]:
        for n in (4095, 8191):
            designs[f"lowpass_{n}_taps_3_over_N"] = (n, [0, 0.2, 0.2 + 3 / n, 0.5], [1, 0],
                                                     "bandpass")
    print(f"{'design':34} {'zarni ms':>9} {'scipy ms':>9} {'ratio':>7}  {'path':9} "
          f"{'zarni error':>11} {'scipy error':>11}")
    warnings.simplefilter("ignore", RuntimeWarning)
    for name, (numtaps, bands, desired, kind) in designs.items():
        args = dict(type=kind, grid_density=16, fs=1.0, maxiter=MAXITER)
        ours = lambda: zarni.remez(numtaps, bands, desired, **args)
        theirs = lambda: scipy_remez(numtaps, bands, desired, **args)
        our_ms, their_ms = median_ms(ours), median_ms(theirs)
        record = zarni.design(numtaps, bands, desired, **args)
        sign = -1.0 if kind == "hilbert" else 1.0  # scipy's Hilbert sign is the opposite
        their_error = weighted_error(sign * theirs(), bands, desired, kind=kind)
        our_error = weighted_error(record.taps, bands, desired, kind=kind)
        print(f"{name:34} {our_ms:9.2f} {their_ms:9.2f} {our_ms / their_ms:7.3f}  "
              f"{record.method:9} {our_error:11.4g} {their_error:11.4g}")


if __name__ == "__main__":
    main()
