"""Builds zarni._zarni with CMake (the project's own build, only the module's target) and puts it
into the package. Install from the checkout with Debian's Python:

    /usr/bin/python3 -m pip install --no-build-isolation --break-system-packages .
"""
import os
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext


def usable_cores():
    """The cores this process may run on (its affinity), not all the machine has."""
    try:
        return len(os.sched_getaffinity(0)) or 1
    except AttributeError:
        return os.cpu_count() or 1


ROOT = Path(__file__).resolve().parent
(ROOT / "build-python").mkdir(exist_ok=True)


class CMakeExtension(Extension):
    def __init__(self, name):
        super().__init__(name, sources=[])


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        target = Path(self.get_ext_fullpath(ext.name)).resolve()
        build = Path(self.build_temp).resolve() / "cmake"
        build.mkdir(parents=True, exist_ok=True)
        subprocess.run(
            ["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
             "-DZARNI_BUILD_PYTHON=ON", "-DZARNI_BUILD_TESTS=OFF", "-DZARNI_BUILD_BENCH=OFF",
             f"-DPython_EXECUTABLE={sys.executable}",
             f"-DZARNI_PYTHON_MODULE_DIR={target.parent}"],
            check=True)
        jobs = str(usable_cores())
        subprocess.run(["cmake", "--build", str(build), "--target", "zarni_python", "-j", jobs],
                       check=True)


setup(
    packages=["zarni"],
    package_dir={"": "python"},
    ext_modules=[CMakeExtension("zarni._zarni")],
    cmdclass={"build_ext": CMakeBuild},
    # Beside the project's CMake build directories, never inside them.
    options={"build": {"build_base": "build-python"}, "egg_info": {"egg_base": "build-python"}},
)
