"""Study files in the page against `vok-sim`: a file `--save-study` wrote, opened in the panel
through its file input, plays byte for byte as `vok-sim study FILE`; the panel's own file plays
the same on the command line; vokSim.study(object) resolves to the same; a bad file is one line
naming its key; and the panel's Link after a file replays its study."""

import json
import pathlib

import pytest

from test_studies import panel_link, saved, study_status

# One study of each kind, as the command line plays and saves it; a seed drawn where none is given.
SAVED = {
    "batch": ["batch", "--runs", "300", "--mix", "N=10/80/5", "--mix", "W=60/20/13"],
    "sweep": ["sweep", "--approach", "E", "--straight", "10:90:40", "--runs", "40", "--seed", "5"],
    "compare": ["compare", "--b", "W=60/20/13,N=50/25/16", "--runs", "200", "--confidence", "0.9"],
    "compare-several": ["compare", "--b", "W=60/20/13,N=50/25/16", "--b", "W=80/10/7", "--runs", "300",
                        "--seed", "7"],
    "design": ["design", "--factor", "W.right=0,30", "--factor", "N.straight=40:80:20", "--runs", "20",
               "--seed", "3", "--limit", "W_fall_back<=5"],
    "plan": ["plan", "--figure", "W_capacity", "--figure", "W_catch_up_mean", "--relative", "1", "--seed", "3",
             "--pilot", "12"],
}

BAD_FILES = json.loads((pathlib.Path(__file__).resolve().parents[1] / "data" / "bad_inputs.json").read_text())[
    "study_files"]

# Drops a file of this text on the panel, as a file dragged from the desktop is dropped.
DROP = """
const file = new File([arguments[0]], 'dropped.study.json', {type: 'application/json'});
const carried = new DataTransfer();
carried.items.add(file);
const panel = document.getElementById('study-panel');
for (const type of ['dragenter', 'dragover', 'drop'])
  panel.dispatchEvent(new DragEvent(type, {dataTransfer: carried, bubbles: true, cancelable: true}));
"""


def saved_by_vok_sim(vok_sim, arguments, folder):
    """The study file `vok-sim ... --save-study` writes, and `vok-sim study FILE --json`'s line."""
    path = folder / "saved.study.json"
    vok_sim._output([*arguments, "--save-study", str(path)])
    return path, vok_sim._output(["study", str(path), "--json"])


@pytest.mark.parametrize("case", list(SAVED))
def test_a_file_saved_by_vok_sim_plays_in_the_page_as_vok_sim_plays_it(page, vok_sim, tmp_path, case):
    study = SAVED[case][0]
    path, expected = saved_by_vok_sim(vok_sim, SAVED[case], tmp_path)
    page.open()
    page.set_files("study-open", [path])
    status = study_status(page)
    assert status.startswith("done"), f"{status}: {page.text('study-error')}"
    assert page.js("return document.querySelector('input[name=study-kind]:checked').value;") == study
    assert bytes(saved(page, "study-save-json")[1]) == expected
    # The panel's file, with the seed it played, plays the same on the command line.
    name, data = saved(page, "study-save-study")
    seed = json.loads(expected)["first_seed"]
    assert name == f"vok-sim-{study}-seed-{seed}.study.json", name
    again = tmp_path / "page.study.json"
    again.write_bytes(bytes(data))
    assert vok_sim._output(["study", str(again), "--json"]) == expected
    # A script plays the file's object as the command line plays the file. Parsed in the page: a
    # driver may carry an object's keys in an order of its own, and a design's factors are in order.
    assert page.call("return window.vokSim.study(JSON.parse(arguments[0]));", path.read_text()) == \
        json.loads(expected)


# A scenario B a line in the panel's field, as the user types them.
@pytest.mark.parametrize("case, field", [("compare", "W=60/20/13,N=50/25/16"),
                                         ("compare-several", "W=60/20/13,N=50/25/16\nW=80/10/7")])
def test_the_link_after_a_file_replays_its_study(page, vok_sim, tmp_path, case, field):
    path, expected = saved_by_vok_sim(vok_sim, SAVED[case], tmp_path)
    page.open()
    page.js(DROP, path.read_text())
    assert study_status(page).startswith("done"), page.text("study-error")
    assert page.js("return document.getElementById('study-b').value;") == field
    link = panel_link(page)
    page.open(link.split("?", 1)[1])
    assert study_status(page).startswith("done"), page.text("study-error")
    assert bytes(saved(page, "study-save-json")[1]) == expected


def test_a_bad_file_is_one_line_naming_its_key_and_nothing_plays(page):
    page.open()
    cases = [(json.dumps(case["file"]), case["key"]) for case in BAD_FILES]
    cases += [("{\"vok_study\": 1, \"study\": \"batch\", \"runs\": 5, \"runs\": 6}", "runs"),
              ("not JSON", "study_file"),
              # read no further than the library's largest study file, which it then refuses
              ("{\"vok_study\": 1, \"study\": \"batch\", \"runs\": 5}" + " " * 2**20, "study_file: is larger than"),
              ("{\"vok_study\": 1, \"study\": \"compare\", \"b\": [{\"W\": \"60/20/13\"}, {}]}", "b")]
    assert len(cases) >= 30
    for text, key in cases:
        page.js("document.getElementById('study-error').textContent = '';")
        page.js(DROP, text)
        line = page.call("const end = performance.now() + 10000;"
                         "const line = () => document.getElementById('study-error').textContent;"
                         "while (!line() && performance.now() < end) await new Promise((r) => setTimeout(r, 20));"
                         "return line();")
        assert line.startswith(key) and "\n" not in line, f"{text}: {line!r}"
        assert page.text("study-status") == "", text
    # The script's object: rejected with the same line, the key its parameter.
    for case in BAD_FILES:
        if any(isinstance(value, float) and value.is_integer() for value in case["file"].values()):
            continue  # 1000.0 is 1000 in a script: no object holds it
        message, parameter = page.rejection("study", "args[0]", case["file"])
        assert message.startswith(case["key"]) and parameter.startswith(case["key"]), (case, message, parameter)
    message, parameter = page.rejection("study", "undefined")
    assert parameter == "study_file" and message.startswith("study_file: "), message
