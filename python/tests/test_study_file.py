"""Study files between the module and vok-sim: a study saved by either plays in the other to
the same bytes of JSON, with the seed it drew; a bad file raises naming the key."""

import json
import subprocess

import numpy as np
import pytest

import vok_sim

# One study of each kind, without a seed, as vok-sim's options and as the module's arguments.
STUDIES = [
    ("batch", ["--runs", 5, "--mix", "W=60/20/13"], dict(runs=5, mixes={"W": (60, 20, 13)})),
    ("sweep", ["--approach", "W", "--straight", "0:100:50", "--runs", 3], dict(approach="W", straight=range(0, 101, 50), runs=3)),
    ("design", ["--factor", "W.straight=0:100:50", "--factor", "N.right=0,20", "--runs", 3, "--limit", "W_fall_back<=5"],
     dict(factors={"W.straight": range(0, 101, 50), "N.right": [0, 20]}, runs=3, limit="W_fall_back<=5")),
    ("compare", ["--b", "W=60/20/13", "--runs", 12, "--confidence", 0.9], dict(b={"W": "60/20/13"}, runs=12, confidence=0.9)),
    ("plan", ["--relative", 25, "--figure", "W_capacity", "--max-runs", 30], dict(figures=["W_capacity"], relative=25, max_runs=30)),
]


def test_every_study_of_the_library_has_its_case_here():
    assert sorted(kind for kind, _, _ in STUDIES) == sorted(s["name"] for s in vok_sim._core.vocabulary()["studies"])


def dumped(result):
    """A result as vok-sim --json prints it."""
    return json.dumps(result, separators=(",", ":")) + "\n"


