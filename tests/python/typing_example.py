"""A small user of the package that mypy --strict checks against its stubs."""

import numpy as np
import numpy.typing as npt

import kivo


def clean(frame: npt.NDArray[np.uint8], level: int) -> npt.NDArray[np.uint8]:
    out = np.empty(frame.shape[:2], np.uint8)
    kivo.binarize(frame, level, open_size=5, close_size=3, weighted_grey=True, threads=1, out=out)
    grey = kivo.to_grey(frame)
    automatic: int = kivo.otsu_threshold(grey)
    opened = kivo.opening(kivo.threshold(grey, automatic), 3)
    kivo.save(opened, "opened.pgm", replace=False)
    page = kivo.despeckle(kivo.close(out, 5), 20)
    f_measure: float = kivo.evaluate(page, opened, (np.ones(page.shape), np.zeros(page.shape)))["f_measure"]
    assert f_measure >= 0
    kivo.write(page, "page.tif", compression="g4", resolution=(300, 300))
    scan, info = kivo.read("page.tif", metadata=True)
    with open("page.tif", "rb") as file:
        kivo.write(kivo.read(file.read()) | scan, "page.png", bits=1, replace=False)
    print(info["page_count"])
    chosen = kivo.automatic_level(kivo.to_grey(frame), "triangle")
    local = kivo.local_threshold(kivo.to_grey(frame), "sauvola", window=31, k=0.3, r=128)
    if chosen is not None and chosen < 256:
        local &= kivo.threshold(kivo.to_grey(frame), chosen)
    kivo.binarize(frame, "li", out=local)
    local |= kivo.binarize(frame, local="phansalkar", window=25, k=0.25, p=2, q="10", open_size=5, threads=2)
    return kivo.erode(kivo.dilate(out), 2) | kivo.binarize(kivo.load("opened.pgm"), "otsu")


version: str = kivo.__version__
loaded: bool = kivo.plugin_loaded()
