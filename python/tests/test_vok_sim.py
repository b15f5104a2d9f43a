"""The vok_sim module against vok-sim: the same seeds give the same figures, bit for bit."""

import concurrent.futures
import csv
import pydoc
import math
import subprocess
import sys

import numpy as np
import pytest
from PIL import Image

import vok_sim
from conftest import ROOT, exact_json

EXTREME = {"S": (70, 10, 10), "E": (0, 100, 0), "N": (100, 0, 0)}  # right-turners only, straight only
EXTREME_ARGS = ["--mix", "S=70/10/10", "--mix", "E=0/100/0", "--mix", "N=100/0/0"]


@pytest.mark.parametrize("seed, mixes, args", [(0, None, []), (41, EXTREME, EXTREME_ARGS)])
def test_a_run_is_the_commands_run(cli, seed, mixes, args):
    run = vok_sim.run(seed, mixes=mixes, stop_at_frame=1500)
    shown = exact_json(cli("run", "--seed", seed, "--stop-at-frame", 1500, "--json", *args))
    assert run.seed == seed and run.frame_number == shown["frame_number"] == 1500
    for letter, approach in shown["approaches"].items():
        for figure in ("straight", "right", "exit", "spaces", "capacity", "no_gap", "fall_back"):
            assert run.figures[f"{letter}_{figure}"] == approach[figure]
        mean = approach["catch_up_mean"]
        assert run.figures[f"{letter}_catch_up_mean"] == (None if mean is None else float(mean))
        assert run.catch_up[letter].dtype == np.int32
        assert run.catch_up[letter].tolist() == [int(c) for c in approach["catch_up"]]
        for movement in ("straight", "right", "exit"):
            positions = run.positions[letter][movement]
            assert positions.dtype == np.longdouble and positions.shape == (100,)
            assert np.array_equal(positions, np.array(approach["positions"][movement], dtype=np.longdouble))
    for direction, spaces in shown["access_spaces"].items():
        assert run.figures[f"access_{direction}"] == spaces


def test_a_batch_is_the_commands_csv(cli, tmp_path):
    path = tmp_path / "runs.csv"
    cli("batch", "--runs", 600, "--seed", 4294966000, "--csv", path, *EXTREME_ARGS)
    arrays = vok_sim.batch(600, 4294966000, mixes=EXTREME, threads=3)
    with open(path, newline="") as f:
        rows = list(csv.reader(f))
    header, rows = rows[0], rows[1:]
    assert list(arrays) == header
    for column, name in enumerate(header):
        values = arrays[name]
        assert len(values) == 600
        expected = [float(row[column]) if row[column] else math.nan for row in rows]
        assert np.array_equal(values.astype(np.float64), np.array(expected), equal_nan=True), name
    assert np.isnan(arrays["E_catch_up_mean"]).all()  # E has no straight vehicles
    assert arrays["W_capacity"].dtype == np.int32 and arrays["seed"].dtype == np.int64


# Written out, not read from the module: notebooks index the arrays by these names.
BATCH_COLUMNS = (
    "seed "
    "W_straight W_right W_exit W_spaces W_capacity S_straight S_right S_exit S_spaces S_capacity "
    "E_straight E_right E_exit E_spaces E_capacity N_straight N_right N_exit N_spaces N_capacity "
    "access_right access_up access_left access_down "
    "W_no_gap W_fall_back W_catch_up_mean S_no_gap S_fall_back S_catch_up_mean "
    "E_no_gap E_fall_back E_catch_up_mean N_no_gap N_fall_back N_catch_up_mean "
    "W_straight_share W_right_share W_exit_share S_straight_share S_right_share S_exit_share "
    "E_straight_share E_right_share E_exit_share N_straight_share N_right_share N_exit_share"
).split()


def test_a_batch_names_its_arrays_as_the_csv_names_its_columns():
    arrays = vok_sim.batch(2, 7, mixes={"W": (60, 25, 7), "E": (10, 80, 5)})
    assert list(arrays) == BATCH_COLUMNS
    shares = {name: int(values[0]) for name, values in arrays.items() if name.endswith("_share")}
    assert shares == {"W_straight_share": 60, "W_right_share": 25, "W_exit_share": 7,
                      "S_straight_share": 40, "S_right_share": 30, "S_exit_share": 20,
                      "E_straight_share": 10, "E_right_share": 80, "E_exit_share": 5,
                      "N_straight_share": 40, "N_right_share": 30, "N_exit_share": 20}


def test_threads_do_not_change_a_batch():
    one, two = vok_sim.batch(5000, 3, threads=1), vok_sim.batch(5000, 3, threads=2)
    for name in one:
        assert np.array_equal(one[name], two[name], equal_nan=True), name


def png_pixels(path):
    return np.asarray(Image.open(path).convert("RGB"))


def test_pictures_are_the_commands_pictures(cli, tmp_path):
    cli("run", "--seed", 5, "--frame", 300, "--png", tmp_path / "frame.png")
    assert np.array_equal(vok_sim.frame(5, 300), png_pixels(tmp_path / "frame.png"))
    cli("run", "--seed", 5, "--stop-at-frame", 700, "--png", tmp_path / "results.png", *EXTREME_ARGS)
    picture = vok_sim.results_picture(5, mixes=EXTREME, stop_at_frame=700)
    assert picture.shape == (800, 800, 3) and picture.dtype == np.uint8
    assert np.array_equal(picture, png_pixels(tmp_path / "results.png"))


def test_runs_live_at_once_on_many_threads():
    seeds = range(100, 112)
    alone = [vok_sim.run(seed).positions["N"]["straight"] for seed in seeds]
    with concurrent.futures.ThreadPoolExecutor(max_workers=6) as pool:
        together = list(pool.map(lambda seed: vok_sim.run(seed).positions["N"]["straight"], seeds))
        pictures = list(pool.map(lambda seed: vok_sim.frame(seed, 1800), [7, 7, 8]))
    assert all(np.array_equal(a, b) for a, b in zip(alone, together))
    assert np.array_equal(pictures[0], pictures[1]) and not np.array_equal(pictures[0], pictures[2])


def test_help_reads_like_a_manual():
    manual = pydoc.render_doc(vok_sim, renderer=pydoc.plaintext)
    for phrase in ("Functions", "batch(runs, seed", "Returns", "Raises", "positions", "bit for bit", "frame_number"):
        assert phrase in manual
    assert len(vok_sim.FIGURES) == 36 and vok_sim.FIGURES[-1] == "N_catch_up_mean"


def test_the_example_draws_its_plot(tmp_path):
    example = ROOT / "examples" / "capacity_study.py"
    done = subprocess.run([sys.executable, str(example), str(tmp_path / "study.png")], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    assert (tmp_path / "study.png").read_bytes()[1:4] == b"PNG"
