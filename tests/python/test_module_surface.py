"""What the module shows of itself, and scipy's older positional call."""
import warnings

import numpy as np
import pytest

import zarni

BANDS, DESIRED = [0, 0.1, 0.2, 0.5], [1, 0]


def test_dir_lists_the_api_only():
    assert dir(zarni) == sorted(zarni.__all__)
    for helper in ("np", "warnings", "dataclass", "List", "field", "operator"):
        assert not hasattr(zarni, helper), helper


def test_positional_arguments_after_desired_are_deprecated_but_taken():
    expected = zarni.remez(75, BANDS, DESIRED, weight=[1, 10])
    with pytest.warns(DeprecationWarning, match="weight by keyword"):
        taps = zarni.remez(75, BANDS, DESIRED, [1, 10])
    np.testing.assert_array_equal(taps, expected)
    # scipy's order: weight, Hz, type, maxiter, grid_density, fs.
    expected = zarni.remez(41, [0, 0.1, 0.2, 0.5], DESIRED, type="bandpass", maxiter=40,
                           grid_density=20)
    with pytest.warns(DeprecationWarning):
        taps = zarni.remez(41, [0, 0.1, 0.2, 0.5], DESIRED, None, None, "bandpass", 40, 20)
    np.testing.assert_array_equal(taps, expected)


@pytest.mark.parametrize("call,message", [
    (lambda: zarni.remez(75, BANDS, DESIRED, [1, 1], None, "bandpass", 25, 16, 1.0, 9),
     "at most 9 positional arguments but 10 were given"),
    (lambda: zarni.remez(75, BANDS, DESIRED, [1, 1], weight=[1, 2]),
     "multiple values for argument 'weight'"),
])
def test_positional_arguments_beyond_scipys_are_refused(call, message):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)
        with pytest.raises(TypeError, match=message):
            call()


def test_the_docstrings_say_which_sign_and_grid():
    assert "hilbert_sign='scipy'" in zarni.remez.__doc__ and "grid='scipy'" in zarni.remez.__doc__
    assert "``hilbert_sign`` defaults to ``'ideal'``" in zarni.design.__doc__
    assert "``grid`` to ``'zarni'``" in zarni.design.__doc__
