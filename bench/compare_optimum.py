"""The table of designs whose bands vary, and the half-band low-pass, designed by zarni.design on
the robust exchange and measured on the continuum by an evaluation of our own here (long double
direct sums with golden-section peaks; for the 12288-tap channelizer a 2^24-point FFT), beside
scipy.signal.remez where scipy can pose the design. Prints per design the time, the iterations,
|delta|, the largest weighted error on the continuum and its excess over |delta|, and scipy's.

    PYTHONPATH=<where zarni is installed> /usr/bin/python3 bench/compare_optimum.py [--long]

--long adds the 12288-tap channelizer (about a minute). --flat adds the flat designs of the exchange
bench (bench/compare_remez.py) on the robust exchange before and after the refinement: the optimum
of its grid (scipy's problem, grid='scipy') and the optimum on the continuum (grid='zarni'), each
with its time, iterations and largest weighted error on the continuum, the cost of the true
optimum.
"""
import os
import sys
import time
import warnings

import numpy as np

import zarni

try:
    from scipy.signal import remez as scipy_remez
except ImportError:  # the table runs without scipy
    scipy_remez = None

LD = np.longdouble
SAMPLES = 1 << 14  # per band, before the peaks are refined
GOLDEN = 0.6180339887498949


def inverse_cic_droop(f):
    """1 / the droop of a 4-stage CIC decimating by 5, f at the decimated rate."""
    if f == 0:
        return 1.0
    ratio = np.sin(np.pi * f) / (5 * np.sin(np.pi * f / 5))
    return float(1 / ratio**4)


def value_at(value, lower, upper, f):
    if callable(value):
        return np.array([value(float(x)) for x in f], dtype=LD)
    array = np.asarray(value, dtype=float)
    if array.ndim == 0:
        return np.full(len(f), LD(float(array)))
    return LD(array[0]) + LD(array[1] - array[0]) * (f - LD(lower)) / LD(upper - lower)


def amplitude(taps, f, symmetric):
    taps = np.asarray(taps, dtype=LD)
    n = np.arange(len(taps), dtype=LD) - LD(len(taps) - 1) / 2
    angles = 2 * LD(np.pi) * np.outer(np.asarray(f, dtype=LD), n)
    return (np.cos(angles) if symmetric else np.sin(angles)) @ taps


def continuum_error(taps, bands, desired, weight, symmetric):
    """Largest |W (D - A)| on the continuum: samples, then each local peak by golden section."""
    largest = LD(0)
    for b in range(len(desired)):
        lower, upper = bands[2 * b], bands[2 * b + 1]
        lo = lower if symmetric or lower > 0 else 1e-9
        f = np.linspace(LD(lo), LD(upper), SAMPLES)

        def err(x, b=b, lower=lower, upper=upper):
            x = np.atleast_1d(np.asarray(x, dtype=LD))
            return np.abs(value_at(weight[b], lower, upper, x) *
                          (value_at(desired[b], lower, upper, x) - amplitude(taps, x, symmetric)))
        e = err(f)
        largest = max(largest, e.max())
        inner = np.nonzero((e[1:-1] >= e[:-2]) & (e[1:-1] >= e[2:]))[0] + 1
        low, high = f[inner - 1], f[inner + 1]
        x1, x2 = high - GOLDEN * (high - low), low + GOLDEN * (high - low)
        e1, e2 = err(x1), err(x2)
        for _ in range(40):
            up = e1 < e2
            low = np.where(up, x1, low)
            high = np.where(up, high, x2)
            x1n = np.where(up, x2, high - GOLDEN * (high - low))
            x2n = np.where(up, low + GOLDEN * (high - low), x1)
            e1n = np.where(up, e2, 0)
            e2n = np.where(up, 0, e1)
            new = np.where(up, x2n, x1n)
            en = err(new)
            e1, e2 = np.where(up, e1n, en), np.where(up, en, e2n)
            x1, x2 = x1n, x2n
            largest = max(largest, en.max())
    return float(largest)


def fft_error(taps, bands, desired, weight):
    """The same for long symmetric taps, from a 2^24-point FFT of the taps (double)."""
    size = 1 << 24
    spectrum = np.fft.rfft(taps, size)
    f = np.arange(len(spectrum)) / size
    a = np.real(spectrum * np.exp(2j * np.pi * f * (len(taps) - 1) / 2))
    largest = 0.0
    for b in range(len(desired)):
        lower, upper = bands[2 * b], bands[2 * b + 1]
        keep = (f >= lower) & (f <= upper)
        d = value_at(desired[b], lower, upper, f[keep]).astype(float)
        w = value_at(weight[b], lower, upper, f[keep]).astype(float)
        largest = max(largest, float(np.max(np.abs(w * (d - a[keep])))))
    return largest


