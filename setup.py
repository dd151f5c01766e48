"""The build step of pip install .: the module's compiled core (_core) is
built by the project's CMake, for the Python that runs pip, from the same
libraries as the tool; everything else is in pyproject.toml.

PARVELIN_BUILD_DIR names a configured build tree to build the core in (the
tests reuse theirs); without it a release tree of the computing floors alone
is configured under setuptools' temporary folder. CMAKE_BUILD_PARALLEL_LEVEL
and CMAKE_CXX_COMPILER_LAUNCHER (such as ccache) are passed on to CMake."""

import os
import pathlib
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        tree = os.environ.get("PARVELIN_BUILD_DIR")
        if tree:
            tree = pathlib.Path(tree).resolve()
        else:
            tree = pathlib.Path(self.build_temp).resolve() / "cmake"
            subprocess.run(
                [
                    "cmake", "-S", str(ROOT), "-B", str(tree), "-DCMAKE_BUILD_TYPE=Release",
                    f"-DPython_EXECUTABLE={sys.executable}", "-DPARVELIN_BUILD_GUI=OFF",
                    "-DPARVELIN_BUILD_BENCH=OFF", "-DPARVELIN_BUILD_MPI=OFF", "-DPARVELIN_BUILD_R=OFF",
                ],
                check=True,
            )
        subprocess.run(["cmake", "--build", str(tree), "--target", "parvelin_python_core"], check=True)
        built = sorted((tree / "python" / "parvelin").glob("_core*.so"))
        if not built:
            raise RuntimeError(f"the build tree {tree} holds no parvelin/_core module: is pybind11-dev installed?")
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built[-1], target)


setup(ext_modules=[Extension("parvelin._core", sources=[])], cmdclass={"build_ext": CMakeBuild})
