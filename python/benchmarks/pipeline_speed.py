"""The pipeline from Python beside the same steps in OpenCV, on one thread.

    KIVO_THREADS=1 python3 pipeline_speed.py [--rounds 9]

For each size: kivo.binarize with an out= array, the per-call cost of the
binding (the same call on a 1x1 image, where the operations do almost
nothing), and cv2's cvtColor, threshold and morphologyEx after
cv2.setNumThreads(1). Medians of rounds of many calls.
"""

import argparse
import statistics
import timeit

import cv2
import numpy as np

import kivo


def per_call(action, rounds: int) -> float:
    timer = timeit.Timer(action)
    calls, _ = timer.autorange()
    return statistics.median(timer.repeat(rounds, calls)) / calls


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=9)
    args = parser.parse_args()
    cv2.setNumThreads(1)
    kernel = np.ones((3, 3), np.uint8)
    tiny = np.zeros((1, 1, 3), np.uint8)
    tiny_out = np.empty((1, 1), np.uint8)
    binding = per_call(lambda: kivo.binarize(tiny, out=tiny_out), args.rounds)
    print(f"plug-in loaded: {kivo.plugin_loaded()}; one call on a 1x1 image: {binding * 1e6:.2f} us")
    for height, width in ((240, 320), (480, 640), (1080, 1920)):
        frame = cv2.GaussianBlur(np.random.default_rng(0).integers(0, 256, (height, width, 3), np.uint8), (0, 0), 3)
        out = np.empty((height, width), np.uint8)

        def opencv() -> None:
            grey = cv2.cvtColor(frame, cv2.COLOR_RGB2GRAY)
            _, binary = cv2.threshold(grey, 38, 255, cv2.THRESH_BINARY)
            cv2.morphologyEx(binary, cv2.MORPH_OPEN, kernel, dst=binary)

        ours = per_call(lambda: kivo.binarize(frame, out=out), args.rounds)
        theirs = per_call(opencv, args.rounds)
        print(f"  {width}x{height}: kivo {ours * 1e6:8.1f} us (binding {binding / ours * 100:4.1f}% of it), "
              f"cv2 {theirs * 1e6:8.1f} us, cv2/kivo {theirs / ours:5.2f}")


if __name__ == "__main__":
    main()
