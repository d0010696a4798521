"""kivo.__version__ is the C++ project's version."""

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
