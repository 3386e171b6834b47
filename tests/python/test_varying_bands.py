"""Bands whose desired value and weight vary: a pair (a slope), (f, value) rows (linear or dB), a
callable, in the same desired and weight lists that take scipy's numbers; measured against the
curves by an independent sum, and refused by band and rule."""
import math

import numpy as np
import pytest

import zarni
from conftest import amplitude

FINE = 8192


def inverse_cic_droop(f):
    """1 / the droop of a 4-stage CIC decimating by 5, f at the decimated rate."""
    f = np.asarray(f, dtype=float)
    with np.errstate(invalid="ignore", divide="ignore"):
        ratio = np.sin(np.pi * f) / (5 * np.sin(np.pi * f / 5))
    return np.where(f == 0, 1.0, 1 / ratio**4)


def value_at(value, lower, upper, f, db):
    """A band value across f, by its definition, computed here."""
    if callable(value):
        return np.array([value(x) for x in f])
    array = np.asarray(value, dtype=float)
    if array.ndim == 0:
        return np.full_like(f, float(array))
    if array.shape == (2,):
        return array[0] + (array[1] - array[0]) * (f - lower) / (upper - lower)
    joined = np.interp(f, array[:, 0], array[:, 1])
    return 10 ** (joined / 20) if db else joined


def curve_error(taps, bands, desired, weight, symmetric, fs=1.0, desired_db=False,
                weight_db=False):
    """Largest |W(f) (D(f) - A(f))| over the bands on a fine grid of their own."""
    largest = 0.0
    for b in range(len(desired)):
        lower, upper = bands[2 * b], bands[2 * b + 1]
        f = np.linspace(max(lower, 0 if symmetric else 1e-4 * fs), upper, FINE)
        d = value_at(desired[b], lower, upper, f, desired_db)
        w = value_at(weight[b], lower, upper, f, weight_db)
        a = amplitude(taps, f / fs, symmetric)
        largest = max(largest, float(np.max(np.abs(w * (d - a)))))
    return largest


# name, numtaps, bands, desired, weight, type, fs, desired_db
DESIGNS = [
    ("CIC compensator 53", 53, [0, 0.5 * 0.8 / 3, 0.5 * 1.2 / 3, 0.5],
     [lambda f: float(inverse_cic_droop(f)), 0], [1, 1], "bandpass", 1.0, False),
    ("quarter band 67, weight rising as f", 67, [0, 0.1, 0.15, 0.5], [1, 0],
     [1, (10, 10 * 0.5 / 0.15)], "bandpass", 1.0, False),
    ("true differentiator 43", 43, [0, 0.45], [(0, 0.45)], [1], "differentiator", 1.0, False),
    ("tilt in dB at 48 kHz", 45, [0, 9600, 13440, 24000],
     [np.array([[0, 0], [4000, -2], [9600, -6]]), 0], [np.array([[0, 1], [9600, 3]]), 1],
     "bandpass", 48000.0, True),
]


@pytest.mark.parametrize("name,numtaps,bands,desired,weight,kind,fs,db", DESIGNS,
                         ids=[d[0] for d in DESIGNS])
def test_varying_bands_are_met_on_their_curves(name, numtaps, bands, desired, weight, kind, fs,
                                               db):
    r = zarni.design(numtaps, bands, desired, weight=weight, type=kind, fs=fs, desired_db=db)
    assert (r.outcome, r.method) == ("level", "robust"), r.text
    symmetric = kind == "bandpass"
    taps = -r.taps if kind == "differentiator" else r.taps
    measured = curve_error(taps, bands, desired, weight, symmetric, fs, desired_db=db)
    assert r.deviation * 0.999 <= measured <= r.deviation * 1.05
    assert r.largest_weighted_error == pytest.approx(measured, rel=0.01)
    assert r.bands[0].pass_band
    taps_again = zarni.remez(numtaps, bands, desired, weight=weight, type=kind, fs=fs,
                             desired_db=db, maxiter=50, grid="zarni", hilbert_sign="ideal")
    assert np.array_equal(taps_again, r.taps)


def test_constants_in_every_form_give_the_same_taps():
    bands, constant = [0, 0.2, 0.3, 0.5], zarni.remez(31, [0, 0.2, 0.3, 0.5], [1, 0],
                                                        weight=[1, 2], method="robust")
    for form in [(2, 2), np.array([[0.3, 2]]), lambda f: 2.0]:
        taps = zarni.remez(31, bands, [1, 0], weight=[1, form], method="robust")
        assert np.array_equal(taps, constant), form


NAN = math.nan
GOOD = dict(numtaps=31, bands=[0, 0.2, 0.3, 0.5], desired=[1, 0])
REFUSALS = [
    (dict(desired=[1, (0, NAN)]), "desired: band 2"),
    (dict(desired=[1, (0, 1, 2)]), "desired: band 2 must be a number, a pair"),
    (dict(desired=[1, "zero"]), "desired: band 2 must be"),
    (dict(desired=[1, np.array([[0.3, 0], [0.3, 0]])]), "desired: band 2's desired value: point 2"),
    (dict(desired=[1, np.array([[0.3, 0], [0.7, 0]])]), "desired: band 2's desired value: point 2"),
    (dict(weight=[1, (1, -1)]), "weight: band 2's weight"),
    (dict(weight=[1, np.array([[0.3, 1], [0.4, 0]])]), "weight: band 2's weight: point 2"),
    (dict(desired=[1, lambda f: NAN if f > 0.4 else 0]),
     "desired: band 2's desired value function gives nan at 0.4"),
    (dict(weight=[1, lambda f: 1 - 3 * f]), "weight: band 2's weight function gives -"),
    (dict(desired=[1, lambda f: "zero"]), "must be real number"),
    (dict(desired=[1, 0], method="specified", weight=[(1, 2), 1]), "method"),
]


@pytest.mark.parametrize("changes,says", REFUSALS, ids=[str(r[1]) for r in REFUSALS])
def test_refusals_name_the_band_and_rule(changes, says):
    with pytest.raises((ValueError, TypeError)) as refused:
        zarni.design(**{**GOOD, **changes})
    assert str(refused.value).startswith(says), str(refused.value)


def test_a_callables_own_exception_leaves_as_raised():
    def broken(f):
        raise ZeroDivisionError("no value at " + str(f))
    with pytest.raises(ZeroDivisionError, match="no value at"):
        zarni.remez(31, [0, 0.2, 0.3, 0.5], [broken, 0])
