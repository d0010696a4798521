"""The automatic levels and local thresholds against kivo-binarize's
--threshold METHOD and --local METHOD, byte for byte, and their bad
arguments."""

import subprocess
from fractions import Fraction
from pathlib import Path

import numpy as np
import pytest

import kivo
from conftest import blobs, blobs_colour, read_pnm, tool, write_pnm


def command_result(tmp_path: Path, image: np.ndarray, *arguments: str) -> np.ndarray:
    source = tmp_path / ("in.ppm" if image.ndim == 3 else "in.pgm")
    result = tmp_path / "out.pgm"
    write_pnm(source, image)
    subprocess.run([tool("KIVO_BINARIZE"), "--force", "--quiet", *arguments, "-o", str(result), str(source)],
                   check=True, capture_output=True)
    return read_pnm(result)


LEVELS = ["otsu", "triangle", "isodata", "li", "yen", "mean", "minimum"]


@pytest.mark.parametrize("method", LEVELS)
@pytest.mark.parametrize("shape,seed", [((61, 83), 3), ((120, 90), 8), ((1, 1), 2)])
def test_binarize_by_a_levels_method_equals_the_command(tmp_path, method, shape, seed):
    image = blobs_colour(shape, seed)
    level = kivo.automatic_level(kivo.to_grey(image), method)
    if level is None:
        with pytest.raises(ValueError, match="gives no level"):
            kivo.binarize(image, method)
        return
    expected = command_result(tmp_path, image, "--threshold", method, "--open", "3")
    np.testing.assert_array_equal(kivo.binarize(image, method, open_size=3), expected)
    if level < 256:
        np.testing.assert_array_equal(kivo.opening(kivo.threshold(kivo.to_grey(image), level)), expected)


def test_a_level_of_256_sets_no_pixel_and_none_means_no_level():
    flat = np.full((9, 9), 255, np.uint8)
    assert kivo.automatic_level(flat, "mean") == 256
    assert not kivo.binarize(flat, "mean", open_size=0).any()
    assert kivo.automatic_level(flat, "minimum") is None


LOCAL_CASES = [
    ("mean", {}), ("mean", {"c": 2.5, "window": 7}), ("gaussian", {"c": -3, "window": 11}),
    ("niblack", {}), ("niblack", {"k": "-0.35", "window": 15}), ("sauvola", {}),
    ("sauvola", {"k": 0.5, "r": 100, "window": 3}), ("wolf", {"k": Fraction(3, 10)}), ("nick", {"k": -0.2}),
    ("bradley", {"t": 7.5}), ("bernsen", {"contrast": 40, "window": 9}), ("bernsen", {"contrast": 0}),
    ("phansalkar", {}), ("phansalkar", {"k": 0.1, "r": 0.4, "p": 3, "q": 12.5}), ("sauvola", {"window": 1}),
]


@pytest.mark.parametrize("method,parameters", LOCAL_CASES)
@pytest.mark.parametrize("shape", [(1, 1), (40, 57), (97, 31)])
def test_local_threshold_equals_the_command(tmp_path, method, parameters, shape):
    grey = blobs(shape, 31)
    options = [f"--{name}={float(value) if isinstance(value, Fraction) else value}"
               for name, value in parameters.items()]
    expected = command_result(tmp_path, grey, "--local", method, *options, "--open", "0")
    np.testing.assert_array_equal(kivo.local_threshold(grey, method, **parameters), expected)
    in_place = grey.copy()
    assert kivo.local_threshold(in_place, method, **parameters, out=in_place) is in_place
    np.testing.assert_array_equal(in_place, expected)


BINARIZE_LOCAL_CASES = [
    # method, parameters, open_size, close_size, despeckle_area, weighted_grey, threads
    ("sauvola", {}, 3, 0, 0, False, 0), ("mean", {"c": 4, "window": 9}, 5, 0, 0, False, 2),
    ("niblack", {"k": -0.3, "window": 21}, 0, 3, 0, True, 1), ("bernsen", {"contrast": 30}, 4, 0, 25, False, 7),
    ("phansalkar", {"p": 2.5}, 7, 3, 12, True, 3), ("gaussian", {"window": 5}, 1, 0, 0, False, 0),
]


@pytest.mark.parametrize("method,parameters,open_size,close_size,despeckle_area,weighted_grey,threads",
                         BINARIZE_LOCAL_CASES)