def played(vok_sim_program, *args):
    done = subprocess.run([vok_sim_program, *map(str, args)], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    return done.stdout


def batch_columns(vok_sim_program, path, tmp_path):
    csv = tmp_path / "played.csv"
    played(vok_sim_program, "study", path, "--csv", csv)
    rows = np.genfromtxt(csv, delimiter=",", names=True)
    return rows["seed"], rows["W_capacity"]


@pytest.mark.parametrize("kind, args, arguments", STUDIES, ids=[s[0] for s in STUDIES])
def test_a_study_saved_by_the_command_line_plays_the_same_here(vok_sim_program, tmp_path, kind, args, arguments):
    saved = tmp_path / "saved.json"
    out = played(vok_sim_program, kind, *args, "--save-study", saved, *([] if kind == "batch" else ["--json"]))
    result = vok_sim.study(saved, threads=2, save_study=tmp_path / "again.json")
    assert (tmp_path / "again.json").read_text() == saved.read_text()
    if kind == "batch":
        seeds, capacities = batch_columns(vok_sim_program, saved, tmp_path)
        assert list(result["seed"]) == list(seeds) and list(result["W_capacity"]) == list(capacities)
    else:
        assert dumped(result) == out


@pytest.mark.parametrize("kind, args, arguments", STUDIES, ids=[s[0] for s in STUDIES])
def test_a_study_saved_here_plays_the_same_on_the_command_line(vok_sim_program, tmp_path, kind, args, arguments):
    saved = tmp_path / "saved.json"
    result = getattr(vok_sim, kind)(**arguments, save_study=saved)
    file = json.loads(saved.read_text())
    assert file["vok_study"] == 1 and file["study"] == kind and "threads" not in file
    if kind == "batch":
        assert file["seed"] == result["seed"][0]
        seeds, capacities = batch_columns(vok_sim_program, saved, tmp_path)
        assert list(result["seed"]) == list(seeds) and list(result["W_capacity"]) == list(capacities)
    else:
        assert file["seed"] == result["first_seed"]
        assert played(vok_sim_program, "study", saved, "--json") == dumped(result)
        assert vok_sim.study(file) == result  # a dict of the same keys


# One study of each kind in every spelling the module takes, and as the command line spells it:
# the file saved is the same bytes from each, mixes as "S/R/E" texts, numbers as vok-sim writes them.
SPELLINGS = [
    (["compare", "--a", "S=50/20/10", "--b", "N=10/10/10,W=60/20/13", "--b", "W=80/10/7", "--runs", 6,
      "--seed", 3, "--confidence", 0.9],
     {"a": {"S": "50/20/10"}, "b": [{"W": "60/20/13", "N": "10/10/10"}, {"W": "80/10/7"}], "confidence": 0.9},
     [dict(a={"S": (50, 20, 10)}, b=[{"W": (60, 20, 13), "N": [10, 10, 10]}, {"W": (80, 10, 7)}], runs=6, seed=3,
           confidence=0.9),
      dict(a={"S": "50/20/10"}, b=[{"N": "10/10/10", "W": "60/20/13"}, "W=80/10/7"], runs=6, seed=3, confidence=0.90),
      dict(a={"S": [50, 20, 10]}, b=["N=10/10/10 W=60/20/13", {"W": "80/10/7"}], runs=6, seed=3, confidence=0.9)]),
    (["compare", "--b", "E=50/25/15", "--runs", 4, "--seed", 2, "--confidence", "0.90"], {"b": {"E": "50/25/15"}},
     [dict(b={"E": (50, 25, 15)}, runs=4, seed=2, confidence=0.9), dict(b=[{"E": "50/25/15"}], runs=4, seed=2,
                                                                          confidence=0.9),
      dict(b=["E=50/25/15"], runs=4, seed=2, confidence=0.9)]),
    (["sweep", "--approach", "W", "--straight", "0:100:40", "--runs", 2, "--seed", 1, "--mix", "S=50/20/10"],
     {"straight": "0:80:40", "mixes": {"S": "50/20/10"}},
     [dict(approach="W", straight=range(0, 81, 40), runs=2, seed=1, mixes={"S": (50, 20, 10)}),
      dict(approach="W", straight=[0, 40, 80], runs=2, seed=1, mixes={"S": [50, 20, 10]}),
      dict(approach="W", straight="0:80:40", runs=2, seed=1, mixes={"S": "50/20/10"})]),
    (["plan", "--relative", 25, "--figure", "W_capacity", "--max-runs", 30, "--seed", 1],
     {"figures": ["W_capacity"], "relative": 25},
     [dict(figures="W_capacity", relative=25, max_runs=30, seed=1),
      dict(figures=["W_capacity"], relative=25.0, max_runs=30, seed=1)]),
    (["batch", "--runs", 3, "--seed", 5, "--mix", "N=10/10/10", "--mix", "W=60/20/13"],
     {"mixes": {"W": "60/20/13", "N": "10/10/10"}},
     [dict(runs=3, seed=5, mixes={"W": (60, 20, 13), "N": (10, 10, 10)}),
      dict(runs=3, seed=5, mixes={"N": "10/10/10", "W": [60, 20, 13]})]),
]


@pytest.mark.parametrize("args, shown, spellings", SPELLINGS, ids=[s[0][0] for s in SPELLINGS])
def test_a_study_is_the_same_file_whichever_front_end_and_spelling_saved_it(vok_sim_program, tmp_path, args, shown,
                                                                               spellings):
    kind = args[0]
    played(vok_sim_program, *args, "--save-study", tmp_path / "cli.json")
    expected = (tmp_path / "cli.json").read_bytes()
    file = json.loads(expected)
    for key, value in shown.items():  # in the file's one form, approaches in the order W, S, E, N
        assert file[key] == value and json.dumps(file[key]) == json.dumps(value), key
    for i, arguments in enumerate(spellings):
        getattr(vok_sim, kind)(**arguments, save_study=tmp_path / f"{i}.json")
        assert (tmp_path / f"{i}.json").read_bytes() == expected, arguments
        vok_sim.study({"vok_study": 1, "study": kind, **arguments}, save_study=tmp_path / f"dict{i}.json")
        assert (tmp_path / f"dict{i}.json").read_bytes() == expected, arguments
    # and round again: the file played by either saves itself
    played(vok_sim_program, "study", tmp_path / "0.json", "--save-study", tmp_path / "again.json")
    assert (tmp_path / "again.json").read_bytes() == expected


def test_the_study_of_the_page_s_example_is_its_function_s(tmp_path):
    study = {"vok_study": 1, "study": "compare", "b": {"W": "60/20/13"}, "runs": 20, "seed": 1}
    assert vok_sim.study(study) == vok_sim.compare(b={"W": "60/20/13"}, runs=20, seed=1)


BAD = [
    ({"study": "batch", "runs": 5}, TypeError, "vok_study"),
    ({"vok_study": 2, "study": "batch", "runs": 5}, ValueError, "vok_study"),
    ({"vok_study": 1, "runs": 5}, TypeError, "study"),
    ({"vok_study": 1, "study": "walk"}, ValueError, "study"),
    ({"vok_study": 1, "study": "batch", "runs": 5, "csv": "out.csv"}, TypeError, "csv"),
    ({"vok_study": 1, "study": "batch", "runs": "5"}, TypeError, "runs"),
    ({"vok_study": 1, "study": "batch", "runs": 0}, ValueError, "runs"),
    ({"vok_study": 1, "study": "batch", "runs": 5, "mixes": {"W": "60/20"}}, ValueError, "mixes['W']"),
    ({"vok_study": 1, "study": "compare", "runs": 5, "confidence": 1}, ValueError, "confidence"),
]


@pytest.mark.parametrize("study, raised, key", BAD, ids=[str(b[0]) for b in BAD])
def test_a_bad_study_raises_naming_the_key(tmp_path, study, raised, key):
    path = tmp_path / "bad.json"
    path.write_text(json.dumps(study))
    for given in (study, path):
        with pytest.raises(raised) as refused:
            vok_sim.study(given, save_study=tmp_path / "never.json")
        assert str(refused.value).startswith(key + ":"), str(refused.value)
    assert not (tmp_path / "never.json").exists()


def test_a_file_that_is_no_study_raises_naming_it(tmp_path):
    for text, words in [("[1]", "must be one JSON object"), ('{"vok_study": 1', "is no JSON"),
                        ('{"vok_study": 1, "vok_study": 1}', "vok_study: is given twice"),
                        ('{"vok_study": 1, "study": "batch", "runs": 5}' + " " * 2**20, "larger than 1048576 bytes")]:
        (tmp_path / "bad.json").write_text(text)
        with pytest.raises((TypeError, ValueError), match=words):
            vok_sim.study(tmp_path / "bad.json")
    with pytest.raises(TypeError, match="^path_or_dict:"):
        vok_sim.study(5)
    with pytest.raises(TypeError, match="^save_study:"):
        vok_sim.batch(3, seed=1, save_study=3)
    with pytest.raises(OSError):
        vok_sim.batch(3, seed=1, save_study=tmp_path / "no" / "such.json")
    assert list(tmp_path.iterdir()) == [tmp_path / "bad.json"], "no temporary file left"
