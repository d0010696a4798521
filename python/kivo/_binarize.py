"""kivo.binarize: its keywords taken here, in Python, where they cost less
than in the extension's argument parser, and passed on by position."""

from typing import Literal, Optional, Union

import numpy as np
import numpy.typing as npt

from ._kivo import _binarize

LevelMethod = Literal["otsu", "triangle", "isodata", "li", "yen", "mean", "minimum"]


def binarize(image: npt.NDArray[np.uint8], threshold: Union[int, LevelMethod] = 39, *, open_size: int = 3,
             close_size: int = 0, despeckle_area: int = 0, weighted_grey: bool = False, threads: int = 0,
             out: Optional[npt.NDArray[np.uint8]] = None, copy: bool = True) -> npt.NDArray[np.uint8]:
    """The demo's pipeline in one pass: grey, threshold, opening.

    A colour (H, W, 3) image becomes grey as to_grey(image, weighted=weighted_grey)
    does (a grey image is taken as it is), then threshold() at threshold (0..255,
    default 39, or an automatic_level() method, 'otsu', 'triangle', 'isodata', 'li',
    'yen', 'mean' or 'minimum', for its level of the grey image; ValueError when
    the method gives none), then
    opening() with open_size (default 3; 0 and 1 skip the opening). The rows pass
    through the three steps in bands that stay in the cache; the result is exactly
    that of the three calls. Then, as kivo-binarize's --close and --despeckle,
    close() with close_size and despeckle() with despeckle_area (default 0; 0 and 1
    skip them). The bytes of kivo-binarize with the same options.
    threads: how many threads share the bands, 0 (default) picks by the image's
    size and the machine's processors, 1 runs on the calling thread. Returns a new
    (H, W) array, or out.
    """
    return _binarize(image, threshold, open_size, close_size, despeckle_area, weighted_grey, threads, out, copy)
