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

# What the wheel declares it needs (its METADATA) against what its code imports: an import at a
# module's top must be a requirement of its own, one made when asked (in a function) may be an
# extra's. The environment below sees Debian's packages, so it would never miss one.
/usr/bin/python3 - "$wheel" <<'PYTHON'
import ast, importlib.metadata, sys, zipfile
from packaging.requirements import Requirement
wheel = zipfile.ZipFile(sys.argv[1])
metadata = next(name for name in wheel.namelist() if name.endswith(".dist-info/METADATA"))
declared = [Requirement(line.split(":", 1)[1].strip())
            for line in wheel.read(metadata).decode().splitlines() if line.startswith("Requires-Dist:")]
def provided(requirement):
    """The distributions a requirement brings: its own, and those of the extras it names."""
    names = {requirement.name.lower()}
    try:
        for line in importlib.metadata.requires(requirement.name) or []:
            needed = Requirement(line)
            if needed.marker and any(needed.marker.evaluate({"extra": extra}) for extra in requirement.extras):
                names.add(needed.name.lower())
    except importlib.metadata.PackageNotFoundError:
        pass
    return names
always = set().union(*(provided(r) for r in declared if not r.marker))
asked = set().union(always, *(provided(r) for r in declared if r.marker))
distributions = importlib.metadata.packages_distributions()
def imported(tree):
    """(module, at the top) for every import of a module's code, importlib.import_module's too."""
    top = set()
    for node in tree.body:
        if isinstance(node, (ast.Import, ast.ImportFrom)):
            top.add(id(node))
    for node in ast.walk(tree):
        if isinstance(node, ast.Import):
            yield from ((alias.name, id(node) in top) for alias in node.names)
        elif isinstance(node, ast.ImportFrom) and node.level == 0:
            yield node.module, id(node) in top
        elif (isinstance(node, ast.Call) and isinstance(node.func, ast.Attribute) and node.func.attr == "import_module"
              and node.args and isinstance(node.args[0], ast.Constant)):
            yield node.args[0].value, False
wrong = []
for name in wheel.namelist():
    if not name.endswith(".py"):
        continue
    tree = ast.parse(wheel.read(name))
    # What only a type checker reads (under `if TYPE_CHECKING:`) is imported by no one.
    for node in ast.walk(tree):
        if isinstance(node, ast.If) and getattr(node.test, "id", None) == "TYPE_CHECKING":
            node.body = []
    for module, at_top in imported(tree):
        root = module.split(".")[0]
        if root in sys.stdlib_module_names or root in ("vok_sim", "__future__"):
            continue
        needed = {d.lower() for d in distributions.get(root, [root])}
        if not needed & (always if at_top else asked):
            wrong.append(f"{name} imports {module}{'' if at_top else ' when asked'}, which the wheel does not declare"
                         f" ({', '.join(map(str, declared)) or 'it declares nothing'})")
sys.exit("\n".join(wrong) if wrong else 0)
PYTHON
echo "== its declared requirements cover what it imports"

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