@pytest.mark.parametrize("shape,colour", [((1, 1), True), ((53, 71), True), ((66, 29), False)])
def test_binarize_by_a_local_method_equals_its_steps_and_the_command(tmp_path, method, parameters, open_size,
                                                                     close_size, despeckle_area, weighted_grey,
                                                                     threads, shape, colour):
    image = blobs_colour(shape, 23) if colour else blobs(shape, 23)
    grey = kivo.to_grey(image, weighted=weighted_grey) if colour else image
    expected = kivo.local_threshold(grey, method, **parameters)
    if open_size >= 2:
        expected = kivo.opening(expected, open_size)
    if close_size >= 2:
        expected = kivo.close(expected, close_size)
    expected = kivo.despeckle(expected, despeckle_area)
    actual = kivo.binarize(image, local=method, **parameters, open_size=open_size, close_size=close_size,
                           despeckle_area=despeckle_area, weighted_grey=weighted_grey, threads=threads)
    np.testing.assert_array_equal(actual, expected)
    options = [f"--{name}={value}" for name, value in parameters.items()]
    options += ["--weighted-grey"] if weighted_grey else []
    command = command_result(tmp_path, image, "--local", method, *options, "--open", str(open_size), "--close",
                             str(close_size), "--despeckle", str(despeckle_area))
    np.testing.assert_array_equal(actual, command)


BAD = [
    (lambda g: kivo.automatic_level(g, "median"), ValueError, "method must be otsu, triangle"),
    (lambda g: kivo.automatic_level(np.stack([g] * 3, -1)), ValueError, r"shape \(H, W\) \(grey\)"),
    (lambda g: kivo.local_threshold(g, "otsu"), ValueError, "method must be one of mean"),
    (lambda g: kivo.local_threshold(g, window=4), ValueError, "window must be an odd number from 1 to 1023"),
    (lambda g: kivo.local_threshold(g, window=1025), ValueError, "window must be an odd number"),
    (lambda g: kivo.local_threshold(g, "bernsen", k=0.2), ValueError, "k does not apply to method 'bernsen'"),
    (lambda g: kivo.local_threshold(g, "sauvola", c=3), ValueError, "c does not apply to method 'sauvola'"),
    (lambda g: kivo.local_threshold(g, k=0.1234567), ValueError, "at most six decimals"),
    (lambda g: kivo.local_threshold(g, k="two"), ValueError, "k must be a decimal number"),
    (lambda g: kivo.local_threshold(g, k=True), TypeError, "k must be a number"),
    (lambda g: kivo.local_threshold(g, r=0), ValueError, "r must be above 0"),
    (lambda g: kivo.local_threshold(g, "bernsen", contrast=256), ValueError, "contrast must be from 0 to 255"),
    (lambda g: kivo.binarize(g, 40, local="sauvola"), TypeError, "threshold and local= exclude each other"),
    (lambda g: kivo.binarize(g, 39, local="sauvola"), TypeError, "threshold and local= exclude each other"),
    (lambda g: kivo.binarize(g, "mean", local="mean"), TypeError, "threshold and local= exclude each other"),
    (lambda g: kivo.binarize(g, window=15), TypeError, "window applies only with local="),
    (lambda g: kivo.binarize(g, "otsu", k=0.2), TypeError, "k applies only with local="),
    (lambda g: kivo.binarize(g, local="otsu"), ValueError, "local must be one of mean, niblack"),
    (lambda g: kivo.binarize(g, local=5), TypeError, "local must be a local method's name, not int"),
    (lambda g: kivo.binarize(g, local="bernsen", k=0.2), ValueError, "k does not apply to method 'bernsen'"),
    (lambda g: kivo.binarize(g, local="sauvola", window=4), ValueError, "window must be an odd number"),
    (lambda g: kivo.binarize(g, local="sauvola", open_size=-1), ValueError, "open_size must not be negative"),
]


@pytest.mark.parametrize("action,error,message", BAD)
def test_bad_threshold_arguments_raise(action, error, message):
    with pytest.raises(error, match=message):
        action(blobs((6, 7), 1))


@pytest.mark.parametrize("window,c", [(3, 0), (11, 5), (25, -4)])
def test_mean_c_equals_opencvs_adaptive_threshold(window, c):
    cv2 = pytest.importorskip("cv2", reason="OpenCV-Python (python3-opencv) is not installed")
    grey = blobs((83, 101), 17)
    expected = cv2.adaptiveThreshold(grey, 255, cv2.ADAPTIVE_THRESH_MEAN_C, cv2.THRESH_BINARY, window, c)
    np.testing.assert_array_equal(kivo.local_threshold(grey, "mean", window=window, c=c), expected)
