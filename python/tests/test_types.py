"""The package as users meet it: types mypy checks, a manual in help(), and pandas and tqdm
loaded only when asked for."""

import os
import pathlib
import pydoc
import subprocess
import sys

import pytest

import vok_sim

PACKAGE = pathlib.Path(vok_sim.__file__).parent

GOOD = """
import numpy as np
import vok_sim

run: vok_sim.Run = vok_sim.run(7, mixes={"W": (60, 20, 13)}, stop_at_frame=np.int64(1500))
capacity: int | float | None = run.figures["W_capacity"]
arrays = vok_sim.batch(100, seed=np.uint32(1), mixes={"E": np.array([0, 100, 0])})
mean: float = float(arrays["W_capacity"].mean())
frame = vok_sim.batch(100, seed=1, as_frame=True)
wanted: bool = False
either = vok_sim.batch(100, 1, None, None, wanted)
shares: list[dict[str, object]] = vok_sim.sweep("W", range(0, 101, 50), runs=10, seed=1)["shares"]
tidy = vok_sim.compare(b={"W": (60, 20, 13)}, runs=10, confidence=0.9, as_frame=True)
plan = vok_sim.plan(figures="W_capacity", relative=1.0, seed=1)
summary = vok_sim.summarize(["a.csv", "b.csv"])
info: vok_sim.FigureInfo = vok_sim.FIGURE_INFO["W_capacity"]
picture = vok_sim.frame(5, 300)
"""

BAD = {
    'vok_sim.run("7")': 'Argument 1 to "run" has incompatible type "str"',
    "vok_sim.run(7, mixes=[(40, 30, 20)])": 'Argument "mixes" to "run" has incompatible type',
    "vok_sim.run(7).seed = 8": "Property \"seed\" defined in \"Run\" is read-only",
    "vok_sim.batch(10, seed=1.5)": 'No overload variant of "batch" matches',
    "vok_sim.sweep('W', straight=[0.5])": 'List item 0 has incompatible type "float"',
    "vok_sim.plan(figures=[1], half_width=1)": 'List item 0 has incompatible type "int"',
}


def mypy(tmp_path, code):
    (tmp_path / "snippet.py").write_text(code)
    environment = dict(os.environ, MYPYPATH=str(PACKAGE.parent))  # checks the package as its own code
    return subprocess.run([sys.executable, "-m", "mypy", "--strict", "--no-error-summary", "--cache-dir",
                           str(tmp_path / "cache"), str(tmp_path / "snippet.py")],
                          capture_output=True, text=True, env=environment, cwd=tmp_path)


def test_mypy_accepts_correct_use(tmp_path):
    checked = mypy(tmp_path, GOOD)
    assert checked.returncode == 0, checked.stdout


def test_mypy_rejects_wrong_use(tmp_path):
    checked = mypy(tmp_path, "import vok_sim\n" + "\n".join(BAD) + "\n")
    assert checked.returncode == 1
    for number, line in enumerate(BAD, start=2):
        assert f"snippet.py:{number}: error: {BAD[line]}" in checked.stdout, (line, checked.stdout)


def test_the_stubs_travel_with_the_package():
    assert (PACKAGE / "py.typed").exists() and (PACKAGE / "_core.pyi").exists()


@pytest.mark.parametrize("function", [vok_sim.run, vok_sim.batch, vok_sim.sweep, vok_sim.compare, vok_sim.plan,
                                      vok_sim.summarize, vok_sim.frame, vok_sim.results_picture])
def test_help_shows_each_functions_manual(function):
    manual = pydoc.render_doc(function, renderer=pydoc.plaintext)
    assert f"{function.__name__}(" in manual
    for section in ("Parameters", "Returns", "Raises"):
        assert section in manual or function is vok_sim.results_picture


def test_pandas_and_tqdm_load_only_when_asked_for():
    code = ("import sys, vok_sim; vok_sim.sweep('W', runs=5, seed=1); vok_sim.compare(b={'W': (60, 20, 13)}, runs=5);"
            "print('pandas' in sys.modules, 'tqdm' in sys.modules);"
            "vok_sim.batch(5, as_frame=True); print('pandas' in sys.modules)")
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True)
    assert done.stdout.split() == ["False", "False", "True"], done.stderr
