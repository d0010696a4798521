"""Shared helpers of the Python package's tests: the toolkit's own results
through the reference tool, and images in PGM/PPM without the package."""

import os
import subprocess
from pathlib import Path
from typing import Sequence

import numpy as np
import pytest


def tool(variable: str) -> str:
    """A program the build names in the environment (CTest sets them)."""
    path = os.environ.get(variable)
    if not path:
        pytest.skip(f"{variable} is not set: run these tests through ctest")
    return path


def write_pnm(path: Path, image: np.ndarray) -> None:
    magic = b"P5" if image.ndim == 2 else b"P6"
    header = magic + b"\n%d %d\n255\n" % (image.shape[1], image.shape[0])
    path.write_bytes(header + np.ascontiguousarray(image).tobytes())


def read_pnm(path: Path) -> np.ndarray:
    data = path.read_bytes()
    fields = data.split(maxsplit=4)
    width, height = int(fields[1]), int(fields[2])
    channels = 1 if fields[0] == b"P5" else 3
    pixels = np.frombuffer(data[len(data) - width * height * channels:], dtype=np.uint8)
    shape = (height, width) if channels == 1 else (height, width, 3)
    return pixels.reshape(shape)


def reference(tmp_path: Path, operation: str, image: np.ndarray, *arguments: object) -> np.ndarray:
    """The toolkit's own result of an operation of the reference tool."""
    source = tmp_path / ("in.pgm" if image.ndim == 2 else "in.ppm")
    result = tmp_path / "out.pgm"
    write_pnm(source, image)
    subprocess.run([tool("KIVO_REFERENCE_TOOL"), operation, str(source), str(result), *map(str, arguments)],
                   check=True)
    return read_pnm(result)


def reference_otsu(tmp_path: Path, grey: np.ndarray) -> int:
    source = tmp_path / "in.pgm"
    write_pnm(source, grey)
    run = subprocess.run([tool("KIVO_REFERENCE_TOOL"), "otsu", str(source)], check=True, capture_output=True)
    return int(run.stdout)


def random_colour(shape: Sequence[int], seed: int) -> np.ndarray:
    return np.random.default_rng(seed).integers(0, 256, (*shape, 3), dtype=np.uint8)


def blobs(shape: Sequence[int], seed: int) -> np.ndarray:
    """A grey scene of smooth blobs with noise: thresholds cut it into shapes
    that the opening changes, unlike plain noise."""
    rng = np.random.default_rng(seed)
    height, width = shape
    y, x = np.mgrid[0:height, 0:width]
    scene = np.zeros(shape)
    for _ in range(6):
        cy, cx = rng.uniform(0, height), rng.uniform(0, width)
        radius = rng.uniform(2, max(3, min(height, width) / 3))
        scene += 200 * np.exp(-((y - cy) ** 2 + (x - cx) ** 2) / (2 * radius ** 2))
    scene += rng.normal(0, 25, shape)
    return np.clip(scene, 0, 255).astype(np.uint8)


def blobs_colour(shape: Sequence[int], seed: int) -> np.ndarray:
    return np.stack([blobs(shape, seed + channel) for channel in range(3)], axis=-1)
