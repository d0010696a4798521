"""A small user of the package that mypy --strict checks against its stubs."""

import numpy as np
import numpy.typing as npt

import kivo


def clean(frame: npt.NDArray[np.uint8], level: int) -> npt.NDArray[np.uint8]:
    out = np.empty(frame.shape[:2], np.uint8)
    kivo.binarize(frame, level, open_size=5, weighted_grey=True, out=out)
    grey = kivo.to_grey(frame)
    automatic: int = kivo.otsu_threshold(grey)
    opened = kivo.opening(kivo.threshold(grey, automatic), 3)
    kivo.save(opened, "opened.pgm", replace=False)
    return kivo.erode(kivo.dilate(out), 2) | kivo.binarize(kivo.load("opened.pgm"), "otsu")


version: str = kivo.__version__
loaded: bool = kivo.plugin_loaded()
