#!/usr/bin/env bash
# Builds the vok_sim wheel as pip builds it (PEP 517, scikit-build driving the project's CMake;
# offline, from Debian's packages), installs it into a fresh virtual environment that sees
# Debian's packages, and runs the module's pytest suite there from a folder outside the
# repository, against the installed package and not the build tree.
# Usage: bash scripts/test-wheel.sh [VOK_SIM]   (the vok-sim to compare with; default
# build/release/cli/vok-sim, built already)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
program=$(realpath "${1:-build/release/cli/vok-sim}")
started=$SECONDS
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Two compilers at most; scikit-build keeps its build in _skbuild/ for the next time.
CMAKE_BUILD_PARALLEL_LEVEL=2 SKBUILD_BUILD_OPTIONS=-j2 \
  /usr/bin/python3 -m pip wheel . --no-build-isolation --no-deps --wheel-dir "$work/wheels" --quiet
wheels=("$work"/wheels/vok_sim-*.whl)
wheel=${wheels[0]}
echo "== $(basename "$wheel"): $(du -h "$wheel" | cut -f1)"
/usr/bin/python3 - "$wheel" <<'PYTHON'
import re, sys, zipfile
names = zipfile.ZipFile(sys.argv[1]).namelist()
wanted = [r"vok_sim/_core\..*\.so", r"vok_sim/vok-sim-media\.so", r"vok_sim/_core\.pyi", r"vok_sim/py\.typed",
          r"vok_sim/_figure_types\.py", r"vok_sim/__init__\.py", r"vok_sim/distributed\.py"]
missing = [w for w in wanted if not any(re.fullmatch(w, name) for name in names)]
sys.exit(f"the wheel lacks {missing}" if missing else 0)
PYTHON

/usr/bin/python3 -m venv --system-site-packages "$work/env"
"$work/env/bin/python" -m pip install --no-index --quiet "$wheel"
mkdir "$work/elsewhere"
cd "$work/elsewhere"
env -u PYTHONPATH "$work/env/bin/python" - "$work/env" <<'PYTHON'
import importlib.metadata, pathlib, sys
import vok_sim
assert pathlib.Path(vok_sim.__file__).is_relative_to(sys.argv[1]), vok_sim.__file__
assert importlib.metadata.version("vok-sim") == vok_sim.__version__, importlib.metadata.version("vok-sim")
PYTHON
env -u PYTHONPATH VOK_SIM_PROGRAM="$program" PYTHONDONTWRITEBYTECODE=1 \
  "$work/env/bin/python" -m pytest -q -p no:cacheprovider "$root/python/tests"
echo "== the wheel built, installed and passed pytest in a virtual environment in $((SECONDS - started)) s"
