"""Every argument a design cannot have is refused with a ValueError whose message starts with the
argument's name (a count that is not an integer also with a TypeError, as scipy refuses it)."""
import math

import pytest

import zarni

GOOD = dict(numtaps=31, bands=[0, 0.2, 0.3, 0.5], desired=[1, 0])
SEVEN = [0, .05, .07, .1, .12, .15, .17, .2, .22, .3, .32, .4, .42, .5]

# changes to GOOD, the argument the message names
REFUSALS = [
    (dict(numtaps=0), "numtaps"),
    (dict(numtaps=1, bands=[0.1, 0.4], desired=[1], type="hilbert"), "numtaps"),
    (dict(numtaps=2**21), "numtaps"),
    (dict(numtaps=2**40), "numtaps"),
    (dict(bands=[], desired=[]), "bands"),
    (dict(bands=[0, 0.2, 0.3]), "bands"),
    (dict(bands=[0, 0.2, 0.3, 0.6]), "bands"),
    (dict(bands=[-0.1, 0.2, 0.3, 0.5]), "bands"),
    (dict(bands=[0.2, 0.1, 0.3, 0.5]), "bands"),
    (dict(bands=[0, 0.3, 0.2, 0.5]), "bands"),
    (dict(bands=[0, 0.2, 0.2, 0.5]), "bands"),
    (dict(bands=[0, math.nan, 0.3, 0.5]), "bands"),
    (dict(bands=[0, 0.2, 0.3, math.inf]), "bands"),
    (dict(bands=[[0, 0.2, 0.3, 0.5]] * 2, desired=[1, 0, 1, 0]), "bands"),
    (dict(bands=["low", "high"], desired=[1]), "bands"),
    (dict(desired=[1]), "desired"),
    (dict(desired=[1, math.inf]), "desired"),
    (dict(weight=[1]), "weight"),
    (dict(weight=[1, 0]), "weight"),
    (dict(weight=[1, -2]), "weight"),
    (dict(weight=[1, math.nan]), "weight"),
    (dict(type="pooka"), "type"),
    (dict(fs=0), "fs"),
    (dict(fs=-44100), "fs"),
    (dict(fs=math.nan), "fs"),
    (dict(fs="fast"), "fs"),
    (dict(bands=[0, 5000, 9000, 22050], fs=44100, Hz=44100), "Values cannot be given"),
    (dict(grid_density=1), "grid_density"),
    (dict(maxiter=0), "maxiter"),
    (dict(maxiter=51, method="specified"), "maxiter"),
    (dict(method="fastest"), "method"),
    (dict(threads=-1), "threads"),
    (dict(threads=17), "threads"),
    (dict(hilbert_sign="negative"), "hilbert_sign"),
    (dict(grid="finest"), "grid"),
    (dict(continuous="no"), "continuous"),
    (dict(numtaps=30, grid="scipy", method="specified"), "grid"),
    (dict(bands=SEVEN, desired=[0, 1] * 3 + [0], method="specified"), "method"),
    (dict(bands=[0, 0.4], desired=[1], type="differentiator", method="specified"), "method"),
    # Weighted products beyond a double, on every method.
    (dict(numtaps=5, bands=[0, .1, .15, .5], desired=[0, 1e160], weight=[1, 1e160],
          method="robust"), "weight"),
    (dict(numtaps=11, bands=[0, .1, .15, .5], desired=[0, 1e200], weight=[1, 1e200]), "weight"),
    # Bands met far below round-off: no exchange leaves usable taps, as scipy raises.
    (dict(numtaps=2047, bands=[0, 4000, 6000, 22050], fs=44100), "numtaps"),
    (dict(numtaps=2047, bands=[0, 4000, 6000, 22050], fs=44100, method="robust"), "numtaps"),
]


@pytest.mark.parametrize("changes,name", REFUSALS, ids=[str(r[0]) for r in REFUSALS])
def test_refusal_names_the_argument(changes, name):
    arguments = {**GOOD, **changes}
    with pytest.raises(ValueError) as refused:
        zarni.design(**arguments)
    assert str(refused.value).startswith(name), str(refused.value)
    with pytest.raises(ValueError, match="^" + name):
        zarni.remez(**arguments)


@pytest.mark.parametrize("error", [TypeError, ValueError])
@pytest.mark.parametrize("changes,name", [(dict(numtaps=31.0), "numtaps"),
                                          (dict(grid_density="16"), "grid_density"),
                                          (dict(maxiter=None), "maxiter"),
                                          (dict(threads=2.0), "threads")])
def test_counts_must_be_integers(changes, name, error):
    with pytest.raises(error, match="^" + name):
        zarni.remez(**{**GOOD, **changes})


@pytest.mark.parametrize("call,name", [
    (lambda: zarni.estimate_length([0, 0.2, 0.3, 0.5], [1, 0], [0.1]), "figures_db"),
    (lambda: zarni.estimate_length([0, 0.2, 0.3, 0.5], [1, 0], [0.1, -60]), "figures_db"),
    (lambda: zarni.estimate_length(SEVEN, [0, 1] * 3 + [0], [1] * 7), "bands"),
    (lambda: zarni.search_length([0, 0.4], [1], [0.1], type="differentiator"), "type"),
    (lambda: zarni.search_length([0, 0.2, 0.3, 0.5], [1, 0], [0.1, 60], longest=0), "longest"),
    (lambda: zarni.search_length([0, 0.2, 0.3, 0.5], [1, 0], [0.1, 60], max_trials=0),
     "max_trials"),
])
def test_length_refusals_name_the_argument(call, name):
    with pytest.raises(ValueError, match="^" + name):
        call()


def test_over_specified_refusal_names_the_cause_and_a_length():
    with pytest.raises(ValueError, match="met far below round-off at 2047 taps") as refused:
        zarni.design(2047, [0, 4000, 6000, 22050], [1, 0], fs=44100)
    assert "taps meet them to 1e-12" in str(refused.value)


def test_a_failed_exchange_is_a_result_for_design_and_an_error_for_remez():
    # Valid arguments whose work lies above both exchanges' bounds: a failure of the exchange,
    # not a refusal of the arguments.
    arguments = dict(numtaps=2**20, bands=[0, 0.2, 0.3, 0.5], desired=[1, 0])
    result = zarni.design(**arguments)
    assert (result.outcome, result.text, result.method) == ("failed", "Error!", "specified")
    assert result.taps.shape == (0,) and result.bands == []
    with pytest.raises(ValueError, match="exchange failed: Error!"):
        zarni.remez(**arguments)
