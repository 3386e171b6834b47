"""zarni.design's record, the per-band report, the methods, and the length search of
zarni-host's --order auto."""
import numpy as np
import pytest

import zarni
from conftest import weighted_error


def test_record_of_a_level_low_pass():
    r = zarni.design(101, [0, 8000, 10000, 24000], [1, 0], fs=48000)
    assert r.outcome == "level" and r.text == "OK.." and r.method == "specified"
    assert not r.fell_back
    assert isinstance(r.taps, np.ndarray) and r.taps.dtype == np.float64 and r.taps.shape == (101,)
    np.testing.assert_array_equal(r.taps, r.taps[::-1])
    assert [(b.lower, b.upper) for b in r.bands] == [(0, 8000), (10000, 24000)]
    passband, stopband = r.bands
    assert passband.pass_band and not stopband.pass_band
    # The report's figures agree with the deviation: equiripple at |delta|.
    assert passband.largest_deviation == pytest.approx(r.deviation, rel=1e-2)
    assert stopband.attenuation_db == pytest.approx(-20 * np.log10(r.deviation), abs=0.1)
    assert 10000 <= stopband.worst_frequency <= 24000
    assert r.largest_weighted_error == pytest.approx(
        weighted_error(r.taps, [0, 8000, 10000, 24000], [1, 0], fs=48000), rel=1e-3)


@pytest.mark.parametrize("method", ["specified", "robust", "auto"])
def test_each_method_designs_the_optimum(method):
    r = zarni.design(75, [0, 0.1, 0.2, 0.5], [1, 0], method=method)
    assert r.outcome == "level"
    assert r.method == ("robust" if method == "robust" else "specified")
    reference = zarni.design(75, [0, 0.1, 0.2, 0.5], [1, 0], method="specified")
    # The robust exchange's own grid (its band ends refined) levels a slightly different |delta|;
    # measured between the grid points its taps are no worse.
    assert r.deviation == pytest.approx(reference.deviation, rel=1e-2)
    assert r.largest_weighted_error <= reference.largest_weighted_error * (1 + 1e-9)


def test_auto_falls_back_where_the_specified_exchange_is_bad():
    # The specified exchange ends "Results may be bad." with a gain of 3.57 at 0 Hz.
    bands, desired = [0, 1740, 2000, 5000, 5260, 11025], [0, 1, 0]
    specified = zarni.design(63, bands, desired, fs=22050, method="specified")
    auto = zarni.design(63, bands, desired, fs=22050)
    assert specified.text == "Results may be bad."
    assert auto.method == "robust" and auto.fell_back and auto.outcome == "level"
    assert auto.largest_weighted_error < specified.largest_weighted_error
    # The optimum on the continuum: its taps' error is their level (the grid's optimum measured
    # 0.1015).
    assert auto.largest_weighted_error == pytest.approx(0.1009, abs=5e-4)


def test_differentiator_is_desired_times_f():
    r = zarni.design(32, [0, 0.45], [2], type="differentiator")
    assert r.outcome == "level" and r.method == "robust"
    f = np.array([0.05, 0.2, 0.4])
    m = (len(r.taps) - 1) / 2
    h = np.exp(-2j * np.pi * np.outer(f, np.arange(32))) @ r.taps
    response = h * np.exp(2j * np.pi * f * m)  # j A(f)
    np.testing.assert_allclose(response.real, 0, atol=1e-12)
    np.testing.assert_allclose(response.imag, 2 * f, rtol=0, atol=2 * 0.45 * r.deviation * 1.05)


def test_length_search_meets_the_figures():
    s = zarni.search_length([0, 4410, 5733, 22050], [1, 0], [0.05, 75], fs=44100)
    assert s.met, s.explanation
    assert s.numtaps >= s.estimate.numtaps
    assert s.design.taps.shape == (s.numtaps,)
    assert s.design.bands[0].ripple_db <= 0.05 and s.design.bands[1].attenuation_db >= 75
    assert [t.met for t in s.trials if t.numtaps == s.numtaps] == [True]
    assert not any(t.met for t in s.trials if t.numtaps < s.numtaps)
    shorter = zarni.design(s.numtaps - s.estimate.step, [0, 4410, 5733, 22050], [1, 0],
                           weight=s.weight, fs=44100)
    assert shorter.bands[0].ripple_db > 0.05 or shorter.bands[1].attenuation_db < 75


def test_estimate_length_by_the_formula():
    e = zarni.estimate_length([0, 0.1, 0.15, 0.5], [1, 0], [0.1, 60])
    assert e.transition == 0 and e.step == 1
    assert e.numtaps == int(np.ceil(e.formula_length))
