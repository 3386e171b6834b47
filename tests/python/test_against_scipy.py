"""Designs beside scipy.signal.remez: the same taps where both converge, never a larger weighted
error by an independent measure."""
import warnings

import numpy as np
import pytest

import zarni
from conftest import weighted_error

signal = pytest.importorskip("scipy.signal")

SEVEN_BANDS = ([0, .05, .07, .1, .12, .15, .17, .2, .22, .3, .32, .4, .42, .5],
               [0, 1, 0, 1, 0, 1, 0], [1, 1, 1, 2, 1, 1, 3])

# name, numtaps, bands, desired, weight, type, fs
DESIGNS = [
    ("default high-pass 75", 75, [0, 5000, 9000, 22050], [0, 1], None, "bandpass", 44100),
    ("low-pass 255", 255, [0, 0.2, 0.22, 0.5], [1, 0], None, "bandpass", 1.0),
    ("even low-pass 64, weighted", 64, [0, 0.2, 0.25, 0.5], [1, 0], [1, 10], "bandpass", 1.0),
    ("band-pass 63 at 22050 Hz", 63, [0, 1740, 2000, 5000, 5260, 11025], [0, 1, 0], None,
     "bandpass", 22050),
    ("Hilbert 0.1 to 0.4, 31 taps", 31, [0.1, 0.4], [1], None, "hilbert", 1.0),
    ("Hilbert 0.1 to 0.4, 30 taps", 30, [0.1, 0.4], [1], None, "hilbert", 1.0),
    ("Hilbert 0.1 to 0.4, 3 taps", 3, [0.1, 0.4], [1], None, "hilbert", 1.0),
    ("Hilbert 63, three bands", 63, [0, 0.02, 0.05, 0.45, 0.48, 0.5], [0, 1, 0], None,
     "hilbert", 1.0),
    ("differentiator 32", 32, [0, 0.45], [1], None, "differentiator", 1.0),
    ("differentiator 31 with stop band", 31, [0, 0.3, 0.35, 0.5], [1, 0], None,
     "differentiator", 1.0),
    ("first edge above 0", 61, [0.02, 0.2, 0.26, 0.5], [1, 0], None, "bandpass", 1.0),
    ("last edge below 0.5", 61, [0, 0.2, 0.26, 0.45], [1, 0], None, "bandpass", 1.0),
    ("seven bands", 101, *SEVEN_BANDS, "bandpass", 1.0),
    ("non-integer values", 45, [0, 0.15, 0.2, 0.5], [0.7, 0.05], [0.5, 2.5], "bandpass", 1.0),
]


def scipy_taps(numtaps, bands, desired, weight, kind, fs):
    taps = signal.remez(numtaps, bands, desired, weight=weight, type=kind, fs=fs, maxiter=50)
    # The peer's antisymmetric convention is j A; ours for the Hilbert transformer is -j A.
    return -taps if kind == "hilbert" else taps


@pytest.mark.parametrize("name,numtaps,bands,desired,weight,kind,fs", DESIGNS,
                         ids=[d[0] for d in DESIGNS])
def test_design_beside_scipy(name, numtaps, bands, desired, weight, kind, fs):
    result = zarni.design(numtaps, bands, desired, weight=weight, type=kind, fs=fs)
    assert result.outcome == "level", result.text
    ours = result.taps
    theirs = scipy_taps(numtaps, bands, desired, weight, kind, fs)
    # Our differentiator has j A, read back to -j A for the error.
    sign = -1.0 if kind == "differentiator" else 1.0
    our_error = weighted_error(ours, bands, desired, weight, kind, fs, sign)
    their_error = weighted_error(theirs, bands, desired, weight, kind, fs, sign)
    assert our_error <= their_error * (1 + 1e-6) + 1e-12, (our_error, their_error)
    # Both level to the same optimum: the same taps.
    if abs(their_error - our_error) <= 1e-6 * our_error:
        np.testing.assert_allclose(ours, theirs, rtol=0, atol=1e-9)
    # The report measures the same error as the independent sum.
    assert result.largest_weighted_error == pytest.approx(our_error, rel=2e-2)


