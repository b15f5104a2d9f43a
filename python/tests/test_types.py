"""The package as users meet it: types mypy checks, a manual in help(), and pandas and tqdm
loaded only when asked for."""

import inspect
import os
import pathlib
import pydoc
import re
import subprocess
import sys
import typing

import numpy as np
import pytest

import vok_sim

PACKAGE = pathlib.Path(vok_sim.__file__).parent
ROOT = pathlib.Path(__file__).resolve().parents[2]

GOOD = """
import numpy as np
import numpy.typing as npt
import vok_sim

run: vok_sim.Run = vok_sim.run(7, mixes={"W": (60, 20, 13)}, stop_at_frame=np.int64(1500))
capacity: int | float | None = run.figures["W_capacity"]
per_hour: float = run.figures["W_capacity"]
straight: int = run.figures["N_straight"] + run.figures["access_down"]
catch_up: float | None = run.figures["S_catch_up_mean"]
figures: vok_sim.RunFigures = run.figures
version: str = vok_sim.__version__
arrays = vok_sim.batch(100, seed=np.uint32(1), mixes={"E": np.array([0, 100, 0])})
mean: float = float(arrays["W_capacity"].mean())
seeds: npt.NDArray[np.int64] = arrays["seed"]
means: npt.NDArray[np.float64] = arrays["E_catch_up_mean"]
shares: npt.NDArray[np.int32] = arrays["N_exit_share"]
frame = vok_sim.batch(100, seed=1, as_frame=True)
wanted: bool = False
either = vok_sim.batch(100, 1, None, None, wanted)
points: list[dict[str, object]] = vok_sim.sweep("W", range(0, 101, 50), runs=10, seed=1)["shares"]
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
    'mean: float = vok_sim.run(7).figures["W_catch_up_mean"]': 'Incompatible types in assignment (expression has '
                                                               'type "float | None", variable has type "float")',
    'vok_sim.run(7).figures["W_capacty"]': 'TypedDict "RunFigures" has no key "W_capacty"',
    'count: npt.NDArray[np.int32] = vok_sim.batch(9)["W_fall_back"]': None,
    'wrong: npt.NDArray[np.int32] = vok_sim.batch(9)["W_catch_up_mean"]': 'Incompatible types in assignment',
}


def mypy(tmp_path, code=None, files=()):
    if code is not None:
        (tmp_path / "snippet.py").write_text(code)
        files = [tmp_path / "snippet.py"]
    environment = dict(os.environ)
    if PACKAGE.parent.name not in ("site-packages", "dist-packages"):  # a build tree: its package as own code
        environment["MYPYPATH"] = str(PACKAGE.parent)
    return subprocess.run([sys.executable, "-m", "mypy", "--strict", "--config-file", str(ROOT / "pyproject.toml"),
                           "--no-error-summary", "--cache-dir", str(tmp_path / "cache"), *map(str, files)],
                          capture_output=True, text=True, env=environment, cwd=tmp_path)


def test_mypy_accepts_correct_use(tmp_path):
    checked = mypy(tmp_path, GOOD)
    assert checked.returncode == 0, checked.stdout


def test_mypy_rejects_wrong_use(tmp_path):
    checked = mypy(tmp_path, "import numpy as np\nimport numpy.typing as npt\nimport vok_sim\n" + "\n".join(BAD) + "\n")
    assert checked.returncode == 1
    shown = re.sub(r"Optional\[([^][]+)\]", r"\1 | None", checked.stdout)  # as older mypy spells it
    for number, line in enumerate(BAD, start=4):
        if BAD[line] is None:  # right, beside its wrong twin
            assert f"snippet.py:{number}: error" not in shown, (line, shown)
        else:
            assert f"snippet.py:{number}: error: {BAD[line]}" in shown, (line, shown)


def test_mypy_strict_accepts_the_examples(tmp_path):
    examples = sorted((ROOT / "examples").glob("*.py"))
    assert examples
    checked = mypy(tmp_path, files=examples)
    assert checked.returncode == 0, checked.stdout


def test_mypy_strict_accepts_the_package_itself(tmp_path):
    checked = mypy(tmp_path, files=sorted(str(path) for path in PACKAGE.glob("*.py")))
    assert checked.returncode == 0, checked.stdout


def annotation_fits(annotation, value):
    if typing.get_origin(annotation) is np.ndarray:  # npt.NDArray[np.int32]: the array's element type
        return value.dtype.type is typing.get_args(typing.get_args(annotation)[1])[0]
    if value is None or isinstance(value, float):
        return annotation == float | None
    return annotation is int and type(value) is int


def test_the_types_are_those_of_the_values():
    # The runs of the default mix have every kind of value, a missing catch-up mean included.
    runs = [vok_sim.run(seed) for seed in range(40)]
    for types, values in [(vok_sim.RunFigures, run.figures) for run in runs] + [
            (vok_sim.BatchColumns, vok_sim.batch(3, seed=1))]:
        annotations = typing.get_type_hints(types)
        assert list(annotations) == list(values)
        for name, value in values.items():
            assert annotation_fits(annotations[name], value), (types.__name__, name, annotations[name], value)
    assert list(vok_sim.RunFigures.__annotations__) == list(vok_sim.FIGURES)
    assert any(run.figures["W_catch_up_mean"] is None for run in runs + [vok_sim.run(0, {"W": (0, 50, 0)})])


def test_the_stubs_travel_with_the_package():
    assert (PACKAGE / "py.typed").exists() and (PACKAGE / "_core.pyi").exists()


@pytest.mark.parametrize("function", [vok_sim.run, vok_sim.batch, vok_sim.sweep, vok_sim.compare, vok_sim.plan,
                                      vok_sim.summarize, vok_sim.frame, vok_sim.results_picture])
def test_help_shows_each_functions_manual(function):
    manual = pydoc.render_doc(function, renderer=pydoc.plaintext)
    assert f"{function.__name__}(" in manual
    for section in ("Parameters", "Returns", "Raises"):
        assert section in manual or function is vok_sim.results_picture


def parameter_sections(doc):
    """Each parameter's text in a docstring's Parameters section, by name, on one line."""
    lines = inspect.cleandoc(doc).splitlines()
    sections, names = {}, []
    for line in lines[lines.index("Parameters") + 2:]:
        if not line.strip():
            break
        if line.startswith(" "):
            for name in names:
                sections[name] += " " + line.strip()
        else:
            names = [name.strip() for name in line.split(" : ")[0].split(",")]
            sections.update((name, "") for name in names)
    return sections


@pytest.mark.parametrize("function, request_name", [
    (vok_sim.run, "run"), (vok_sim.frame, "picture"), (vok_sim.frames, "frames"), (vok_sim.batch, "batch"),
    (vok_sim.sweep, "sweep"), (vok_sim.compare, "compare"), (vok_sim.plan, "plan")])
def test_help_states_the_defaults_the_library_takes(function, request_name):
    assert not re.search(r"\{[a-z_]+\}", function.__doc__), "a name left unfilled"
    sections = parameter_sections(function.__doc__)
    for parameter in vok_sim._core.vocabulary()["requests"][request_name]:
        number = re.match(r"(\d[\d.]*)(,|$)", parameter["default"] or "")
        if number:  # a default that is a number: help says that number
            said = re.search(r"default:? (\d[\d,.]*\d|\d)", sections[parameter["key"]])
            assert said and said.group(1).replace(",", "") == number.group(1), (parameter, said)


def test_the_package_help_names_the_librarys_approaches_default_mix_and_picture_shape():
    assert vok_sim.APPROACHES == ("W", "S", "E", "N")
    assert f"({', '.join(vok_sim.APPROACHES)})" in vok_sim.__doc__ and str(vok_sim.DEFAULT_MIX) in vok_sim.__doc__
    assert not re.search(r"\{[a-z_]+\}", vok_sim.__doc__), "a name left unfilled"
    shape = str(vok_sim.frame(1, 1).shape)
    assert all(shape in function.__doc__ for function in (vok_sim, vok_sim.frame, vok_sim.frames,
                                                          vok_sim.results_picture))


def test_pandas_and_tqdm_load_only_when_asked_for():
    code = ("import sys, vok_sim; vok_sim.sweep('W', runs=5, seed=1); vok_sim.compare(b={'W': (60, 20, 13)}, runs=5);"
            "print('pandas' in sys.modules, 'tqdm' in sys.modules);"
            "vok_sim.batch(5, as_frame=True); print('pandas' in sys.modules)")
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True)
    assert done.stdout.split() == ["False", "False", "True"], done.stderr
