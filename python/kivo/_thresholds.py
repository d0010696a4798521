"""kivo.local_threshold: its method's parameters checked and made exact
rationals here, as kivo-binarize --local takes them, then run in C++."""

from fractions import Fraction
from typing import Dict, List, Literal, Optional, Tuple, Union

import numpy as np
import numpy.typing as npt

from ._kivo import _local_defaults, _local_threshold

LocalMethod = Literal["mean", "niblack", "sauvola", "wolf", "nick", "bradley", "bernsen", "phansalkar", "gaussian"]
Number = Union[int, float, str, Fraction]

# In the order of the toolkit's LocalMethod.
_METHODS = ("mean", "niblack", "sauvola", "wolf", "nick", "bradley", "bernsen", "phansalkar", "gaussian")
# The methods each parameter applies to, and the command's defaults.
_APPLIES: Dict[str, Tuple[str, ...]] = {
    "k": ("niblack", "sauvola", "wolf", "nick", "phansalkar"),
    "r": ("sauvola", "phansalkar"),
    "c": ("mean", "gaussian"),
    "t": ("bradley",),
    "contrast": ("bernsen",),
    "p": ("phansalkar",),
    "q": ("phansalkar",),
}
_LARGEST_PART = 1_000_000


def _exact(value: Number, name: str) -> Fraction:
    """A decimal of at most six decimals as an exact fraction whose parts stay
    within a million (a float by its shortest decimal form)."""
    if isinstance(value, bool) or not isinstance(value, (int, float, str, Fraction)):
        raise TypeError(f"{name} must be a number, not {type(value).__name__}")
    try:
        fraction = Fraction(repr(value) if isinstance(value, float) else value)
    except (ValueError, ZeroDivisionError):
        raise ValueError(f"{name} must be a decimal number, not {value!r}") from None
    if abs(fraction.numerator) > _LARGEST_PART or fraction.denominator > _LARGEST_PART:
        raise ValueError(f"{name} must be a decimal with at most six decimals, not {value!r}")
    return fraction


# The arguments of the extension's local threshold calls: the method's index,
# window, k, r, c, t as (numerator, denominator), contrast, and Phansalkar's
# k, r, p, q as doubles.
LocalArguments = Tuple[int, int, List[Tuple[int, int]], int, List[float]]


def _local_arguments(name: str, method: str, window: Optional[int], k: Optional[Number], r: Optional[Number],
                     c: Optional[Number], t: Optional[Number], contrast: Optional[int], p: Optional[Number],
                     q: Optional[Number]) -> LocalArguments:
    """A local method's parameters checked, defaulted and made exact; name
    is the argument that holds the method, for the message."""
    if method not in _METHODS:
        raise ValueError(f"{name} must be one of {', '.join(_METHODS)}, not {method!r}")
    given = {"k": k, "r": r, "c": c, "t": t, "contrast": contrast, "p": p, "q": q}
    for name, value in given.items():
        if value is not None and method not in _APPLIES[name]:
            raise ValueError(f"{name} does not apply to method {method!r}")
    defaults = _local_defaults(_METHODS.index(method))
    if window is None:
        window = defaults[0]
    if isinstance(window, bool) or not isinstance(window, int) or not (1 <= window <= 1023 and window % 2 == 1):
        raise ValueError(f"window must be an odd number from 1 to 1023, not {window!r}")
    if contrast is not None and (isinstance(contrast, bool) or not isinstance(contrast, int)
                                 or not 0 <= contrast <= 255):
        raise ValueError(f"contrast must be from 0 to 255, not {contrast!r}")
    phansalkar = method == "phansalkar"
    default_k = Fraction(repr(defaults[6])) if phansalkar else Fraction(*defaults[1])
    default_r = Fraction(repr(defaults[7])) if phansalkar else Fraction(*defaults[2])
    exact_k = _exact(k if k is not None else default_k, "k")
    exact_r = _exact(r if r is not None else default_r, "r")
    if exact_r <= 0:
        raise ValueError(f"r must be above 0, not {r!r}")
    exact_c = _exact(c if c is not None else Fraction(*defaults[3]), "c")
    exact_t = _exact(t if t is not None else Fraction(*defaults[4]), "t")
    exact_p = _exact(p if p is not None else Fraction(repr(defaults[8])), "p")
    exact_q = _exact(q if q is not None else Fraction(repr(defaults[9])), "q")
    rationals = [(value.numerator, value.denominator) for value in (exact_k, exact_r, exact_c, exact_t)]
    doubles = [float(value) for value in (exact_k, exact_r, exact_p, exact_q)]
    return (_METHODS.index(method), window, rationals, defaults[5] if contrast is None else contrast, doubles)


def local_threshold(image: npt.NDArray[np.uint8], method: LocalMethod = "sauvola", *, window: Optional[int] = None,
                    k: Optional[Number] = None, r: Optional[Number] = None, c: Optional[Number] = None,
                    t: Optional[Number] = None, contrast: Optional[int] = None, p: Optional[Number] = None,
                    q: Optional[Number] = None, out: Optional[npt.NDArray[np.uint8]] = None,
                    copy: bool = True) -> npt.NDArray[np.uint8]:
    """Binary image of a grey image by a threshold T from each pixel's window.

    255 where the pixel is above T, else 0 (dark ink becomes 0). window: odd
    side w of the square window, 1..1023, clipped at the borders
    (mean and gaussian repeat the border pixels, as OpenCV's adaptiveThreshold).
    With m and s the window's mean and deviation:
      mean        T = round(m) - ceil(c)        (c default 10)
      gaussian    T = round(g) - ceil(c), g the Gaussian-weighted mean
      niblack     T = m + k s                   (k default -0.2)
      sauvola     T = m (1 + k (s / r - 1))     (k 0.2, r 128)
      wolf        T = (1 - k) m + k M + k (s / Smax) (m - M), M the image's
                  smallest value, Smax the largest s (k 0.5)
      nick        T = m + k sqrt(s^2 + m^2)     (k -0.1)
      bradley     T = m (1 - t / 100)           (t 15, percent)
      bernsen     T = (lo + hi) / 2 of the window's extremes where
                  hi - lo >= contrast (default 15); below it the window is
                  uniform and set when (lo + hi) / 2 >= 128
      phansalkar  on 0..1: T = m (1 + p e^(-q m) + k (s / r - 1))
                  (k 0.25, r 0.5, p 2, q 10)
    A parameter left out takes the method's default, the same as
    kivo-binarize --local's (its --help lists them; the defaults in brackets
    above are the published ones).
    k, r, c and t are exact decimals (at most six decimals): every rule but
    phansalkar's is compared in exact integers. A parameter the method does
    not use raises ValueError. The bytes of kivo-binarize --local with the
    same parameters and --open 0. out may be image itself.
    """
    arguments = _local_arguments("method", method, window, k, r, c, t, contrast, p, q)
    return _local_threshold(image, *arguments, out, copy)