def test_remez_has_scipys_hilbert_sign_and_design_the_ideal_one():
    ours = zarni.remez(31, [0.1, 0.4], [1], type="hilbert")
    theirs = signal.remez(31, [0.1, 0.4], [1], type="hilbert")
    np.testing.assert_allclose(ours, theirs, rtol=0, atol=1e-9)
    ideal = zarni.remez(31, [0.1, 0.4], [1], type="hilbert", hilbert_sign="ideal")
    np.testing.assert_array_equal(ideal, -ours)
    # scipy's problem is the optimum on the grid; design's own is the optimum on the continuum.
    record = zarni.design(31, [0.1, 0.4], [1], type="hilbert", maxiter=25, grid="scipy")
    np.testing.assert_array_equal(record.taps, ideal)


# Where the amplitude is forced to 0 at Nyquist and the last band reaches it, scipy's grid ends
# that band one or two steps below 0.5: remez poses that problem and designs scipy's taps, design
# poses the band as given.
NYQUIST_ZEROS = [
    ("even low-pass 64", 64, [0, 0.2, 0.25, 0.5], [1, 0], "bandpass"),
    ("even high-pass 40 to 0.5", 40, [0, 0.2, 0.3, 0.5], [0, 1], "bandpass"),
    ("odd Hilbert 63 to 0.5", 63, [0.05, 0.5], [1], "hilbert"),
    ("odd Hilbert 63, three bands", 63, [0, 0.02, 0.05, 0.45, 0.48, 0.5], [0, 1, 0], "hilbert"),
]


@pytest.mark.parametrize("name,numtaps,bands,desired,kind", NYQUIST_ZEROS,
                         ids=[d[0] for d in NYQUIST_ZEROS])
def test_remez_poses_scipys_grid_near_a_zero_at_nyquist(name, numtaps, bands, desired, kind):
    theirs = signal.remez(numtaps, bands, desired, type=kind, maxiter=50)
    ours = zarni.remez(numtaps, bands, desired, type=kind, maxiter=50)
    np.testing.assert_allclose(ours, theirs, rtol=0, atol=1e-9)
    posed = zarni.design(numtaps, bands, desired, type=kind, grid="scipy", hilbert_sign="scipy")
    np.testing.assert_array_equal(posed.taps, ours)
    # The band as given is another problem: its last band reaches further.
    given = zarni.design(numtaps, bands, desired, type=kind, hilbert_sign="scipy")
    assert given.bands[-1].upper > posed.bands[-1].upper


def test_default_arguments_are_scipys():
    # maxiter 25, grid density 16, fs 1, weights 1, as scipy's defaults.
    ours = zarni.remez(101, [0, 0.1, 0.15, 0.5], [1, 0])
    theirs = signal.remez(101, [0, 0.1, 0.15, 0.5], [1, 0])
    np.testing.assert_allclose(ours, theirs, rtol=0, atol=1e-9)


def test_iteration_limit_returns_the_taps_with_a_warning():
    with pytest.warns(RuntimeWarning, match="Results may be bad"):
        # Two iterations leave usable taps that are not yet level.
        taps = zarni.remez(255, [0, 0.2, 0.22, 0.5], [1, 0], maxiter=2, method="specified")
    assert taps.shape == (255,)
    # Taps two iterations leave far from level are no design: an error, not a warning.
    with pytest.raises(ValueError, match="No usable taps"):
        zarni.remez(255, [0, 0.02, 0.05, 0.45, 0.48, 0.5], [0, 1, 0], type="hilbert", maxiter=2,
                    method="specified", grid="zarni")
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        zarni.remez(75, [0, 0.1, 0.2, 0.5], [1, 0])
