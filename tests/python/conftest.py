"""Shared helpers of the Python tests: the independent weighted error of a tap list."""
import numpy as np

FINE_POINTS = 4096  # per band, edges included


def amplitude(taps, f, symmetric):
    """A(f) with H(f) = exp(-j 2 pi f M) A(f) (symmetric) or exp(-j 2 pi f M) (-j) A(f)."""
    taps = np.asarray(taps, dtype=float)
    n = np.arange(len(taps)) - (len(taps) - 1) / 2
    angles = 2 * np.pi * np.outer(f, n)
    return (np.cos(angles) if symmetric else np.sin(angles)) @ taps


def weighted_error(taps, bands, desired, weight=None, kind="bandpass", fs=1.0, sign=1.0):
    """Largest |W(f) (D(f) - A(f))| over the bands, summed directly on a fine grid of its own.

    sign = -1 reads antisymmetric taps of the opposite convention (scipy's Hilbert, our
    differentiator's j A). The antisymmetric bands start no lower than 1e-4, where W = weight / f
    of the differentiator stays finite.
    """
    edges = np.asarray(bands, dtype=float) / fs
    weight = np.ones(len(desired)) if weight is None else np.asarray(weight, dtype=float)
    symmetric = kind == "bandpass"
    largest = 0.0
    for b, d in enumerate(desired):
        lower, upper = edges[2 * b], edges[2 * b + 1]
        if not symmetric:
            lower = max(lower, 1e-4)
        f = np.linspace(lower, upper, FINE_POINTS)
        a = sign * amplitude(taps, f, symmetric)
        if kind == "differentiator" and d > 0:
            e = (weight[b] / f) * (d * f - a)
        else:
            e = weight[b] * (d - a)
        largest = max(largest, float(np.max(np.abs(e))))
    return largest