CHANNEL_PASS, CHANNEL_STOP = 0.5 * 0.65 / 2048, 0.5 * 1.35 / 2048
# name, numtaps, bands, desired, weight, type, scipy poses it
DESIGNS = [
    ("half-band low-pass 35", 35, [0, 0.2, 0.3, 0.5], [1, 0], [1, 1], "bandpass", True),
    ("CIC compensator 53 (4 stages, /5, then /3)", 53, [0, 0.5 * 0.8 / 3, 0.5 * 1.2 / 3, 0.5],
     [inverse_cic_droop, 0], [1, 1], "bandpass", False),
    ("quarter-band 67, stop weight 10 f/f_stop", 67, [0, 0.1, 0.15, 0.5], [1, 0],
     [1, (10, 10 * 0.5 / 0.15)], "bandpass", False),
    ("differentiator 43, 0-0.45, constant weight", 43, [0, 0.45], [(0, 0.45)], [1],
     "differentiator", False),
]
LONG = ("channelizer 2048 x 6 = 12288, stop weight 4 f/f_stop", 12288,
        [0, CHANNEL_PASS, CHANNEL_STOP, 0.5], [1, 0], [1, (4, 4 * 0.5 / CHANNEL_STOP)],
        "bandpass", False)


def least_ms(run):
    """The least of a few runs, as a shared machine needs, and the result of the last."""
    best = None
    for _ in range(3):
        start = time.perf_counter()
        result = run()
        ms = 1e3 * (time.perf_counter() - start)
        best = ms if best is None else min(best, ms)
    return best, result


def flat_table():
    sys.path.insert(0, os.path.dirname(__file__))
    from compare_remez import scipy_designs  # the exchange bench's designs by name

    print("flat design | grid: ms | iterations | continuum max | continuum: ms | iterations | "
          "continuum max | continuum / grid")
    for name, (numtaps, bands, desired, kind) in scipy_designs().items():
        weight = [1] * len(desired)
        symmetric = kind == "bandpass"
        row = []
        for grid in ("scipy", "zarni"):
            ms, r = least_ms(lambda grid=grid: zarni.design(
                numtaps, bands, desired, type=kind, method="robust", grid=grid, report=False))
            if numtaps > 4096:
                measured = fft_error(r.taps, bands, desired, weight)
            else:
                measured = continuum_error(r.taps, bands, desired, weight, symmetric)
            row.append((ms, r.iterations, measured))
        (gms, git, gerr), (cms, cit, cerr) = row
        print(f"{name} | {gms:.1f} | {git} | {gerr:.6e} | {cms:.1f} | {cit} | {cerr:.6e} | "
              f"{cerr / gerr:.6f}")
        sys.stdout.flush()


def main():
    if "--flat" in sys.argv:
        flat_table()
        return
    designs = DESIGNS + ([LONG] if "--long" in sys.argv else [])
    print("design | ms | iterations | |delta| | continuum max | excess | scipy continuum max")
    for name, numtaps, bands, desired, weight, kind, posed in designs:
        start = time.perf_counter()
        r = zarni.design(numtaps, bands, desired, weight=weight, type=kind, method="robust",
                         report=False)
        ms = 1e3 * (time.perf_counter() - start)
        symmetric = kind == "bandpass"
        taps = -r.taps if kind == "differentiator" else r.taps
        if numtaps > 4096:
            measured = fft_error(taps, bands, desired, weight)
        else:
            measured = continuum_error(taps, bands, desired, weight, symmetric)
        scipy = "cannot pose it"
        if posed and scipy_remez is not None:
            with warnings.catch_warnings():
                warnings.simplefilter("ignore")
                theirs = scipy_remez(numtaps, bands, desired, weight=weight, maxiter=50)
            scipy = f"{continuum_error(theirs, bands, desired, weight, symmetric):.6e}"
        print(f"{name} | {ms:.1f} | {r.iterations} | {r.deviation:.9e} | {measured:.9e} | "
              f"{measured / r.deviation - 1:+.2e} | {scipy} | {r.text}")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
