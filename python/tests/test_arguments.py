"""Bad arguments: TypeError for a wrong type, ValueError naming the parameter and what it allows;
where the command line has the same argument, vok-sim refuses it too (status 2)."""

import re
import subprocess

import numpy as np
import pytest

import vok_sim

BIG = 2**70
ANY_SWEEP = ["sweep", "--approach", "W", "--straight", "0:100:5"]

BAD_ARGUMENTS = [
    # one run
    (lambda: vok_sim.run("7"), TypeError, "seed: must be a whole number, got str", None),
    (lambda: vok_sim.run(7.0), TypeError, "seed: must be a whole number, got float", None),
    (lambda: vok_sim.run(True), TypeError, "seed: must be a whole number, got bool", None),
    (lambda: vok_sim.run(BIG), ValueError, f"seed: must be a whole number from 0 to 4294967295, got {BIG}", ["run", "--seed", BIG]),
    (lambda: vok_sim.run(-1), ValueError, "seed: must be a whole number from 0 to 4294967295, got -1", ["run", "--seed", -1]),
    (lambda: vok_sim.run(4294967296), ValueError, "seed: must be a whole number from 0 to 4294967295, got 4294967296",
     ["run", "--seed", 4294967296]),
    (lambda: vok_sim.run(1, stop_at_frame=2001), ValueError, "stop_at_frame: must be a whole number from 1 to 2000, got 2001",
     ["run", "--stop-at-frame", 2001]),
    (lambda: vok_sim.frame(1, 0), ValueError, "frame: must be a whole number from 1 to 2000, got 0", ["run", "--png", "x.png", "--frame", 0]),
    # mixes
    (lambda: vok_sim.run(1, mixes=[("W", (40, 30, 20))]), TypeError,
     "mixes: must be a map of approaches to mixes, such as W to 40/30/20, got list", None),
    (lambda: vok_sim.run(1, mixes={"W": {40, 30, 20}}), TypeError,
     "mixes['W']: must be STRAIGHT/RIGHT/EXIT as a text such as 40/30/20 or as three whole numbers, got set", None),
    (lambda: vok_sim.run(1, mixes={"W": (40.0, 30, 20)}), TypeError,
     "mixes['W']: must be a whole number, got float", None),
    (lambda: vok_sim.run(1, mixes={1: (40, 30, 20)}), TypeError,
     "mixes: must be one of the approaches W, S, E or N, got int", None),
    (lambda: vok_sim.run(1, mixes={"X": (1, 1, 1)}), ValueError,
     "mixes: must be one of the approaches W, S, E or N, got 'X'", ["run", "--mix", "X=1/1/1"]),
    (lambda: vok_sim.run(1, mixes={"W": (40, 30)}), ValueError,
     "mixes['W']: must hold 3 shares (straight, right, exit), got (40, 30)", ["run", "--mix", "W=40/30"]),
    (lambda: vok_sim.run(1, mixes={"W": (60, 30, 20)}), ValueError,
     "mixes['W']: the shares must add up to at most 100 (spaces take the rest), got (60, 30, 20)", ["run", "--mix", "W=60/30/20"]),
    (lambda: vok_sim.run(1, mixes={"W": (101, 0, 0)}), ValueError, "mixes['W']: each share must be a whole number from 0 to 100, got (101, 0, 0)",
     ["run", "--mix", "W=101/0/0"]),
    (lambda: vok_sim.run(1, mixes={"S": (BIG, 0, 0)}), ValueError, f"mixes['S']: each share must be a whole number from 0 to 100, got ({BIG}, 0, 0)",
     None),
    # batch
    (lambda: vok_sim.batch(0, 1), ValueError, "runs: must be a whole number from 1 to 1000000, got 0", ["batch", "--runs", 0]),
    (lambda: vok_sim.batch(1_000_001, 1), ValueError, "runs: must be a whole number from 1 to 1000000, got 1000001",
     ["batch", "--runs", 1_000_001]),
    (lambda: vok_sim.batch(10, 1, threads=257), ValueError, "threads: must be a whole number from 1 to 256, got 257",
     ["batch", "--runs", 10, "--threads", 257]),
    (lambda: vok_sim.batch(10, 1, threads=BIG), ValueError, f"threads: must be a whole number from 1 to 256, got {BIG}", None),
    (lambda: vok_sim.batch(2, 4294967295), ValueError,
     "seed: must be at most 4294967294 so that the seeds of 2 runs stay within 4294967295, got 4294967295",
     ["batch", "--runs", 2, "--seed", 4294967295]),
    (lambda: vok_sim.batch(10, "1"), TypeError, "seed: must be a whole number, got str", None),
    (lambda: vok_sim.batch(10, 1, as_frame="yes"), TypeError, "as_frame: must be True or False, got str", None),
    (lambda: vok_sim.batch(10, 1, progress=1), TypeError, "progress: must be True or False, got int", None),
    # sweep
    (lambda: vok_sim.sweep("Q"), ValueError, "approach: must be one of the approaches W, S, E or N, got 'Q'",
     ["sweep", "--approach", "Q", "--straight", "0:100:5"]),
    (lambda: vok_sim.sweep(1), TypeError, "approach: must be one of the approaches W, S, E or N, got int", None),
    (lambda: vok_sim.sweep("W", {0, 50, 100}), TypeError,
     "straight: must be Straight shares as a text FROM:TO:STEP or as a list of evenly spaced shares, got set", None),
    (lambda: vok_sim.sweep("W", [0.5]), TypeError, "straight: must be a whole number, got float", None),
    (lambda: vok_sim.sweep("W", range(0, 201, 50)), ValueError, "straight: must be Straight shares, each a whole number from 0 to 100, got range(0, 201, 50)",
     ["sweep", "--approach", "W", "--straight", "0:200:50"]),
    (lambda: vok_sim.sweep("W", [0, 10, 30]), ValueError,
     "straight: must be rising, evenly spaced Straight shares such as 0, 5, ..., 100, got [0, 10, 30]", None),
    (lambda: vok_sim.sweep("W", range(50, 0, -10)), ValueError,
     "straight: must be rising, evenly spaced Straight shares such as 0, 5, ..., 100, got range(50, 0, -10)",
     ["sweep", "--approach", "W", "--straight", "50:0:10"]),
    (lambda: vok_sim.sweep("W", []), ValueError,
     "straight: must be rising, evenly spaced Straight shares such as 0, 5, ..., 100, got []", None),
    (lambda: vok_sim.sweep("W", runs=50_000), ValueError,
     "runs: must be at most 47619 for 21 shares, 1000000 runs in all, got 50000", [*ANY_SWEEP, "--runs", 50_000]),
    (lambda: vok_sim.sweep("W", mixes={"W": (40, 30, 20)}), ValueError,
     "mixes['W']: must leave out W, the approach varied: its mix follows straight", [*ANY_SWEEP, "--mix", "W=40/30/20"]),
    # compare
    (lambda: vok_sim.compare(a=[1]), TypeError, "a: must be a map of approaches to mixes, such as W to 40/30/20, got list", None),
    (lambda: vok_sim.compare(b={"N": (50, 50, 1)}), ValueError,
     "b['N']: the shares must add up to at most 100 (spaces take the rest), got (50, 50, 1)",
     ["compare", "--runs", 10, "--b", "N=50/50/1"]),
    (lambda: vok_sim.compare(runs=1), ValueError, "runs: must be a whole number from 2 to 1000000, got 1", ["compare", "--runs", 1]),
    (lambda: vok_sim.compare(confidence=1.0), ValueError, "confidence: must be a number above 0 and below 1, got 1.0",
     ["compare", "--runs", 10, "--confidence", 1]),
    (lambda: vok_sim.compare(confidence=float("nan")), ValueError, "confidence: must be a number above 0 and below 1, got nan",
     ["compare", "--runs", 10, "--confidence", "nan"]),
    (lambda: vok_sim.compare(confidence="0.9"), TypeError, "confidence: must be a number, got str", None),
    (lambda: vok_sim.compare(b={"W": (60, 20, 13)}, confidence=0.9999999999999999), ValueError,
     "confidence: 0.9999999999999999 is too close to 1 for a confidence interval",
     ["compare", "--runs", 10, "--b", "W=60/20/13", "--confidence", "0.9999999999999999"]),
    (lambda: vok_sim.compare({"E": (0, 0, 0)}, {"E": (0, 0, 0)}, runs=10), ValueError,
     "b: must differ from a: both are W 40/30/20, S 40/30/20, E 0/0/0, N 40/30/20, so every difference "
     "would be 0; give b such as W=60/20/13", ["compare", "--runs", 10, "--a", "E=0/0/0", "--b", "E=0/0/0"]),
    # plan
    (lambda: vok_sim.plan(), ValueError,
     "half_width: give the target as half_width (in the figure's unit) or as relative (in percent of its mean)", ["plan"]),
    (lambda: vok_sim.plan(half_width=1, relative=1), ValueError,
     "half_width: give the target as half_width (in the figure's unit) or as relative (in percent of its mean), "
     "not both", ["plan", "--half-width", 1, "--relative", 1]),
    (lambda: vok_sim.plan(half_width=0), ValueError, "half_width: must be a number above 0, got 0",
     ["plan", "--half-width", 0]),
    (lambda: vok_sim.plan(relative=101), ValueError, "relative: must be a number above 0 and at most 100, got 101",
     ["plan", "--relative", 101]),
    (lambda: vok_sim.plan(figures=["W_speed"], half_width=1), ValueError,
     "figures: must name figures such as W_capacity, got 'W_speed'", ["plan", "--figure", "W_speed", "--half-width", 1]),
    (lambda: vok_sim.plan(figures=[1], half_width=1), TypeError, "figures: must be a figure's name such as W_capacity, got int",
     None),
    (lambda: vok_sim.plan(half_width=1, pilot=1), ValueError, "pilot: must be a whole number from 2 to 1000000, got 1",
     ["plan", "--half-width", 1, "--pilot", 1]),
    (lambda: vok_sim.plan(half_width=1, pilot=20, max_runs=10), ValueError,
     "pilot: must be at most max_runs (10), got 20", ["plan", "--half-width", 1, "--pilot", 20, "--max-runs", 10]),
    (lambda: vok_sim.plan(half_width=1, seed=4294967295), ValueError,
     "seed: must be at most 4293967296 so that the seeds of 1000000 runs stay within 4294967295, got 4294967295",
     ["plan", "--half-width", 1, "--seed", 4294967295]),
    # summarize
    (lambda: vok_sim.summarize([]), ValueError, "paths: must name at least one CSV file of a batch, got []",
     ["summarize"]),
    (lambda: vok_sim.summarize(5), TypeError, "paths: must be a file's path or a list of them, got int", None),
    (lambda: vok_sim.summarize(["/nowhere/runs.csv"]), ValueError, "paths: /nowhere/runs.csv: No such file or directory",
     ["summarize", "/nowhere/runs.csv"]),
]


