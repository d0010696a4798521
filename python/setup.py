"""Builds the extension module with CMake against the toolkit's own targets
(the source tree one folder up) and puts it into the package with the
performance plug-in and kivo-binarize beside it."""

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE_DIR = Path(__file__).resolve().parent.parent
COMPANIONS = ["libKivoPerformanceLib.so", "kivo-binarize"]


def project_version() -> str:
    text = (SOURCE_DIR / "CMakeLists.txt").read_text()
    return re.search(r"project\(Kivo VERSION ([0-9.]+)", text).group(1)


class CMakeExtension(Extension):
    def __init__(self, name: str) -> None:
        super().__init__(name, sources=[])


class CMakeBuild(build_ext):
    def build_extension(self, ext: Extension) -> None:
        build_dir = Path(self.build_temp).resolve() / "cmake"
        jobs = os.environ.get("KIVO_BUILD_JOBS", str(min(6, os.cpu_count() or 1)))
        subprocess.run(["cmake", "-S", str(SOURCE_DIR), "-B", str(build_dir), "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=Release", "-DBUILD_TESTING=OFF",
                        f"-DPython3_EXECUTABLE={sys.executable}"], check=True)
        subprocess.run(["cmake", "--build", str(build_dir), "--target", "kivo_python_package", "-j", jobs],
                       check=True)
        staged = build_dir / "python" / "kivo"
        module = Path(self.get_ext_fullpath(ext.name))
        module.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(next(staged.glob("_kivo.*.so")), module)
        for companion in COMPANIONS:
            shutil.copy2(staged / companion, module.parent / companion)


setup(version=project_version(), ext_modules=[CMakeExtension("kivo._kivo")], cmdclass={"build_ext": CMakeBuild})
