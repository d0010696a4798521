import logging
import os
from typing import Dict, Literal, Optional, Sequence, Tuple, Union, overload

import numpy as np
import numpy.typing as npt

_Image = npt.NDArray[np.uint8]
_Weights = npt.ArrayLike
_Path = Union[str, bytes, os.PathLike[str], os.PathLike[bytes]]

__version__: str

def to_grey(image: _Image, *, weighted: bool = ..., out: Optional[_Image] = ..., copy: bool = ...) -> _Image: ...
def threshold(image: _Image, level: int = ..., *, out: Optional[_Image] = ..., copy: bool = ...) -> _Image: ...
def otsu_threshold(image: _Image, *, copy: bool = ...) -> int: ...
def erode(image: _Image, size: int = ..., *, out: Optional[_Image] = ..., copy: bool = ...) -> _Image: ...
def dilate(image: _Image, size: int = ..., *, out: Optional[_Image] = ..., copy: bool = ...) -> _Image: ...
def opening(image: _Image, size: int = ..., *, out: Optional[_Image] = ..., copy: bool = ...) -> _Image: ...
_LevelMethod = Literal["otsu", "triangle", "isodata", "li", "yen", "mean", "minimum"]

def automatic_level(image: _Image, method: _LevelMethod = ..., *, copy: bool = ...) -> Optional[int]: ...
def _local_defaults(
    method: int,
) -> Tuple[int, Tuple[int, int], Tuple[int, int], Tuple[int, int], Tuple[int, int], int, float, float, float, float]: ...
def _local_threshold(
    image: _Image,
    method: int,
    window: int,
    krct: Sequence[Tuple[int, int]],
    contrast: int,
    phansalkar: Sequence[float],
    out: Optional[_Image],
    copy: bool,
    /,
) -> _Image: ...
def _binarize(
    image: _Image,
    threshold: Union[int, _LevelMethod],
    open_size: int,
    close_size: int,
    despeckle_area: int,
    weighted_grey: bool,
    threads: int,
    out: Optional[_Image],
    copy: bool,
    /,
) -> _Image: ...
def close(image: _Image, size: int = ..., *, out: Optional[_Image] = ..., copy: bool = ...) -> _Image: ...
def despeckle(image: _Image, min_area: int, *, out: Optional[_Image] = ..., copy: bool = ...) -> _Image: ...
def evaluate(
    result: _Image,
    ground_truth: _Image,
    weights: Optional[Sequence[_Weights]] = ...,
) -> Dict[str, float]: ...
_Source = Union[str, os.PathLike[str], os.PathLike[bytes], bytes, bytearray, memoryview]
_Metadata = Dict[str, Union[Tuple[float, float], int]]

@overload
def read(
    source: _Source,
    *,
    page: int = ...,
    strict: bool = ...,
    format: Optional[str] = ...,
    max_pixels: int = ...,
    metadata: Literal[False] = ...,
    auto_orient: bool = ...,
) -> _Image: ...
@overload
def read(
    source: _Source,
    *,
    page: int = ...,
    strict: bool = ...,
    format: Optional[str] = ...,
    max_pixels: int = ...,
    metadata: Literal[True],
    auto_orient: bool = ...,
) -> Tuple[_Image, _Metadata]: ...
def write(
    image: _Image,
    path: _Path,
    *,
    format: Optional[str] = ...,
    bits: int = ...,
    compression: Optional[Literal["none", "lzw", "deflate", "g4"]] = ...,
    resolution: Optional[Union[float, Tuple[float, float]]] = ...,
    replace: bool = ...,
) -> None: ...
def load(path: _Path) -> _Image: ...
def save(image: _Image, path: _Path, *, replace: bool = ...) -> None: ...
def _route_messages_to(logger: logging.Logger) -> None: ...
def _load_plugin_from(directory: str) -> bool: ...
def _pipeline_seconds(image: _Image, out: _Image, calls: int, threads: int = ...) -> float: ...