@pytest.mark.parametrize("call, error, message, args", BAD_ARGUMENTS)
def test_bad_arguments_raise_with_the_parameters_name(vok_sim_program, call, error, message, args):
    with pytest.raises(error) as refused:
        call()
    assert type(refused.value) is error and str(refused.value) == message
    if args is not None:
        done = subprocess.run([vok_sim_program, *map(str, args)], capture_output=True, text=True)
        assert done.returncode == 2, done.stderr


# What numpy calls a bool is no whole number, as bool is none: each whole-number parameter.
@pytest.mark.parametrize("call, parameter", [
    (lambda v: vok_sim.run(v), "seed"),
    (lambda v: vok_sim.run(1, stop_at_frame=v), "stop_at_frame"),
    (lambda v: vok_sim.frame(1, v), "frame"),
    (lambda v: vok_sim.frames(1, [v]), "frames"),
    (lambda v: vok_sim.batch(v, 1), "runs"),
    (lambda v: vok_sim.batch(10, 1, threads=v), "threads"),
    (lambda v: vok_sim.run(1, mixes={"W": (v, 0, 0)}), "mixes['W']"),
    (lambda v: vok_sim.plan(half_width=1, pilot=v), "pilot"),
    (lambda v: vok_sim.plan(half_width=1, max_runs=v), "max_runs"),
])
def test_a_numpy_bool_is_no_whole_number(call, parameter):
    with pytest.raises(TypeError, match=rf"^{re.escape(parameter)}: must be a whole number, got numpy.bool_$"):
        call(np.bool_(True))


