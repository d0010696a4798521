"""Four Python threads, each binarizing an image of its own, beside one call
on one thread: the GIL is released while an operation runs, so the four
finish in about the time of one.

    KIVO_THREADS=1 python3 parallel_threads.py [--side 2000] [--rounds 7]

KIVO_THREADS=1 keeps the plug-in's own helper threads out, so that each
call runs on its caller's thread alone.
"""

import argparse
import concurrent.futures
import statistics
import time

import numpy as np

import kivo


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--side", type=int, default=2000)
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--threads", type=int, default=4)
    args = parser.parse_args()

    rng = np.random.default_rng(0)
    images = [rng.integers(0, 256, (args.side, args.side, 3), dtype=np.uint8) for _ in range(args.threads)]
    outs = [np.empty((args.side, args.side), np.uint8) for _ in images]

    def one(index: int) -> None:
        kivo.binarize(images[index], open_size=5, out=outs[index])

    # Threads that live across the rounds, as a caller's pool would.
    pool = concurrent.futures.ThreadPoolExecutor(args.threads)

    def parallel() -> None:
        list(pool.map(one, range(args.threads)))

    def seconds(action) -> float:
        start = time.perf_counter()
        action()
        return time.perf_counter() - start

    one(0)
    for _ in range(3):
        parallel()
    single, together = [], []
    for _ in range(args.rounds):
        single.append(seconds(lambda: one(0)))
        together.append(seconds(parallel))
    first, four = statistics.median(single), statistics.median(together)
    print(f"plug-in loaded: {kivo.plugin_loaded()}; {args.side}x{args.side} colour, binarize(open_size=5)")
    print(f"  one call, one thread:          {first * 1000:8.1f} ms")
    print(f"  {args.threads} calls on {args.threads} threads:          {four * 1000:8.1f} ms  "
          f"({four / first:.2f}x the one call; {args.threads * first / four:.2f} calls at once)")
    pool.shutdown()


if __name__ == "__main__":
    main()
