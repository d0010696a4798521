"""kivo.binarize: its keywords taken here, in Python, where they cost less
than in the extension's argument parser, and passed on by position."""

from typing import Literal, Optional, Union

import numpy as np
import numpy.typing as npt

from ._kivo import _binarize, _binarize_local
from ._thresholds import LocalMethod, Number, _local_arguments

LevelMethod = Literal["otsu", "triangle", "isodata", "li", "yen", "mean", "minimum"]


class _DefaultLevel(int):
    """The command's level, 39, when threshold is left out: told apart from a
    39 given, which local= refuses."""


_DEFAULT_LEVEL = _DefaultLevel(39)
_LOCAL_PARAMETERS = ("window", "k", "r", "c", "t", "contrast", "p", "q")


def binarize(image: npt.NDArray[np.uint8], threshold: Union[int, LevelMethod] = _DEFAULT_LEVEL, *,
             local: Optional[LocalMethod] = None, window: Optional[int] = None, k: Optional[Number] = None,
             r: Optional[Number] = None, c: Optional[Number] = None, t: Optional[Number] = None,
             contrast: Optional[int] = None, p: Optional[Number] = None, q: Optional[Number] = None,
             open_size: int = 3, close_size: int = 0, despeckle_area: int = 0, weighted_grey: bool = False,
             threads: int = 0, out: Optional[npt.NDArray[np.uint8]] = None, copy: bool = True) -> npt.NDArray[np.uint8]:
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
    local: a local_threshold() method ('mean', 'gaussian', 'niblack', 'sauvola',
    'wolf', 'nick', 'bradley', 'bernsen', 'phansalkar') in place of the level, as
    kivo-binarize --local: the grey image becomes local_threshold(grey, local,
    window=window, k=k, ...) before the opening, and threshold is then not
    allowed (TypeError; a string threshold is always an automatic method, so
    'mean' there is the mean grey level). window, k, r, c, t, contrast, p and q
    are local_threshold()'s, with its defaults and checks, and are allowed only
    with local.
    threads: how many threads share the bands, 0 (default) picks by the image's
    size and the machine's processors, 1 runs on the calling thread. Returns a new
    (H, W) array, or out.
    """
    parameters = (window, k, r, c, t, contrast, p, q)
    if local is None:
        if parameters.count(None) != len(parameters):
            given = next(name for name, value in zip(_LOCAL_PARAMETERS, parameters) if value is not None)
            raise TypeError(f"{given} applies only with local=, a local method's name")
        return _binarize(image, threshold, open_size, close_size, despeckle_area, weighted_grey, threads, out, copy)
    if threshold is not _DEFAULT_LEVEL:
        raise TypeError("threshold and local= exclude each other: give one of them")
    if not isinstance(local, str):
        raise TypeError(f"local must be a local method's name, not {type(local).__name__}")
    arguments = _local_arguments("local", local, *parameters)
    return _binarize_local(image, *arguments, open_size, close_size, despeckle_area, weighted_grey, threads, out, copy)
