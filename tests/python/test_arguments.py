"""Wrong arguments raise TypeError or ValueError with a message that names
the problem, and nothing is written."""

import numpy as np
import pytest

import kivo

GREY = np.zeros((4, 5), np.uint8)
COLOUR = np.zeros((4, 5, 3), np.uint8)
READ_ONLY = np.zeros((4, 5), np.uint8)
READ_ONLY.flags.writeable = False

CASES = [
    ("not an array", lambda: kivo.threshold([[1, 2]]), TypeError, "numpy.ndarray of uint8, not list"),
    ("float image", lambda: kivo.threshold(GREY.astype(np.float32)), TypeError, "dtype uint8, not float32"),
    ("colour to a grey operation", lambda: kivo.erode(COLOUR), ValueError, r"shape \(H, W\) \(grey\)"),
    ("grey to_grey", lambda: kivo.to_grey(GREY), ValueError, r"\(H, W, 3\) \(colour\), not \(4, 5\)"),
    ("four channels", lambda: kivo.binarize(np.zeros((4, 5, 4), np.uint8)), ValueError, r"not \(4, 5, 4\)"),
    ("one dimension", lambda: kivo.binarize(np.zeros(5, np.uint8)), ValueError, r"not \(5,\)"),
    ("empty", lambda: kivo.threshold(np.zeros((0, 5), np.uint8)), ValueError, "has no pixels"),
    ("out of another shape", lambda: kivo.threshold(GREY, out=np.zeros((5, 4), np.uint8)), ValueError,
     r"out must have shape \(4, 5\), not \(5, 4\)"),
    ("out of another dtype", lambda: kivo.to_grey(COLOUR, out=np.zeros((4, 5), np.int16)), TypeError,
     "dtype uint8, not int16"),
    ("read-only out", lambda: kivo.opening(GREY, out=READ_ONLY), ValueError, "out is read-only"),
    ("strided out", lambda: kivo.dilate(GREY, out=np.zeros((4, 10), np.uint8)[:, ::2]), ValueError,
     "out must be C-contiguous"),
    ("level above 255", lambda: kivo.threshold(GREY, 256), ValueError, "level must be from 0 to 255"),
    ("negative level", lambda: kivo.binarize(GREY, -1), ValueError, "threshold must be from 0 to 255"),
    ("unknown threshold word", lambda: kivo.binarize(GREY, "median"), ValueError, "or minimum, not 'median'"),
    ("float threshold", lambda: kivo.binarize(GREY, 3.5), TypeError, "an int or a method's name, not float"),
    ("mask size 1", lambda: kivo.erode(GREY, 1), ValueError, "size must be at least 2"),
    ("negative open size", lambda: kivo.binarize(GREY, open_size=-1), ValueError, "open_size must not be negative"),
    ("negative threads", lambda: kivo.binarize(GREY, threads=-1), ValueError, "threads must not be negative"),
    ("negative close size", lambda: kivo.binarize(GREY, close_size=-2), ValueError,
     "close_size must not be negative"),
    ("closing mask size 1", lambda: kivo.close(GREY, 1), ValueError, "size must be at least 2"),
    ("negative speck area", lambda: kivo.despeckle(GREY, -1), ValueError, "min_area must not be negative"),
    ("colour despeckle", lambda: kivo.despeckle(COLOUR, 4), ValueError, r"shape \(H, W\) \(grey\)"),
    ("results of two sizes", lambda: kivo.evaluate(GREY, np.zeros((5, 4), np.uint8)), ValueError,
     "result is 5x4, its ground truth 4x5"),
    ("float truth", lambda: kivo.evaluate(GREY, GREY.astype(float)), TypeError, "ground_truth must have dtype uint8"),
    ("one weight array", lambda: kivo.evaluate(GREY, GREY, (np.zeros((4, 5)),)), ValueError, "must be a pair"),
    ("weights of another shape", lambda: kivo.evaluate(GREY, GREY, (np.zeros((4, 5)), np.zeros((5, 4)))),
     ValueError, r"recall_weights must have the ground truth's shape \(4, 5\)"),
    ("weights not a pair", lambda: kivo.evaluate(GREY, GREY, np.zeros((4, 5))), TypeError, "must be a pair"),
    ("positional out", lambda: kivo.threshold(GREY, 39, GREY), TypeError, "incompatible function arguments"),
]


@pytest.mark.parametrize("action,error,message", [case[1:] for case in CASES], ids=[case[0] for case in CASES])
def test_bad_arguments_raise(action, error, message):
    with pytest.raises(error, match=message):
        action()


def test_a_refused_call_leaves_out_as_it_was():
    out = np.full((4, 5), 9, np.uint8)
    with pytest.raises(ValueError):
        kivo.threshold(GREY, 300, out=out)
    with pytest.raises(ValueError):
        kivo.binarize(np.zeros((4, 5, 4), np.uint8), out=out)
    assert (out == 9).all()


def test_any_spelling_of_uint8_is_taken():
    tagged = np.full((4, 5), 200, np.dtype("u1", metadata={"unit": "grey level"}))
    assert (kivo.threshold(tagged, 100) == 255).all()
    with pytest.raises(TypeError, match="not bool"):
        kivo.threshold(np.ones((4, 5), bool))
