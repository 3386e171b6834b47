"""zarni.remez and zarni.design with the plug-in's settings (50 iterations, its grid density, the
edges in Hz divided by the rate) give the very taps zarni-host --print --hex prints for the same
design typed into the dialog, fallback to the robust exchange included."""
import os
import subprocess
from pathlib import Path

import numpy as np
import pytest

import zarni

ROOT = Path(__file__).resolve().parents[2]
HOST = Path(os.environ.get("ZARNI_HOST", ROOT / "build" / "zarni-host"))

# zarni-host options, then the same design as remez arguments (edges in Hz, fs the rate)
DESIGNS = [
    ("the plug-in's default", [], dict(numtaps=75, bands=[0, 5000, 9000, 22050], desired=[0, 1],
                                       fs=44100)),
    ("low-pass 101", ["--order", "101", "--edges", "0,4000,6000,22050", "--desired", "1,0"],
     dict(numtaps=101, bands=[0, 4000, 6000, 22050], desired=[1, 0], fs=44100)),
    ("band-pass at 48 kHz, density 20",
     ["--rate", "48000", "--order", "121", "--density", "20", "--bands", "3",
      "--edges", "0,3000,5000,8000,10000,24000", "--desired", "0,1,0", "--weights", "2,1,3"],
     dict(numtaps=121, bands=[0, 3000, 5000, 8000, 10000, 24000], desired=[0, 1, 0],
          weight=[2, 1, 3], fs=48000, grid_density=20)),
    ("Hilbert 63", ["--type", "hilbert", "--bands", "1", "--order", "63", "--edges", "0,21550",
                    "--desired", "1"],
     dict(numtaps=63, bands=[0, 21550], desired=[1], type="hilbert", fs=44100)),
    ("band-pass 63 at 22050 Hz, the robust fallback",
     ["--rate", "22050", "--order", "63", "--bands", "3",
      "--edges", "0,1740,2000,5000,5260,11025", "--desired", "0,1,0"],
     dict(numtaps=63, bands=[0, 1740, 2000, 5000, 5260, 11025], desired=[0, 1, 0], fs=22050)),
    ("Hilbert 255, the robust fallback",
     ["--type", "hilbert", "--bands", "3", "--order", "255",
      "--edges", "0,882,2205,19845,21168,22050", "--desired", "0,1,0"],
     dict(numtaps=255, bands=[0, 882, 2205, 19845, 21168, 22050], desired=[0, 1, 0],
          type="hilbert", fs=44100)),
]


def host_taps(options):
    """The taps and whether the design ended "Results may be bad." (exit status 3)."""
    out = subprocess.run([str(HOST), *options, "--length-mode", "varlen", "--print", "--hex"],
                         capture_output=True, text=True, timeout=300)
    assert out.returncode in (0, 3), out.stderr
    taps = np.array([int(line, 16) for line in out.stdout.split()], dtype=np.uint64)
    return taps, out.returncode == 3


@pytest.mark.skipif(not HOST.exists(), reason=f"no zarni-host at {HOST}")
@pytest.mark.parametrize("name,options,arguments", DESIGNS, ids=[d[0] for d in DESIGNS])
def test_same_bits_as_zarni_host(name, options, arguments):
    expected, may_be_bad = host_taps(options)
    # The plug-in's problem: its grid, its Hilbert sign (not scipy's) and, where its robust
    # exchange takes over, the optimum of that grid.
    record = zarni.design(**arguments, continuous=False)
    if record.fell_back and may_be_bad:
        pytest.skip(f"{HOST} keeps the specified exchange's bad design: no robust fallback")
    ours = zarni.remez(**arguments, maxiter=50, grid="zarni", hilbert_sign="ideal",
                       continuous=False)
    np.testing.assert_array_equal(ours.view(np.uint64), expected)
    np.testing.assert_array_equal(record.taps.view(np.uint64), expected)
