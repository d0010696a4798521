"""The local thresholds against scikit-image's on the same grey pictures.

scikit-image works in float64, pads by reflection and sets pixels above its
threshold. Niblack is its threshold_niblack with k negated (it subtracts
k s), Sauvola its threshold_sauvola with r = 128, and Mean-C its
threshold_local(method='mean') with the toolkit's rule applied to that mean
(rounded to an integer, less ceil(C)). The toolkit clips the window at the
borders instead of reflecting: pixels within w/2 of a border are counted,
not compared. Elsewhere every pixel must agree, except where it lies within
1e-9 of the peer's threshold (a tie, counted).

Usage: compare_local_skimage.py PROBE SOURCE_DIR WORK_DIR
Exits 77 (skipped) when scikit-image is not installed."""

import math
import os
import subprocess
import sys
from fractions import Fraction

from peer_pictures import filters, load_pgm, np, skimage, write_pgm


def peer_decision(method, grey, window, fraction):
    """The peer's set pixels and its threshold, with the toolkit's rule
    applied where the two rules differ."""
    value = float(fraction)
    image = grey.astype(np.float64)
    if method == "niblack":
        threshold = filters.threshold_niblack(grey, window_size=window, k=-value)
    elif method == "sauvola":
        threshold = filters.threshold_sauvola(grey, window_size=window, k=value, r=128)
    else:
        mean = filters.threshold_local(grey, window, method="mean", offset=0)
        threshold = np.floor(mean + 0.5) - math.ceil(fraction)
    return image > threshold, threshold


def main():
    probe, source_dir, work_dir = sys.argv[1:4]
    os.makedirs(work_dir, exist_ok=True)
    pictures = []
    for index, source in enumerate([os.path.join(source_dir, "data", "tool_scene.bmp"),
                                    os.path.join(source_dir, "tests", "data", "page", "2JohnC1V3.ppm")]):
        path = os.path.join(work_dir, f"picture{index}.pgm")
        subprocess.run([probe, "grey", source, path], check=True)
        pictures.append(path)
    rng = np.random.default_rng(4)
    for index in range(6):
        height, width = int(rng.integers(20, 200)), int(rng.integers(20, 200))
        noise = rng.integers(-30, 31, (height, width))
        slope = np.linspace(0, rng.integers(0, 120), width)[None, :]
        strokes = 90 * ((np.arange(width)[None, :] // 3 + np.arange(height)[:, None] // 5) % 7 == 0)
        path = os.path.join(work_dir, f"generated{index}.pgm")
        write_pgm(path, np.clip(200 - slope - strokes + noise, 0, 255))
        pictures.append(path)
    cases = [("niblack", Fraction(-1, 5)), ("niblack", Fraction(1, 2)), ("sauvola", Fraction(1, 5)),
             ("sauvola", Fraction(1, 2)), ("mean", Fraction(10)), ("mean", Fraction(-5, 2))]
    failures = 0
    for picture in pictures:
        grey = load_pgm(picture)
        for method, fraction in cases:
            for window in (3, 15, 31):
                out = os.path.join(work_dir, "out.pgm")
                subprocess.run([probe, "local", method, str(window), str(fraction.numerator),
                                str(fraction.denominator), picture, out], check=True)
                ours = load_pgm(out) > 0
                theirs, threshold = peer_decision(method, grey, window, fraction)
                r = window // 2
                interior = np.zeros(grey.shape, bool)
                interior[r:grey.shape[0] - r, r:grey.shape[1] - r] = True
                ties = np.abs(grey - threshold) < 1e-9
                differ = ours != theirs
                compared = interior & ~ties
                bad = int(np.count_nonzero(differ & compared))
                failures += bad
                status = "DIFFERS" if bad else "equal"
                print(f"{status} {os.path.basename(picture)} {method} k/C {fraction} w {window}: "
                      f"{bad} of {int(np.count_nonzero(compared))} compared pixels differ; "
                      f"near the border {int(np.count_nonzero(differ & ~interior))} differ, "
                      f"ties {int(np.count_nonzero(ties & interior))} ({int(np.count_nonzero(differ & ties))} differ)")
    print(f"scikit-image {skimage.__version__}: {failures} compared pixels differ")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
