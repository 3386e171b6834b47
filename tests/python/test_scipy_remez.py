"""scipy's own remez tests, their code unchanged, run against zarni.remez."""
import pytest

import zarni

peer = pytest.importorskip("scipy.signal.tests.test_fir_filter_design")


@pytest.fixture(autouse=True)
def our_remez(monkeypatch):
    # The peer's tests call the name remez of their own module.
    monkeypatch.setattr(peer, "remez", zarni.remez)


class TestRemezOnZarni(peer.TestRemez):
    pass
