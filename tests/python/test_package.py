"""The package's surface: the C++ project's version, and signatures with the
command line's defaults."""

import inspect
import re
import subprocess
from pathlib import Path

import kivo
from conftest import tool


def test_version_is_the_projects():
    project = (Path(tool("KIVO_SOURCE_DIR")) / "CMakeLists.txt").read_text()
    assert kivo.__version__ == re.search(r"project\(Kivo VERSION ([0-9.]+)", project).group(1)
    command = subprocess.run([tool("KIVO_BINARIZE"), "--version"], capture_output=True, text=True, check=True)
    assert command.stdout.splitlines()[-1] == "kivo-binarize " + kivo.__version__


def test_signatures_carry_the_command_lines_defaults():
    def defaults(function):
        return {name: p.default for name, p in inspect.signature(function).parameters.items()
                if p.default is not inspect.Parameter.empty}

    local = dict.fromkeys(("local", "window", "k", "r", "c", "t", "contrast", "p", "q"))
    assert defaults(kivo.binarize) == {"threshold": 39, **local, "open_size": 3, "close_size": 0, "despeckle_area": 0,
                                       "weighted_grey": False, "threads": 0, "out": None, "copy": True}
    assert defaults(kivo.threshold)["level"] == 39
    assert all(defaults(f)["size"] == 3 for f in (kivo.erode, kivo.dilate, kivo.opening, kivo.close))
    for name in kivo.__all__:
        function = getattr(kivo, name)
        if callable(function):
            assert function.__doc__ and len(function.__doc__.split()) > 8, name
