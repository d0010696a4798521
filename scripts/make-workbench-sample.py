#!/usr/bin/python3
"""Writes data/workbench_sample.pgm, the workbench's own sample: a grey page
lit unevenly from the left, with dark strokes and rings and a little noise,
so that a fixed level and Otsu's level give visibly different results.
   scripts/make-workbench-sample.py [OUTPUT]"""
import sys

import numpy as np

width, height = 640, 400
rng = np.random.default_rng(2026)
y, x = np.mgrid[0:height, 0:width]
page = 235.0 - 110.0 * (1.0 - x / width) ** 2 - 20.0 * (y / height)
ink = np.zeros((height, width), bool)
for row in range(40, height - 40, 36):  # lines of "words"
    column = 30
    while column < width - 60:
        length = int(rng.integers(20, 70))
        ink[row:row + 14, column:column + length] |= rng.random((14, length)) < 0.55
        column += length + int(rng.integers(10, 24))
for cx, cy, r in ((520, 90, 40), (150, 300, 55), (420, 310, 30)):  # rings
    distance = np.hypot(x - cx, y - cy)
    ink |= (distance > r - 6) & (distance < r)
picture = np.where(ink, 60.0 + 0.25 * page, page) + rng.normal(0.0, 6.0, (height, width))
picture = np.clip(picture, 0, 255).astype(np.uint8)
output = sys.argv[1] if len(sys.argv) > 1 else "data/workbench_sample.pgm"
with open(output, "wb") as file:
    file.write(b"P5\n%d %d\n255\n" % (width, height))
    file.write(picture.tobytes())
