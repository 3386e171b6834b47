"""Zarni's linear-phase FIR designer: equiripple (Parks-McClellan) designs from Python.

``remez`` takes the arguments of ``scipy.signal.remez`` with their meanings, so code switches by
its import; ``design`` returns the whole result with the per-band report; ``estimate_length`` and
``search_length`` find the length that meets ripple and attenuation figures.

Signs of the antisymmetric types, with f in cycles per sample and M = (numtaps - 1) / 2:
``'differentiator'`` has H(f) = exp(-j 2 pi f M) j A(f) with A approximating desired * f (the ideal
differentiator's sign, as scipy's). ``'hilbert'`` has, with ``hilbert_sign='ideal'``,
H(f) = exp(-j 2 pi f M) (-j) A(f), the ideal transformer -j sgn(w); with ``hilbert_sign='scipy'``
the negative, scipy's. ``remez`` defaults to scipy's sign, ``design`` and ``search_length`` to the
ideal one.

The grid: where the amplitude is forced to 0 at Nyquist (an even symmetric or odd antisymmetric
length) and the last band reaches it, ``grid='scipy'`` (``remez``'s default) ends the last band
where scipy's grid ends it, one or two grid steps below 0.5; ``grid='zarni'`` (``design``'s) keeps
the band as given, as the plug-in does.
"""

import math as _math
import operator as _operator
import warnings as _warnings
from dataclasses import dataclass as _dataclass
from dataclasses import field as _field

import numpy as _np

from . import _zarni

__all__ = ["remez", "design", "estimate_length", "search_length", "DesignResult", "BandReport",
           "LengthEstimate", "LengthSearch", "LengthTrial", "IntegerArgumentError"]

_TYPES = {"bandpass": 0, "differentiator": 1, "hilbert": 2}
_METHODS = {"auto": 0, "specified": 1, "robust": 2}
_HILBERT_SIGNS = {"ideal": 0, "scipy": 1}


@_dataclass(frozen=True)
class BandReport:
    """What the taps achieve in one band, on a grid 16 times finer than the design grid.

    Frequencies are in the unit of ``fs``; the band is the one the design grid covers (an
    antisymmetric design starts one grid step above 0). Where the desired value or weight varies,
    ``desired`` and ``weight`` are their values at ``worst_frequency``, the gains are those of
    A / D (where D is not 0) and ``largest_deviation`` is the deviation from the curve.
    """
    lower: float
    upper: float
    desired: float
    weight: float
    pass_band: bool
    largest_gain_db: float
    smallest_gain_db: float
    ripple_db: float
    attenuation_db: float
    largest_deviation: float
    largest_weighted_error: float
    worst_frequency: float


@_dataclass(frozen=True)
class DesignResult:
    """One design: the taps, the exchange's |delta| and how it ended, the per-band report.

    ``outcome`` is ``'level'`` (text "OK..": the weighted error, measured on the bands as given and
    between grid points, is within 5 % of the level it alternates at and of ``deviation``),
    ``'iteration_limit'`` or ``'broken'`` (text "Results may be bad."), ``'stopped'`` (text
    "Stopped..") or ``'failed'`` (no taps; text is the failure, also for taps that are no
    design: all 0, not numbers or far worse than no filter). ``method`` names the
    exchange that designed the taps; ``fell_back`` is true when the robust exchange took over
    from the specified one.
    """
    taps: _np.ndarray
    deviation: float
    iterations: int
    outcome: str
    text: str
    method: str
    fell_back: bool
    bands: list = _field(default_factory=list)
    largest_weighted_error: float = float("nan")


@_dataclass(frozen=True)
class LengthEstimate:
    """The length the figures need by the Herrmann-Rabiner-Chan formula."""
    numtaps: int
    step: int
    formula_length: float
    transition: int
    reason: str


@_dataclass(frozen=True)
class LengthTrial:
    numtaps: int
    met: bool
    failure: str


@_dataclass(frozen=True)
class LengthSearch:
    """The shortest length found that meets every figure, with its design."""
    estimate: LengthEstimate
    met: bool
    numtaps: int
    weight: _np.ndarray
    design: DesignResult
    trials: list
    explanation: str


