"""The study functions against vok-sim's --json: the same arguments give the same numbers."""

import json
import math
import os
import pickle
import shutil
import subprocess

import numpy as np
import pytest

import vok_sim
from conftest import same_numbers

# Extreme mixes: straight only, right-turners only, nothing at all (a stream of spaces).
STRAIGHT_ONLY, RIGHT_ONLY, EMPTY = (100, 0, 0), (0, 100, 0), (0, 0, 0)


def mix_args(option, mixes):
    """The options of `mixes`: --mix and --a once an approach, --b once with them apart by commas."""
    texts = [f"{a}={m[0]}/{m[1]}/{m[2]}" for a, m in (mixes or {}).items()]
    if option == "--b":
        return ["--b", ",".join(texts)] if texts else []
    return [arg for text in texts for arg in (option, text)]


@pytest.mark.parametrize(
    "approach, straight, text, runs, seed, mixes",
    [
        ("W", range(0, 101, 50), "0:100:50", 300, 5, None),
        ("N", [20], "20:20:1", 200, 77, {"W": STRAIGHT_ONLY, "S": RIGHT_ONLY, "E": EMPTY}),
        ("S", np.arange(90, 101, 5), "90:100:5", 150, 4294967000, {"W": EMPTY}),
    ],
)
def test_a_sweep_is_the_commands(cli_json, approach, straight, text, runs, seed, mixes):
    result = vok_sim.sweep(approach, straight, runs=runs, seed=seed, mixes=mixes, threads=2)
    shown = cli_json("sweep", "--approach", approach, "--straight", text, "--runs", runs, "--seed", seed,
                     *mix_args("--mix", mixes))
    assert same_numbers(result, shown)


@pytest.mark.parametrize(
    "a, b, runs, seed, confidence",
    [
        (None, {"W": (60, 20, 13)}, 1000, 1, 0.95),
        ({"W": STRAIGHT_ONLY}, {"W": RIGHT_ONLY, "S": EMPTY}, 400, 4294966000, 0.99),
        ({"E": EMPTY}, {"N": EMPTY}, 50, 3, 0.5),  # where E or N has nothing, many figures do not differ
    ],
)
def test_a_comparison_is_the_commands(cli_json, a, b, runs, seed, confidence):
    result = vok_sim.compare(a, b, runs=runs, seed=seed, confidence=confidence)
    shown = cli_json("compare", "--runs", runs, "--seed", seed, "--confidence", confidence, *mix_args("--a", a),
                     *mix_args("--b", b))
    assert same_numbers(result, shown)


PLANS = [
    (dict(figures="W_capacity", relative=1, seed=1), ["--figure", "W_capacity", "--relative", 1, "--seed", 1]),
    (dict(figures=["access_right", "W_no_gap"], half_width=0.5, pilot=20, confidence=0.9, seed=8,
          mixes={"W": STRAIGHT_ONLY}),
     ["--figure", "access_right", "--figure", "W_no_gap", "--half-width", 0.5, "--pilot", 20, "--confidence", 0.9,
      "--seed", 8, "--mix", "W=100/0/0"]),
    (dict(half_width=5, seed=11, mixes={"W": EMPTY, "S": RIGHT_ONLY}),
     ["--half-width", 5, "--seed", 11, "--mix", "W=0/0/0", "--mix", "S=0/100/0"]),
]


@pytest.mark.parametrize("kwargs, args", PLANS)
def test_a_plan_is_the_commands(cli_json, kwargs, args):
    assert same_numbers(vok_sim.plan(**kwargs), cli_json("plan", *args))


def test_a_plan_cut_short_raises_with_what_its_runs_give(cli_json, vok_sim_program):
    with pytest.raises(vok_sim.PlanNotMet, match="^max_runs 30 reached before") as cut:
        vok_sim.plan(half_width=0.01, max_runs=30, seed=3)
    # The command's sentence, the option spelled as Python spells it.
    said = subprocess.run([vok_sim_program, "plan", "--half-width", "0.01", "--max-runs", "30", "--seed", "3"],
                          capture_output=True, text=True).stderr
    assert said == "vok-sim: " + str(cut.value).replace("max_runs", "--max-runs", 1) + "\n"
    assert isinstance(cut.value, RuntimeError)
    travelled = pickle.loads(pickle.dumps(cut.value))  # as from a Dask worker
    assert str(travelled) == str(cut.value) and travelled.result == cut.value.result
    assert same_numbers(cut.value.result, cli_json("plan", "--half-width", 0.01, "--max-runs", 30, "--seed", 3,
                                                   status=1))


