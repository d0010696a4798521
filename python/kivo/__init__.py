"""Kivo's image operations on NumPy arrays.

Images are uint8 arrays: (H, W) grey or (H, W, 3) interleaved RGB. A
C-contiguous input is read where it lies; any other layout is copied once
(copy=False refuses it instead). Results are new arrays, or the out= array
given. The GIL is released while an operation runs.

The toolkit's diagnostic lines, the performance plug-in's load line among
them, go to the logger "kivo".
"""

import logging
import os

from . import _kivo
from ._binarize import binarize
from ._kivo import (
    __version__,
    automatic_level,
    close,
    despeckle,
    dilate,
    erode,
    evaluate,
    load,
    opening,
    otsu_threshold,
    read,
    save,
    threshold,
    to_grey,
    write,
)
from ._thresholds import local_threshold

__all__ = [
    "__version__",
    "automatic_level",
    "binarize",
    "close",
    "despeckle",
    "dilate",
    "erode",
    "evaluate",
    "load",
    "local_threshold",
    "opening",
    "otsu_threshold",
    "plugin_loaded",
    "read",
    "save",
    "threshold",
    "to_grey",
    "write",
]

_kivo._route_messages_to(logging.getLogger(__name__))

# The toolkit looks for its plug-in beside the running program, which is the
# interpreter here; the package carries it beside this module instead.
_plugin_loaded: bool = _kivo._load_plugin_from(os.path.dirname(os.path.abspath(_kivo.__file__)))


def plugin_loaded() -> bool:
    """True when the performance plug-in takes the operations it has entries for."""
    return _plugin_loaded