def _choice(name, value, choices):
    if not isinstance(value, str) or value not in choices:
        raise ValueError(f"{name}: must be one of {', '.join(repr(c) for c in choices)}, "
                         f"not {value!r}")
    return choices[value]


def _vector(name, values):
    try:
        array = _np.asarray(values, dtype=float)
    except (TypeError, ValueError) as e:
        raise ValueError(f"{name}: must be a sequence of numbers") from e
    if array.ndim > 2 or (array.ndim == 2 and name != "bands"):
        raise ValueError(f"{name}: must be one-dimensional")
    return [float(v) for v in array.ravel()]


_INT32 = range(-2**31, 2**31)


class IntegerArgumentError(TypeError, ValueError):
    """A count given as something other than an integer: a TypeError as scipy raises it, and a
    ValueError as every other refusal of the arguments."""


def _integer(name, value):
    try:
        number = _operator.index(value)
    except TypeError as e:
        raise IntegerArgumentError(
            f"{name}: must be an integer, not {type(value).__name__}") from e
    if number not in _INT32:
        raise ValueError(f"{name}: {number} lies outside the 32-bit integers")
    return number


def _sample_rate(fs, Hz):
    if Hz is not None:
        if fs is not None:
            raise ValueError("Values cannot be given for both 'Hz' and 'fs'.")
        _warnings.warn("'remez' keyword argument 'Hz' is deprecated; use 'fs'",
                      DeprecationWarning, stacklevel=3)
        fs = Hz
    if fs is None:
        return 1.0
    try:
        return float(fs)
    except (TypeError, ValueError) as e:
        raise ValueError("fs: must be a number") from e


_VALUE_FORMS = ("a number, a pair (the values at the band's lower and upper edge), an array of "
                "(f, value) rows or a callable of f")


def _band_value(name, band, value, db):
    """One band's value as the module takes it: (kind, a, b, frequencies, values, db, function)."""
    if callable(value):
        return (3, 0.0, 0.0, [], [], False, value)
    try:
        array = _np.asarray(value, dtype=float)
    except (TypeError, ValueError) as e:
        raise ValueError(f"{name}: band {band + 1} must be {_VALUE_FORMS}") from e
    if array.ndim == 0:
        return (0, float(array), 0.0, [], [], False, None)
    if array.shape == (2,):
        return (1, float(array[0]), float(array[1]), [], [], False, None)
    if array.ndim == 2 and array.shape[1] == 2:
        return (2, 0.0, 0.0, [float(f) for f in array[:, 0]], [float(v) for v in array[:, 1]],
                bool(db), None)
    raise ValueError(f"{name}: band {band + 1} must be {_VALUE_FORMS}, not an array of shape "
                     f"{array.shape}")


def _band_values(name, values, db):
    if callable(values) or isinstance(values, (str, bytes)):
        raise ValueError(f"{name}: must be a sequence with one value per band")
    try:
        items = list(values)
    except TypeError as e:
        raise ValueError(f"{name}: must be a sequence with one value per band") from e
    return [_band_value(name, b, v, db) for b, v in enumerate(items)]


def _varying_bands(bands, desired, weight, desired_db, weight_db):
    edges = _vector("bands", bands)
    gains = _band_values("desired", desired, desired_db)
    if len(edges) % 2 != 0:
        raise ValueError(f"bands: must hold two edges per band, an even count (got {len(edges)})")
    if len(gains) != len(edges) // 2:
        raise ValueError(f"desired: one value per band is needed: {len(edges) // 2} bands, "
                         f"{len(gains)} values")
    weights = ([_band_value("weight", b, 1.0, False) for b in range(len(gains))] if weight is None
               else _band_values("weight", weight, weight_db))
    if len(weights) != len(gains):
        raise ValueError(f"weight: one weight per band is needed: {len(gains)} bands, "
                         f"{len(weights)} weights")
    return edges, gains, weights