def test_a_plan_whose_figure_has_no_values_raises_plan_not_met_as_the_command_exits_1(vok_sim_program):
    # All of W turns right: W's straight vehicles never exist, so their catch-up has no spread.
    with pytest.raises(vok_sim.PlanNotMet, match="^W_catch_up_mean has 0 values in"):
        vok_sim.plan(figures="W_catch_up_mean", relative=5, seed=1, mixes={"W": (0, 100, 0)})
    done = subprocess.run([vok_sim_program, "plan", "--figure", "W_catch_up_mean", "--relative", "5", "--seed", "1",
                           "--mix", "W=0/100/0"], capture_output=True, text=True)
    assert done.returncode == 1, done.stderr


def test_shards_summarized_are_the_batch(cli, cli_json, tmp_path):
    batch = ["batch", "--runs", 3001, "--seed", 12, "--mix", "E=0/100/0"]
    paths = [tmp_path / f"shard-{k}.csv" for k in (1, 2, 3)]
    for k, path in enumerate(paths, 1):
        cli(*batch, "--shard", f"{k}/3", "--csv", path)
    summary = vok_sim.summarize(reversed(paths))  # any order, any iterable of paths
    assert same_numbers(summary, cli_json("summarize", *paths))
    assert same_numbers(summary, cli_json(*batch))
    assert same_numbers(vok_sim.summarize(str(paths[0])), cli_json("summarize", paths[0]))


def test_summarize_takes_paths_as_open_does(cli, cli_json, tmp_path):
    # str, bytes and os.PathLike, and a name that is no UTF-8 (as a file system may hold).
    path = tmp_path / "runs.csv"
    cli("batch", "--runs", 20, "--seed", 1, "--csv", path)
    odd = os.fsencode(tmp_path) + b"/\xff.csv"
    shutil.copyfile(path, odd)
    summary = cli_json("summarize", path)
    for given in (str(path), os.fsencode(path), path, odd, os.fsdecode(odd), [odd]):
        assert same_numbers(vok_sim.summarize(given), summary), repr(given)
    with pytest.raises(ValueError, match=r"^paths: must be a file's name, without a NUL, got '.*\\x00junk'$"):
        vok_sim.summarize(str(path) + "\0junk")


def test_summarize_refuses_what_the_command_refuses(vok_sim_program, cli, tmp_path):
    first, again = tmp_path / "first.csv", tmp_path / "again.csv"
    cli("batch", "--runs", 10, "--seed", 1, "--csv", first)
    cli("batch", "--runs", 10, "--seed", 5, "--csv", again)
    with pytest.raises(ValueError, match=rf"^paths: {again}: its seeds overlap those of {first}$"):
        vok_sim.summarize([first, again])
    refused = subprocess.run([vok_sim_program, "summarize", first, again], capture_output=True, text=True)
    assert refused.returncode == 2 and "overlap" in refused.stderr


def nan_where_none(value):
    return math.nan if value is None else value


def test_a_batch_frame_is_its_arrays():
    mixes = {"E": RIGHT_ONLY}  # E's straight vehicles: none, so no catch-up mean
    arrays = vok_sim.batch(5000, seed=4294960000, mixes=mixes, threads=2)
    frame = vok_sim.batch(5000, seed=4294960000, mixes=mixes, threads=2, as_frame=True)
    assert frame.index.name == "seed" and np.array_equal(frame.index.to_numpy(), arrays.pop("seed"))
    assert list(frame.columns) == list(arrays)
    for name, values in arrays.items():
        assert frame[name].dtype == values.dtype
        assert np.array_equal(frame[name].to_numpy(), values, equal_nan=True), name
    assert frame["E_catch_up_mean"].isna().all() and frame["W_catch_up_mean"].notna().any()


def test_a_sweep_frame_holds_every_share_and_figure():
    result = vok_sim.sweep("E", range(0, 101, 100), runs=40, seed=2, mixes={"N": EMPTY})
    frame = vok_sim.sweep("E", range(0, 101, 100), runs=40, seed=2, mixes={"N": EMPTY}, as_frame=True)
    assert len(frame) == 2 * len(vok_sim.FIGURES)
    assert frame.attrs == {k: v for k, v in result.items() if k != "shares"}
    rows = frame.itertuples(index=False)
    for point in result["shares"]:
        for name, s in point["figures"].items():
            row = next(rows)
            assert (row.straight, row.right, row.exit, row.figure, row.runs) == (*point["mix"].values(), name, 40)
            expected = [s["mean"], s["sd"], s["min"], s["max"], *s["ci95"]]
            got = [row.mean, row.sd, row.min, row.max, row.ci95_low, row.ci95_high]
            assert np.array_equal(got, [nan_where_none(v) for v in expected], equal_nan=True), name
    assert frame.query("straight == 0 and figure == 'E_catch_up_mean'")["mean"].isna().all()


