"""The package's type stubs satisfy mypy --strict for a small user, and
catch a wrong call."""

import os
import subprocess
import sys
from pathlib import Path

import pytest

pytest.importorskip("mypy", reason="mypy (python3-mypy) is not installed")

HERE = Path(__file__).resolve().parent


def mypy(tmp_path, source):
    program = tmp_path / "program.py"
    program.write_text(source)
    package = os.path.dirname(os.path.dirname(__import__("kivo").__file__))
    environment = dict(os.environ, MYPYPATH=package)
    return subprocess.run([sys.executable, "-m", "mypy", "--strict", "--no-incremental", "--cache-dir", os.devnull,
                           str(program)], capture_output=True, text=True, env=environment, cwd=tmp_path)


def test_the_example_passes_mypy_strict(tmp_path):
    run = mypy(tmp_path, (HERE / "typing_example.py").read_text())
    assert run.returncode == 0, run.stdout + run.stderr


@pytest.mark.parametrize("arguments", ["'median'", "local='otsu'"])
def test_a_wrong_call_is_reported(tmp_path, arguments):
    run = mypy(tmp_path, f"import kivo\nimport numpy as np\nkivo.binarize(np.zeros((2, 2), np.uint8), {arguments})\n")
    assert run.returncode == 1 and "binarize" in run.stdout