def _bands(bands, desired, weight):
    edges = _vector("bands", bands)
    gains = _vector("desired", desired)
    if len(edges) % 2 != 0:
        raise ValueError(f"bands: must hold two edges per band, an even count (got {len(edges)})")
    if len(gains) != len(edges) // 2:
        raise ValueError(f"desired: one value per band is needed: {len(edges) // 2} bands, "
                         f"{len(gains)} values")
    weights = [1.0] * len(gains) if weight is None else _vector("weight", weight)
    if len(weights) != len(gains):
        raise ValueError(f"weight: one weight per band is needed: {len(gains)} bands, "
                         f"{len(weights)} weights")
    return edges, gains, weights


def _result(d):
    fields = dict(d)
    fields["bands"] = [BandReport(**b) for b in d["bands"]]
    return DesignResult(**fields)


_GRIDS = ("zarni", "scipy")
# Where scipy's grid is walked point by point to find its end, at most this many points.
_LONGEST_GRID_WALK = 10**7


def _exact_quotient(fraction, fs):
    """The value in the unit of fs that the design's own division by fs turns into fraction."""
    value = fraction * fs
    for _ in range(4):
        quotient = value / fs
        if quotient == fraction:
            break
        value = _math.nextafter(value, _math.inf if quotient < fraction else -_math.inf)
    return value


def _scipy_grid_edges(numtaps, edges, kind, grid_density, fs):
    """The edges with the last one where scipy's grid ends the last band: where the amplitude is
    forced to 0 at Nyquist, scipy's grid walks the band in steps of 0.5 / (grid_density R) from
    its lower edge, puts the upper edge in place of the last step and drops that point when it
    lies above 0.5 less a step, so that the band ends one or two steps below 0.5."""
    if numtaps < 1 or grid_density < 1 or not edges or not fs > 0:
        return edges
    antisymmetric = kind != _TYPES["bandpass"]
    odd = numtaps % 2 == 1
    if antisymmetric != odd:
        return edges
    r = numtaps // 2 + (1 if odd and not antisymmetric else 0)
    if r < 1:
        return edges
    step = 0.5 / (grid_density * r)
    fractions = [e / fs for e in edges]
    upper = fractions[-1]
    lower = fractions[-2]
    if len(fractions) == 2 and antisymmetric and lower < step:
        lower = step
    if not upper > 0.5 - step or not (upper - lower) / step < _LONGEST_GRID_WALK:
        return edges
    # Each point is the one before plus a step, as scipy adds them; a running sum adds in order.
    count = int((upper - lower) / step) + 3
    points = _np.cumsum(_np.concatenate(([lower], _np.full(count - 1, step))))
    inside = int(_np.count_nonzero(points <= upper))
    if inside < 2 or inside == count:
        # The band is one point, which scipy's grid drops: no edge poses that.
        return edges
    before = float(points[inside - 2])
    return edges[:-1] + [_exact_quotient(before, fs)]


