"""Files per second of kivo.batch.binarize_files beside kivo-binarize --jobs N.

    python3 batch_rate.py [--files 200] [--workers N] [--rounds 5] [--files-per-task 4]

Writes the inputs (640x480 colour PNG) into a temporary folder, then runs in
paired rounds: the command with --jobs N, binarize_files on a LocalCluster
of N single-threaded worker processes (started once, before the rounds), and
binarize_files without a client on N threads. Every run replaces the outputs of the last
(force). Prints the median rate of each and the ratios.
"""

import argparse
import os
import statistics
import subprocess
import tempfile
import time

import cv2
import distributed
import numpy as np

from kivo.batch import binarize_files, bundled_command


def make_inputs(folder: str, count: int) -> list:
    rng = np.random.default_rng(1)
    paths = []
    for i in range(count):
        noise = rng.integers(0, 256, (480, 640, 3), dtype=np.uint8)
        path = os.path.join(folder, f"frame{i:04d}.png")
        cv2.imwrite(path, cv2.GaussianBlur(noise, (0, 0), 4))
        paths.append(path)
    return paths


def timed(action) -> float:
    start = time.perf_counter()
    action()
    return time.perf_counter() - start


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--files", type=int, default=200)
    parser.add_argument("--workers", type=int, default=os.cpu_count())
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--files-per-task", type=int, default=None, help="default: binarize_files' own choice")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as folder:
        inputs = make_inputs(folder, args.files)
        command = [bundled_command(), "--jobs", str(args.workers), "--force", "--quiet", "--format", "png",
                   "--output-dir", os.path.join(folder, "command"), *inputs]
        with distributed.LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                                      dashboard_address=":0") as cluster, distributed.Client(cluster) as client:
            runs = {
                "kivo-binarize --jobs N": lambda: subprocess.run(command, check=True, stdout=subprocess.DEVNULL),
                "binarize_files, LocalCluster": lambda: binarize_files(
                    inputs, os.path.join(folder, "cluster"), client=client, force=True, format="png",
                    files_per_task=args.files_per_task),
                "binarize_files, no client": lambda: binarize_files(
                    inputs, os.path.join(folder, "local"), force=True, format="png",
                    files_per_task=args.files_per_task, jobs=args.workers),
            }
            for action in runs.values():  # a pass before the rounds
                action()
            seconds = {name: [] for name in runs}
            for _ in range(args.rounds):
                for name, action in runs.items():
                    seconds[name].append(timed(action))

    rates = {name: args.files / statistics.median(times) for name, times in seconds.items()}
    print(f"{args.files} files of 640x480, N = {args.workers}, files per task: {args.files_per_task or 'auto'}, "
          f"median of {args.rounds} rounds")
    reference = rates["kivo-binarize --jobs N"]
    for name, rate in rates.items():
        print(f"  {name:32s} {rate:8.1f} files/s  {rate / reference:5.2f}x")


if __name__ == "__main__":
    main()
