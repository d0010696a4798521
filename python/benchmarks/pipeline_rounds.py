"""The package's speed in the benchmark's paired rounds, written as a rounds
file that kivo_benchmarks --rounds-file=PATH judges with its own ratios.

    python3 pipeline_rounds.py [--runs=3] [--rounds=21] [--rounds-file=PATH] [--scene=data/tool_scene.bmp]

Ratios (each round times the two sides back to back, in the opposite order
from the round before; a ratio's figure is the median of its rounds):
  python-scene 640x480 "pipeline python-out-T/c++-T" (target 1.05): binarize
    with an out= array against the same pipeline called from C++ into the
    same preallocated images, on T threads (1, and 0 = automatic);
  python-scene WxH "pipeline python-1/cv2-1" (target 1): binarize with the
    BT.601 grey on one thread against cv2's cvtColor, threshold and
    morphologyEx into preallocated arrays after cv2.setNumThreads(1), at
    640x480, 1920x1080 and 4096x3072 (left out without cv2).
--runs and --rounds must be the benchmark's own, or it leaves the ratios out.
"""

import argparse
import statistics
import sys
import time
from dataclasses import dataclass, field
from pathlib import Path
from typing import Callable, List, Optional, Tuple

import numpy as np

import kivo
from kivo import _kivo

SHORTEST_SAMPLE = 10e-3  # seconds; a Python sample holds the binding's cost too
WIDE_ROUNDS_PER_PASS = 15  # as the benchmark's ratios on automatic threads
SIZES = ((640, 480), (1920, 1080), (4096, 3072))

# seconds per call of a sample of the given number of calls
Sampler = Callable[[int], float]


@dataclass
class Side:
    sample: Sampler
    calls: int = 0

    def measure(self) -> float:
        if self.calls == 0:
            self.calls = 1
            while self.sample(self.calls) * self.calls < SHORTEST_SAMPLE:
                self.calls *= 2
        return self.sample(self.calls)


@dataclass
class Ratio:
    size: str
    label: str
    target: float
    numerator: Side
    denominator: Side
    rounds_per_pass: int = 1
    runs: List[List[float]] = field(default_factory=list)

    def round(self, numerator_first: bool) -> float:
        if numerator_first:
            top = self.numerator.measure()
            bottom = self.denominator.measure()
        else:
            bottom = self.denominator.measure()
            top = self.numerator.measure()
        return top / bottom


def python_loop(call: Callable[[], object]) -> Sampler:
    def sample(calls: int) -> float:
        start = time.perf_counter()
        for _ in range(calls):
            call()
        return (time.perf_counter() - start) / calls

    return sample


def scene(path: Path, width: int, height: int) -> np.ndarray:
    """The demo's scene scaled to the size; noise of the same size without
    the file."""
    if path.is_file():
        image = kivo.load(str(path))
        rows = np.arange(height) * image.shape[0] // height
        columns = np.arange(width) * image.shape[1] // width
        return np.ascontiguousarray(image[rows][:, columns])
    print(f"note: {path} not found, timing noise instead", file=sys.stderr)
    return np.random.default_rng(0).integers(0, 256, (height, width, 3), np.uint8)


def against_cpp(frame: np.ndarray, threads: int) -> Ratio:
    out = np.empty(frame.shape[:2], np.uint8)
    python = Side(python_loop(lambda: kivo.binarize(frame, out=out, threads=threads)))
    cpp = Side(lambda calls: _kivo._pipeline_seconds(frame, out, calls, threads))
    return Ratio(f"{frame.shape[1]}x{frame.shape[0]}", f"pipeline python-out-{threads}/c++-{threads}", 1.05, python,
                 cpp, WIDE_ROUNDS_PER_PASS if threads != 1 else 1)


def against_cv2(cv2: object, frame: np.ndarray) -> Ratio:
    grey = np.empty(frame.shape[:2], np.uint8)
    opened = np.empty_like(grey)
    out = np.empty_like(grey)
    kernel = np.ones((3, 3), np.uint8)

    def opencv() -> None:
        cv2.cvtColor(frame, cv2.COLOR_RGB2GRAY, dst=grey)  # type: ignore[attr-defined]
        cv2.threshold(grey, 38, 255, cv2.THRESH_BINARY, dst=grey)  # type: ignore[attr-defined]
        cv2.morphologyEx(grey, cv2.MORPH_OPEN, kernel, dst=opened)  # type: ignore[attr-defined]

    python = Side(python_loop(lambda: kivo.binarize(frame, weighted_grey=True, threads=1, out=out)))
    return Ratio(f"{frame.shape[1]}x{frame.shape[0]}", "pipeline python-1/cv2-1", 1.0, python,
                 Side(python_loop(opencv)))


def ratios(scene_file: Path) -> List[Ratio]:
    frames = {size: scene(scene_file, *size) for size in SIZES}
    chosen = [against_cpp(frames[SIZES[0]], threads) for threads in (1, 0)]
    try:
        import cv2
    except ImportError:
        print("note: cv2 (python3-opencv) is not installed: the cv2 ratios are left out", file=sys.stderr)
        return chosen
    cv2.setNumThreads(1)
    return chosen + [against_cv2(cv2, frames[size]) for size in SIZES]


def run(chosen: List[Ratio], passes: int) -> None:
    rounds: List[List[float]] = [[] for _ in chosen]
    for _ in range(passes):
        for ratio, values in zip(chosen, rounds):
            for _ in range(ratio.rounds_per_pass):
                values.append(ratio.round(len(values) % 2 == 0))
    for ratio, values in zip(chosen, rounds):
        ratio.runs.append(values)


def write_rounds_file(path: str, chosen: List[Ratio]) -> None:
    lines = ["kivo ratio rounds, format 1"]
    for ratio in chosen:
        lines.append(f"ratio\tpython-scene\t{ratio.size}\t{ratio.target!r}\t{ratio.label}")
        lines += ["run\t" + "".join(f" {value!r}" for value in rounds) for rounds in ratio.runs]
    Path(path).write_text("\n".join(lines) + "\n")


def report(chosen: List[Ratio]) -> None:
    for ratio in chosen:
        medians = " ".join(f"{statistics.median(rounds):7.3f}" for rounds in ratio.runs)
        print(f"python-scene {ratio.size:<10} {ratio.label:<38} {medians}  (target <={ratio.target:.2f})")


def parse(arguments: Optional[List[str]] = None) -> Tuple[int, int, str, Path]:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--rounds", type=int, default=21)
    parser.add_argument("--rounds-file", default="")
    parser.add_argument("--scene", type=Path, default=Path(__file__).resolve().parents[2] / "data/tool_scene.bmp")
    args = parser.parse_args(arguments)
    if args.runs < 1 or args.rounds < 1:
        parser.error("--runs and --rounds must be at least 1")
    return args.runs, args.rounds, args.rounds_file, args.scene


def main() -> None:
    runs, rounds, rounds_file, scene_file = parse()
    chosen = ratios(scene_file)
    for number in range(runs):
        started = time.perf_counter()
        run(chosen, rounds)
        print(f"run {number + 1} of {runs}: {len(chosen)} ratios, {rounds} rounds, "
              f"{time.perf_counter() - started:.1f} s", flush=True)
    report(chosen)
    if rounds_file:
        write_rounds_file(rounds_file, chosen)


if __name__ == "__main__":
    main()
