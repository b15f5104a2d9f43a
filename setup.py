"""The vok_sim wheel: scikit-build drives CMakeLists.txt, which builds the compiled module, the
media module that draws its pictures, and the generated types, and installs them into the
package beside its Python files. The version is the one project() in CMakeLists.txt gives."""

import pathlib
import re

from skbuild import setup

ROOT = pathlib.Path(__file__).parent
VERSION = re.search(r"project\(vok_sim VERSION (\d+\.\d+\.\d+)", (ROOT / "CMakeLists.txt").read_text())

setup(
    name="vok-sim",
    version=VERSION[1],
    description="The crossing simulator VOK_SIM_2001 without its window: runs, batches, sweeps, comparisons",
    packages=["vok_sim"],
    package_dir={"vok_sim": "python/vok_sim"},
    python_requires=">=3.11",
    install_requires=["numpy"],
    extras_require={"frames": ["pandas"], "progress": ["tqdm"], "distributed": ["dask[distributed]"]},
    cmake_args=["-DVOK_BUILD_TESTS=OFF", "-DVOK_BUILD_BENCH=OFF"],
    cmake_install_target="install-python-package",
    zip_safe=False,
)
