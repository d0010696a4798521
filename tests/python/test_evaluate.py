"""kivo.evaluate against kivo-eval --json: the same keys in the same order and
the same values to the ten digits the command prints."""

import math
import os
import re
import subprocess
from pathlib import Path

import numpy as np
import pytest

import kivo
from conftest import blobs, blobs_colour, tool, write_pnm

PAGE = Path(os.environ.get("KIVO_SOURCE_DIR", ".")) / "tests/data/binarization"


def command_measures(*arguments: str) -> list:
    run = subprocess.run([tool("KIVO_EVAL"), "--json", *arguments], check=True, capture_output=True, text=True)
    return re.findall(r'"(\w+)": ([^,}]+)', run.stdout)


def assert_same_measures(measures: dict, expected: list) -> None:
    assert list(measures) == [key for key, _ in expected]
    for key, text in expected:
        value = measures[key]
        if text == "null":
            assert not math.isfinite(value), key
        else:
            assert f"{value:.10g}" == text, key


def weights_of(name: str, shape) -> np.ndarray:
    return np.array((PAGE / name).read_text().split(), float).reshape(shape)


def images(case: str):
    page = blobs((97, 131), 29)
    if case == "near levels":
        return kivo.threshold(page, 110), kivo.threshold(page, 100)
    if case == "colour against grey":
        colour = blobs_colour((40, 50), 3)
        return colour // 128 * 255, kivo.threshold(colour[..., 1], 128)
    if case == "equal":
        return kivo.threshold(page, 100), kivo.threshold(page, 100)
    if case == "blank page":
        return np.full((16, 16), 255, np.uint8), np.full((16, 16), 255, np.uint8)
    if case == "all ink":
        return np.zeros((33, 9), np.uint8), kivo.threshold(blobs((33, 9), 1), 100)
    raise AssertionError(case)


@pytest.mark.parametrize("case", ["near levels", "colour against grey", "equal", "blank page", "all ink"])
def test_measures_equal_the_commands(tmp_path, case):
    result, truth = images(case)
    paths = [tmp_path / ("result.ppm" if result.ndim == 3 else "result.pgm"), tmp_path / "truth.pgm"]
    write_pnm(paths[0], result)
    write_pnm(paths[1], truth)
    assert_same_measures(kivo.evaluate(result, truth), command_measures(*map(str, paths)))


def test_the_shared_page_with_its_weights_equals_the_commands():
    paths = [str(PAGE / name) for name in ("2JohnC1V3-Sauvola.pgm", "2JohnC1V3-GroundTruth.pgm",
                                           "2JohnC1V3-GroundTruth_PWeights.dat", "2JohnC1V3-GroundTruth_RWeights.dat")]
    result, truth = kivo.load(paths[0]), kivo.load(paths[1])
    weights = (weights_of(paths[2], truth.shape), weights_of(paths[3], truth.shape))
    measures = kivo.evaluate(result, truth, weights)
    assert_same_measures(measures, command_measures(paths[0], paths[1], "--weights", paths[2], paths[3]))
    assert round(measures["pseudo_f_measure"], 4) == 93.3930
    with pytest.warns(UserWarning, match="precision weights come first"):
        kivo.evaluate(result, truth, weights[::-1])
