"""Random designs of every type through zarni.design, each "level" result measured independently:
the weighted error of its taps on the bands exactly as given (forced zeros, bands narrower than a
grid step and edges at 0 and the Nyquist frequency included), by direct sums in numpy's long
double on 32 points
per design grid step with each peak refined by the parabola through its neighbours. Prints the
counts by outcome and the largest ratio of measured error to the claimed |delta|; exits 1 when a
level result exceeds 1.05 times its claim.

    PYTHONPATH=<where zarni is installed> /usr/bin/python3 bench/level_sweep.py [COUNT [SEED]]
"""
import collections
import math
import sys

import numpy as np

import zarni

TOLERANCE = 1.05
POINTS_PER_STEP = 32
NEAR_ZERO = 1e-9  # where a weight divided by f starts instead of 0


def amplitude(taps, f, symmetric):
    # In long double: taps of a design with wide don't-care regions can be large enough that a
    # double sum loses the error itself.
    n = np.arange(len(taps), dtype=np.longdouble) - np.longdouble(len(taps) - 1) / 2
    angles = 2 * np.pi * np.outer(np.asarray(f, dtype=np.longdouble), n)
    wave = np.cos(angles) if symmetric else np.sin(angles)
    return (wave @ np.asarray(taps, dtype=np.longdouble)).astype(float)


def band_error(taps, kind, lower, upper, d, w, step):
    symmetric = kind == "bandpass"
    divided = kind == "differentiator" and d > 0
    if divided:
        lower = max(lower, NEAR_ZERO)
    count = max(2, int(math.ceil((upper - lower) / step)) + 1)
    f = np.linspace(lower, upper, count)
    # The library's differentiator has H ~ +j A, its Hilbert transformer -j A.
    a = amplitude(taps, f, symmetric) * (-1.0 if kind == "differentiator" else 1.0)
    if divided:
        e = (w / f) * (d * f - a)
    else:
        e = w * (d - a)
    largest = float(np.max(np.abs(e)))
    # Peaks between samples: the vertex of the parabola through each local maximum of |E|.
    m = np.abs(e)
    inner = np.nonzero((m[1:-1] >= m[:-2]) & (m[1:-1] >= m[2:]))[0] + 1
    if inner.size:
        left, mid, right = m[inner - 1], m[inner], m[inner + 1]
        curvature = left - 2 * mid + right
        with np.errstate(divide="ignore", invalid="ignore"):
            vertex = np.where(curvature < 0, mid - (right - left) ** 2 / (8 * curvature), mid)
        largest = max(largest, float(np.max(vertex)))
    return largest


def measured_error(taps, kind, numtaps, edges, desired, weight, density=16):
    symmetric = kind == "bandpass"
    r = numtaps // 2 + (1 if symmetric and numtaps % 2 else 0)
    step = 0.5 / (r * density) / POINTS_PER_STEP
    return max(band_error(taps, kind, edges[2 * b], edges[2 * b + 1], desired[b], weight[b], step)
               for b in range(len(desired)))


def random_design(rng):
    kind = rng.choice(["bandpass", "hilbert", "differentiator"])
    numtaps = int(rng.integers(5, 302))
    bands = int(rng.integers(1, 6))
    r = numtaps // 2 + 1
    step = 0.5 / (r * 16)
    # Edges: a random partition of 0 ... 0.5, touching 0 and 0.5 or not, some bands narrow.
    cuts = np.sort(rng.uniform(0, 0.5, 2 * bands))
    if rng.random() < 0.5:
        cuts[0] = 0.0
    if rng.random() < 0.5:
        cuts[-1] = 0.5
    for b in range(bands):
        if rng.random() < 0.15:
            cuts[2 * b + 1] = cuts[2 * b] + step * rng.uniform(0.05, 2)
    if np.any(np.diff(cuts) <= 0) or cuts[-1] > 0.5:
        return None
    desired, weight = [], []
    for _ in range(bands):
        if kind == "differentiator":
            desired.append(float(rng.choice([0.0, rng.uniform(0.2, 3)])))
        else:
            desired.append(float(rng.choice([0.0, 1.0, rng.uniform(0.1, 3)])))
        weight.append(float(10 ** rng.uniform(-3, 3)) if rng.random() < 0.3
                      else float(rng.uniform(0.1, 50)))
    if not any(desired):
        desired[int(rng.integers(0, bands))] = 1.0
    # The specified exchange takes only what the plug-in's record holds: seldom so here.
    method = rng.choice(["auto", "robust", "specified"], p=[0.45, 0.45, 0.1])
    return dict(numtaps=numtaps, bands=[float(c) for c in cuts], desired=desired, weight=weight,
                type=str(kind), method=str(method))


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 600
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 20270102
    rng = np.random.default_rng(seed)
    outcomes = collections.Counter()
    ratios = []
    worst = None
    made = 0
    while made < count:
        d = random_design(rng)
        if d is None:
            continue
        made += 1
        try:
            result = zarni.design(**d, report=False)
        except ValueError as refused:
            outcomes["refused: " + str(refused).split(":")[0]] += 1
            continue
        outcomes[f"{result.outcome} ({result.method})"] += 1
        if result.outcome != "level":
            continue
        measured = measured_error(result.taps, d["type"], d["numtaps"], d["bands"], d["desired"],
                                  d["weight"])
        scale = max(abs(x * w) for x, w in zip(d["desired"], d["weight"]))
        # Taps that meet every band to round-off claim no level to exceed.
        if measured <= 1e-10 * scale:
            outcomes["  of which met to round-off"] += 1
            continue
        ratio = measured / result.deviation
        ratios.append(ratio)
        if worst is None or ratio > worst[0]:
            worst = (ratio, d, measured, result.deviation)
    print(f"designs: {made} (seed {seed})")
    for name, n in sorted(outcomes.items()):
        print(f"  {name}: {n}")
    if ratios:
        ratios = np.array(ratios)
        print(f"level results measured: {len(ratios)}; measured / |delta|: median "
              f"{np.median(ratios):.5f}, 99th percentile {np.percentile(ratios, 99):.5f}, "
              f"largest {ratios.max():.5f}")
        print(f"  largest for {worst[1]}: measured {worst[2]:.6g}, |delta| {worst[3]:.6g}")
    above = int(np.sum(ratios > TOLERANCE)) if len(ratios) else 0
    print(f"level results above {TOLERANCE} x their |delta|: {above}")
    return 1 if above else 0


if __name__ == "__main__":
    sys.exit(main())
