"""What the scikit-image comparisons share: the check that the peer is
installed (exit 77, which CTest counts as skipped, with a line saying why)
and binary PGM files in and out."""

import sys

try:
    import numpy as np
    import skimage
    from skimage import filters
except ImportError as error:
    print(f"skipped: scikit-image is not installed for {sys.executable} ({error})")
    sys.exit(77)

__all__ = ["np", "skimage", "filters", "write_pgm", "load_pgm"]


def write_pgm(path, pixels):
    height, width = pixels.shape
    with open(path, "wb") as file:
        file.write(b"P5\n%d %d\n255\n" % (width, height))
        file.write(pixels.astype(np.uint8).tobytes())


def load_pgm(path):
    """A binary PGM of maximum 255, as a height x width array."""
    with open(path, "rb") as file:
        data = file.read()
    fields, start = [], 0
    while len(fields) < 4:
        while data[start:start + 1].isspace():
            start += 1
        end = start
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[start:end])
        start = end
    width, height = int(fields[1]), int(fields[2])
    pixels = np.frombuffer(data[start + 1:start + 1 + width * height], np.uint8)
    return pixels.reshape(height, width)