# Text that is no UTF-8 (a lone surrogate, as os.fsdecode gives for odd bytes) names its parameter.
@pytest.mark.parametrize("call, parameter", [
    (lambda: vok_sim.run(1, mixes={"\udcff": (1, 1, 1)}), "mixes"),
    (lambda: vok_sim.batch(2, 1, mixes={"\udcff": (1, 1, 1)}), "mixes"),
    (lambda: vok_sim.compare(b={"\udcff": (1, 1, 1)}, runs=2), "b"),
    (lambda: vok_sim.run(1, mixes={"W": "40/\udcff/20"}), "mixes['W']"),
    (lambda: vok_sim.sweep("\udcff"), "approach"),
    (lambda: vok_sim.plan(figures="\udcff", half_width=1), "figures"),
])
def test_text_that_is_no_utf8_is_refused_by_name(call, parameter):
    with pytest.raises((TypeError, ValueError)) as refused:
        call()
    assert str(refused.value).startswith(parameter + ":"), str(refused.value)
    assert "cast" not in str(refused.value)


def test_numpy_integers_serve_as_ints():
    run = vok_sim.run(np.int64(5), mixes={"W": np.array([60, 20, 13])}, stop_at_frame=np.int16(1500))
    assert run.seed == 5 and run.frame_number == 1500
    assert run.figures == vok_sim.run(5, mixes={"W": (60, 20, 13)}, stop_at_frame=1500).figures
    arrays = vok_sim.batch(np.uint32(300), np.uint64(9), threads=np.int8(2))
    assert arrays["seed"][0] == 9 and len(arrays["seed"]) == 300
    assert vok_sim.sweep("W", np.arange(0, 101, 50), runs=np.int32(5), seed=1)["runs_per_share"] == 5


