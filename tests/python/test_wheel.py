"""A wheel built from the package's folder, without network and against
Debian's NumPy, installs into a fresh environment and works there."""

import os
import shutil
import subprocess
import sys
from pathlib import Path

import numpy as np

import kivo
from conftest import blobs_colour, tool

CHECK = """
import os, sys
import numpy as np
import kivo
image = np.load(sys.argv[1])
assert kivo.__file__.startswith(sys.prefix), kivo.__file__
assert kivo.plugin_loaded()
command = os.path.join(os.path.dirname(kivo.__file__), "kivo-binarize")
assert os.access(command, os.X_OK), command
np.save(sys.argv[2], kivo.binarize(image, "otsu", open_size=5))
print(kivo.__version__)
"""


def copy_of_the_sources(target: Path) -> Path:
    """The tracked sources, so that the build writes nothing into the tree."""
    source = Path(tool("KIVO_SOURCE_DIR"))
    files = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"], cwd=source,
                           capture_output=True, check=True).stdout.split(b"\0")
    for name in filter(None, files):
        path = source / os.fsdecode(name)
        if path.is_file():
            (target / os.fsdecode(name)).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(path, target / os.fsdecode(name))
    return target


def test_a_wheel_installs_into_a_fresh_environment(tmp_path):
    sources = copy_of_the_sources(tmp_path / "src")
    environment = dict(os.environ, KIVO_BUILD_JOBS="4")
    # Nothing of the build under test: neither its package nor, in a
    # sanitizer build, its preloaded runtime.
    for variable in ("PYTHONPATH", "LD_PRELOAD", "ASAN_OPTIONS"):
        environment.pop(variable, None)
    # The environment's own pip builds the wheel too: Debian's python3-venv
    # brings one, the system interpreter may have none.
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(tmp_path / "env")], check=True)
    python = str(tmp_path / "env" / "bin" / "python")
    subprocess.run([python, "-m", "pip", "wheel", "--no-build-isolation", "--no-index", "--no-deps",
                    "-w", str(tmp_path / "wheels"), str(sources / "python")], check=True, env=environment,
                   stdout=subprocess.DEVNULL)
    wheel = next((tmp_path / "wheels").glob("kivo-*.whl"))
    subprocess.run([python, "-m", "pip", "install", "--no-index", str(wheel)], check=True, env=environment,
                   stdout=subprocess.DEVNULL)

    image = blobs_colour((64, 96), 3)
    np.save(tmp_path / "image.npy", image)
    run = subprocess.run([python, "-c", CHECK, str(tmp_path / "image.npy"), str(tmp_path / "result.npy")],
                         cwd=tmp_path, env=environment, capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    assert run.stdout == kivo.__version__ + "\n"
    np.testing.assert_array_equal(np.load(tmp_path / "result.npy"), kivo.binarize(image, "otsu", open_size=5))
