"""The toolkit's automatic levels against scikit-image's on the same grey
pictures: the scene, the photographed page, and random, bimodal and sparse
images written here. scikit-image sets pixels above its level t, the toolkit
those at or above its own: the toolkit's level must be floor(t) + 1 (256 when
t >= 255). Triangle follows OpenCV's definition, not scikit-image's: its
differences are counted and printed, not failed. scikit-image computes Yen's
criterion in single precision, the toolkit exactly: where they pick different
levels, the toolkit's must have the larger exact criterion, by less than
single precision can tell apart (a near tie), to pass.

Usage: compare_levels_skimage.py PROBE SOURCE_DIR WORK_DIR
Exits 77 (skipped) when scikit-image is not installed."""

import math
from fractions import Fraction
import os
import subprocess
import sys

from peer_pictures import filters, np, skimage, write_pgm

PEER = {
    "otsu": filters.threshold_otsu,
    "isodata": filters.threshold_isodata,
    "li": filters.threshold_li,
    "yen": filters.threshold_yen,
    "mean": filters.threshold_mean,
    "minimum": filters.threshold_minimum,
    "triangle": filters.threshold_triangle,
}
# Methods whose levels must agree; triangle is only reported.
EXACT = {"otsu", "isodata", "li", "yen", "mean", "minimum"}


def generated_images(work_dir):
    rng = np.random.default_rng(20)
    paths = []
    for index in range(120):
        width, height = int(rng.integers(1, 300)), int(rng.integers(1, 200))
        kind = index % 4
        if kind == 0:
            pixels = rng.integers(0, 256, (height, width))
        elif kind == 3:
            pixels = 37 * rng.integers(0, 5, (height, width))
        else:
            low = rng.normal(20 + rng.integers(0, 100), 2 + rng.integers(0, 30), (height, width))
            high = rng.normal(130 + rng.integers(0, 100), 2 + rng.integers(0, 30), (height, width))
            pixels = np.where(rng.random((height, width)) < rng.uniform(0.1, 0.9), low, high)
        pixels = np.clip(np.rint(pixels), 0, 255)
        path = os.path.join(work_dir, f"generated{index:03d}.pgm")
        write_pgm(path, pixels)
        paths.append(path)
    return paths


def yen_criterion(counts, c):
    """Yen's criterion at c, exactly: (C0 C1)^2 / (R0 R1)."""
    counts = [int(n) for n in counts]
    c0, total = sum(counts[:c + 1]), sum(counts)
    r0, r1 = sum(n * n for n in counts[:c + 1]), sum(n * n for n in counts[c + 1:])
    return Fraction((c0 * (total - c0)) ** 2, r0 * r1)


def yen_near_tie(counts, actual, expected):
    ours, theirs = yen_criterion(counts, actual - 1), yen_criterion(counts, expected - 1)
    return ours > theirs and (ours - theirs) / ours < Fraction(1, 10 ** 5)


def peer_level(method, values):
    """The toolkit's level for the peer's threshold, or None where the peer
    gives none (it raises for a histogram without two peaks)."""
    try:
        t = float(PEER[method](values))
    except (RuntimeError, ValueError):
        return None
    return 256 if t >= 255 else math.floor(t) + 1


def main():
    probe, source_dir, work_dir = sys.argv[1:4]
    os.makedirs(work_dir, exist_ok=True)
    files = [os.path.join(source_dir, "data", "tool_scene.bmp"),
             os.path.join(source_dir, "tests", "data", "page", "2JohnC1V3.ppm")]
    files += generated_images(work_dir)
    output = subprocess.run([probe, "levels", *files], check=True, capture_output=True, text=True).stdout
    histograms, levels = {}, {}
    for line in output.splitlines():
        words = line.split()
        if words[0] == "hist":
            histograms[words[1]] = np.array([int(w) for w in words[2:]])
        else:
            levels[(words[1], words[2])] = int(words[3])
    failures, triangle_differences, near_ties, compared = 0, 0, 0, 0
    for name, counts in histograms.items():
        # Every method depends on the histogram alone: the values in order.
        values = np.repeat(np.arange(256, dtype=np.uint8), counts)
        for method in PEER:
            expected = peer_level(method, values)
            if expected is None:
                expected = -1
            actual = levels[(name, method)]
            compared += 1
            if actual == expected:
                continue
            label = os.path.basename(name)
            if method == "yen" and yen_near_tie(counts, actual, expected):
                near_ties += 1
                print(f"yen near tie {label}: toolkit {actual} (exactly the larger criterion), "
                      f"scikit-image {expected} (single precision)")
            elif method in EXACT:
                failures += 1
                print(f"DIFFERS {label} {method}: toolkit {actual}, scikit-image {expected}")
            else:
                triangle_differences += 1
                print(f"triangle differs (scikit-image's bounds and last step) {label}: "
                      f"toolkit {actual}, scikit-image {expected}")
    print(f"scikit-image {skimage.__version__}: {compared} levels compared on {len(histograms)} images, "
          f"{failures} differ, {near_ties} Yen near ties; triangle differs from scikit-image's on {triangle_differences} images")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