# Values of every kind for every parameter: each call raises TypeError or ValueError naming the
# parameter, or plays (when the value happens to be a good one), and never crashes.
ODD_VALUES = [None, object(), "7", b"7", 7.5, float("nan"), True, -1, BIG, [], {}, (1, 2, 3), np.float64(1),
              np.array([1, 2])]
QUICK_CALLS = [
    (vok_sim.run, dict(seed=1, mixes=None, stop_at_frame=10)),
    (vok_sim.frame, dict(seed=1, frame=5, mixes=None)),
    (vok_sim.batch, dict(runs=10, seed=1, mixes=None, threads=1)),
    (vok_sim.sweep, dict(approach="W", straight=[0, 50], runs=5, seed=1, mixes=None, threads=1)),
    (vok_sim.compare, dict(a=None, b={"W": (60, 20, 13)}, runs=5, seed=1, confidence=0.9, threads=1)),
    (vok_sim.plan, dict(figures=None, half_width=50.0, confidence=0.9, pilot=5, max_runs=20, seed=1, mixes=None,
                        threads=1)),
]


@pytest.mark.parametrize("value", ODD_VALUES, ids=repr)
@pytest.mark.parametrize("function, parameter", [(f, p) for f, arguments in QUICK_CALLS for p in arguments])
def test_any_value_is_played_or_refused_by_name(function, parameter, value):
    arguments = dict(dict(QUICK_CALLS)[function], **{parameter: value})
    try:
        function(**arguments)
    except (TypeError, ValueError) as refused:
        assert str(refused).startswith(parameter) or "half_width" in str(refused), str(refused)
    except vok_sim.PlanNotMet:
        pass


def test_a_mix_and_the_shares_read_alike_in_every_form():
    forms = [(60, 20, 13), [60, 20, 13], "60/20/13", np.array([60, 20, 13])]
    figures = [vok_sim.run(5, mixes={"W": form}).figures for form in forms]
    assert all(f == figures[0] for f in figures)
    assert vok_sim.sweep("W", "0:100:50", runs=5, seed=1) == vok_sim.sweep("W", range(0, 101, 50), runs=5, seed=1)