def design(numtaps, bands, desired, *, weight=None, type="bandpass", maxiter=50, grid_density=16,
           fs=None, method="auto", hilbert_sign="ideal", grid="zarni", report=True, Hz=None,
           threads=0, desired_db=False, weight_db=False, continuous=None):
    """Designs an equiripple linear-phase FIR filter and returns the whole DesignResult.

    Each band's ``desired`` and ``weight`` is a number (constant across the band), a pair (the
    values at its lower and upper edge, joined by a straight line), an array of (f, value) rows
    with f rising (joined by straight lines, the end values beyond them; in dB, 20 log10 of the
    amplitude, with ``desired_db`` or ``weight_db``), or a callable of f, called where the exchange
    and the report need it. f is in the unit of ``fs``. Bands that vary are designed by the robust
    exchange; for ``'differentiator'`` a number is the slope (desired * f, weight / f) and a value
    that varies is the amplitude or weight itself: ``desired=[(0, 0.45)]`` over ``[0, 0.45]`` is
    the true differentiator with a constant weight. A callable that returns a value that is not a
    finite number (or, for a weight, not above 0) raises ValueError naming the band and f; its
    own exception leaves as it was raised. The report measures against the varying values.

    Arguments as ``remez``; ``maxiter`` defaults to the plug-in's 50. ``method``: ``'auto'`` (the
    plug-in's exchange where the plug-in could hold the design and it ends level, else the robust
    exchange, kept when it passes its certificate and is better), ``'specified'`` (the
    plug-in's exchange alone: at most 5 bands, edges 0 first and fs/2 last for several bands, no
    differentiator, maxiter at most 50) or ``'robust'`` (alone; level taps that fail the
    certificate end ``'broken'``). ``hilbert_sign`` defaults to ``'ideal'`` (-j sgn(w), the
    negative of scipy's) and ``grid`` to ``'zarni'``: the bands as given, the plug-in's problem,
    which differs from scipy's where the amplitude is forced to 0 at Nyquist (``grid='scipy'``
    poses scipy's, as ``remez`` does, with the robust exchange's optimum on its grid as scipy's;
    ``'zarni'`` takes the optimum on the continuum of the bands). ``continuous`` chooses the
    robust exchange's optimum whatever the grid: on the continuum (True) or on its grid (False,
    as the plug-in's own robust designs take it: with ``grid='zarni'`` the plug-in's taps);
    ``None``, the default, follows ``grid``. ``report=False`` leaves out the per-band report.
    ``threads`` (0 to 16) is how many threads the design may use: 0, the default, takes the
    environment variable ZARNI_THREADS where it holds a count, else the cores the process may
    use; the taps do not depend on it. Invalid arguments raise ValueError naming the argument
    and the rule; a failed exchange returns outcome ``'failed'``.
    """
    edges, gains, weights = _varying_bands(bands, desired, weight, desired_db, weight_db)
    count = _integer("numtaps", numtaps)
    kind = _choice("type", type, _TYPES)
    density = _integer("grid_density", grid_density)
    rate = _sample_rate(fs, Hz)
    exchange = _choice("method", method, _METHODS)
    scipy_grid = _choice("grid", grid, {g: g for g in _GRIDS}) == "scipy"
    if scipy_grid:
        posed = _scipy_grid_edges(count, edges, kind, density, rate)
        if posed != edges and exchange == _METHODS["specified"] and len(edges) > 2:
            raise ValueError("grid: scipy's grid ends the last band below half the sample rate, "
                             "where the specified exchange cannot end it: give grid='zarni' "
                             "with method='specified'")
        edges = posed
    if continuous not in (None, True, False):
        raise ValueError(f"continuous: must be True, False or None, not {continuous!r}")
    return _result(_zarni.design(
        count, edges, gains, weights, kind, rate, density, _integer("maxiter", maxiter), exchange,
        _choice("hilbert_sign", hilbert_sign, _HILBERT_SIGNS), bool(report),
        _integer("threads", threads), not scipy_grid if continuous is None else bool(continuous)))


# scipy's positional parameters after desired, in scipy's order, which scipy has made keyword-only.
_SCIPY_POSITIONAL = ("weight", "Hz", "type", "maxiter", "grid_density", "fs")