def test_a_comparison_frame_has_a_row_per_figure():
    result = vok_sim.compare(b={"W": (60, 20, 13)}, runs=200, seed=4)
    frame = vok_sim.compare(b={"W": (60, 20, 13)}, runs=200, seed=4, as_frame=True)
    assert list(frame["figure"]) == list(vok_sim.FIGURES)
    assert frame.attrs == {"runs": 200, "first_seed": 4, "confidence": 0.95}
    for row, c in zip(frame.itertuples(index=False), result["figures"].values()):
        expected = [c["mean_a"], c["mean_b"], c["difference"], *c["ci"], c["t"], c["p"]]
        got = [row.mean_a, row.mean_b, row.difference, row.ci_low, row.ci_high, row.t, row.p]
        assert np.array_equal(got, [nan_where_none(v) for v in expected], equal_nan=True), row.figure
    assert frame.set_index("figure").loc["access_up", ["t", "p"]].isna().all()  # no spread: no test


@pytest.mark.parametrize(
    "play, seed_of",
    [
        (lambda seed: vok_sim.batch(50, seed=seed), lambda arrays: int(arrays["seed"][0])),
        (lambda seed: vok_sim.sweep("W", [10, 20], runs=30, seed=seed), lambda result: result["first_seed"]),
        (lambda seed: vok_sim.compare(b={"W": (60, 20, 13)}, runs=30, seed=seed), lambda result: result["first_seed"]),
        (lambda seed: vok_sim.plan(relative=20, max_runs=100, seed=seed), lambda result: result["first_seed"]),
    ],
    ids=["batch", "sweep", "compare", "plan"],
)
def test_no_seed_draws_one_and_says_which(play, seed_of):
    drawn = play(None)
    assert seed_of(drawn) != seed_of(play(None))  # two draws of 32 bits
    again = play(seed_of(drawn))
    if isinstance(drawn, dict) and "seed" in drawn:
        assert all(np.array_equal(drawn[k], again[k], equal_nan=True) for k in drawn)
    else:
        assert same_numbers(drawn, again)


@pytest.mark.parametrize(
    "factors, args, kwargs",
    [
        ({"W.straight": range(0, 101, 50), "S.right": "0:60:30"},
         ["--factor", "W.straight=0:100:50", "--factor", "S.right=0:60:30", "--limit", "W_fall_back<=5"],
         dict(limit="W_fall_back<=5")),
        ({"N.exit": [0, 5, 30], "N.right": np.arange(0, 71, 35)},
         ["--factor", "N.exit=0,5,30", "--factor", "N.right=0:70:35", "--mix", "N=30/20/10"],
         dict(mixes={"N": (30, 20, 10)})),
        ({"E.straight": "0:100:1", "W.right": "0:60:1", "S.exit": "0:20:1"},
         ["--factor", "E.straight=0:100:1", "--factor", "W.right=0:60:1", "--factor", "S.exit=0:20:1", "--lhs", 12],
         dict(lhs=12)),
    ],
    ids=["grid with a frontier", "skipped combinations", "hypercube"],
)
def test_a_design_is_the_commands(cli_json, factors, args, kwargs):
    result = vok_sim.design(factors, runs=40, seed=9, threads=2, **kwargs)
    assert same_numbers(result, cli_json("design", *args, "--runs", 40, "--seed", 9))


def test_a_design_frame_has_a_row_per_point_as_the_commands_csv(cli):
    factors = {"W.straight": [60, 90], "W.right": [0, 20]}
    result = vok_sim.design(factors, runs=30, seed=2)
    frame = vok_sim.design(factors, runs=30, seed=2, as_frame=True)
    assert len(frame) == len(result["points"]) == 3 and len(result["skipped"]) == 1
    assert frame.attrs["skipped"] == result["skipped"]
    csv = cli("design", "--factor", "W.straight=60,90", "--factor", "W.right=0,20", "--runs", 30, "--seed", 2,
              "--csv", "-").splitlines()[:4]
    assert list(frame.columns) == csv[0].split(",")
    for row, line in zip(frame.itertuples(index=False), csv[1:]):
        assert np.array_equal(np.array(row, dtype=float), [float(v) if v else math.nan for v in line.split(",")],
                              equal_nan=True)


def test_json_dumps_of_a_result_is_the_commands_json_byte_for_byte(vok_sim_program):
    # A t of -5.019575359302896, which takes one digit more in the shortest-but-one form.
    result = vok_sim.compare(b={"W": (60, 20, 13)}, runs=12, confidence=0.9, seed=2644962772)
    printed = subprocess.run([vok_sim_program, "compare", "--b", "W=60/20/13", "--runs", "12", "--confidence", "0.9",
                              "--seed", "2644962772", "--json"], capture_output=True, text=True, check=True).stdout
    assert "-5.019575359302896," in printed
    assert json.dumps(result, separators=(",", ":"), ensure_ascii=False) + "\n" == printed