def remez(numtaps, bands, desired, *positional, weight=None, type="bandpass", maxiter=25,
          grid_density=16, fs=None, Hz=None, method="auto", hilbert_sign="scipy", grid="scipy",
          threads=0, desired_db=False, weight_db=False, continuous=None):
    """The minimax optimal filter, with the arguments and meanings of scipy.signal.remez.

    Returns the taps as a numpy array. ``bands`` are the edges in the unit of ``fs`` (default
    1, edges then up to 0.5), two per band; ``desired`` and ``weight`` one per band; ``type`` is
    ``'bandpass'``, ``'differentiator'`` (desired * f, weight / f) or ``'hilbert'``. As scipy's
    call it poses scipy's problem: the Hilbert transformer has scipy's sign
    (``hilbert_sign='scipy'``; ``'ideal'`` gives -j sgn(w), ``design``'s default) and the grid
    ends where scipy's does (``grid='scipy'``; ``'zarni'`` keeps the bands as given, as
    ``design`` does). ``method``, ``threads``, bands that vary, ``desired_db``, ``weight_db`` and ``continuous``
    as in ``design``. ``Hz`` is scipy's deprecated
    name of ``fs``. Arguments after ``desired`` given by position, as older scipy took them
    (weight, Hz, type, maxiter, grid_density, fs), are taken with a DeprecationWarning: name
    them.
    Usable taps that are not level within ``maxiter`` iterations are returned with a
    RuntimeWarning, as scipy returns them; a failed exchange, or one that leaves no usable taps,
    raises ValueError.
    """
    if positional:
        if len(positional) > len(_SCIPY_POSITIONAL):
            raise TypeError(f"remez() takes at most {3 + len(_SCIPY_POSITIONAL)} positional "
                            f"arguments but {3 + len(positional)} were given")
        names = _SCIPY_POSITIONAL[:len(positional)]
        _warnings.warn(f"remez: pass {', '.join(names)} by keyword: by position they are "
                       "deprecated, as in scipy", DeprecationWarning, stacklevel=2)
        given = dict(weight=weight, Hz=Hz, type=type, maxiter=maxiter,
                     grid_density=grid_density, fs=fs)
        defaults = dict(weight=None, Hz=None, type="bandpass", maxiter=25, grid_density=16,
                        fs=None)
        for name, value in zip(names, positional):
            if given[name] is not defaults[name]:
                raise TypeError(f"remez() got multiple values for argument '{name}'")
            given[name] = value
        weight, Hz, type, maxiter = given["weight"], given["Hz"], given["type"], given["maxiter"]
        grid_density, fs = given["grid_density"], given["fs"]
    result = design(numtaps, bands, desired, weight=weight, type=type, maxiter=maxiter,
                    grid_density=grid_density, fs=_sample_rate(fs, Hz), method=method,
                    hilbert_sign=hilbert_sign, grid=grid, report=False, threads=threads,
                    desired_db=desired_db, weight_db=weight_db, continuous=continuous)
    if result.outcome == "failed":
        raise ValueError(f"the exchange failed: {result.text}")
    if result.outcome != "level":
        _warnings.warn(f"{result.text} ({result.outcome.replace('_', ' ')} after "
                       f"{result.iterations} iterations)", RuntimeWarning, stacklevel=2)
    return result.taps


def estimate_length(bands, desired, figures_db, *, type="bandpass", fs=None):
    """The length the figures need, by the Herrmann-Rabiner-Chan formula.

    ``figures_db``: one per band, the pass-band ripple allowed (peak to peak, dB) for a band with
    a desired value other than 0, the attenuation required (dB) for a stop band. At most 5 bands.
    """
    edges, gains, _ = _bands(bands, desired, None)
    return LengthEstimate(**_zarni.estimate_length(
        edges, gains, _vector("figures_db", figures_db), _choice("type", type, _TYPES),
        _sample_rate(fs, None)))


def search_length(bands, desired, figures_db, *, weight=None, type="bandpass", maxiter=50,
                  grid_density=16, fs=None, method="auto", hilbert_sign="ideal",
                  weights_from_figures=True, longest=2048, max_trials=64, threads=0):
    """The shortest length that meets ``figures_db``, as zarni-host's ``--order auto`` finds it.

    Starts from ``estimate_length`` and designs lengths one parity step apart until the report
    meets every figure. With ``weights_from_figures`` (bandpass only) the weights follow from the
    figures; otherwise ``weight`` stays. ``'bandpass'`` and ``'hilbert'`` only, at most 5 bands.
    ``threads`` as in ``design``.
    """
    edges, gains, weights = _bands(bands, desired, weight)
    d = _zarni.search_length(
        edges, gains, weights, _vector("figures_db", figures_db), _choice("type", type, _TYPES),
        _sample_rate(fs, None), _integer("grid_density", grid_density),
        _integer("maxiter", maxiter), _choice("method", method, _METHODS),
        _choice("hilbert_sign", hilbert_sign, _HILBERT_SIGNS), bool(weights_from_figures),
        _integer("longest", longest), _integer("max_trials", max_trials),
        _integer("threads", threads))
    return LengthSearch(estimate=LengthEstimate(**d["estimate"]), met=d["met"],
                        numtaps=d["numtaps"], weight=d["weight"], design=_result(d["design"]),
                        trials=[LengthTrial(**t) for t in d["trials"]],
                        explanation=d["explanation"])


def __dir__():
    return sorted(__all__)
