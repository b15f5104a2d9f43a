"""The page's input boundary against a hostile link or script: names are the page's own only,
values that are not plain reach the module as what they are and are refused naming the option,
one study runs at a time, and a plan that misses its target rejects as Python's does."""

import json
import subprocess

import pytest

import page_driver

from test_studies import saved, study_status

# Names an object inherits, a link's names the page keeps in a Map, and an unknown study's.
INHERITED = ["constructor", "__proto__", "toString", "valueOf", "hasOwnProperty"]


def alive(page):
    """The script API and the panel still work: a short run resolves, the panel shows a study."""
    run = page.call("return (await window.vokSim.run({seed: 1, stopAtFrame: 5})).seed;")
    chosen = page.js("return document.querySelector('#study-kinds input:checked').value;")
    return run == 1 and bool(chosen)


def test_a_study_named_by_an_inherited_name_is_refused_like_any_unknown_study(page):
    page.open("study=survey")
    unknown = page.text("error")
    assert unknown.startswith("study: ") and unknown.endswith('"survey"'), unknown
    for name in INHERITED:
        page.open(f"study={name}")
        assert page.text("error") == unknown.replace('"survey"', f'"{name}"'), name
        assert page.text("study-status") == "" and page.state() == "idle", name
        assert alive(page), name


@pytest.mark.parametrize("name", INHERITED)
def test_an_inherited_name_in_a_study_link_is_an_unknown_name(page, name):
    page.open(f"study=batch&runs=10&seed=1&{name}=1")
    line = page.text("error")
    assert line.startswith(f"{name}: ") and "\n" not in line, line
    assert page.text("study-status") == ""
    assert alive(page)


# (call, the options as JavaScript, the option the refusal names, what the refusal says it got)
NOT_PLAIN = [
    ("run", "{seed: 1, mixes: new Map([['W', '60/20/13']])}", "mixes", "Map"),
    ("run", "{seed: 1, mixes: Object.create({W: '60/20/13'})}", "mixes", "prototype"),
    ("run", "{seed: 1, toJSON() { return {seed: 5}; }}", "toJSON", None),
    ("run", "(() => { const mix = [60, 20]; mix.push(mix); return {seed: 1, mixes: {W: mix}}; })()",
     "mixes.W", "circular"),
    ("run", "(() => { const options = {seed: 1}; options.seed = {options}; options.seed.options = options;"
            " return options; })()", "seed", None),
    ("run", "{seed: Object(5n)}", "seed", "BigInt object"),
    ("run", "{seed: 1, mixes: {W: new String('60/20/13')}}", "mixes.W", "String object"),
    ("run", "{get seed() { throw new Error('unreadable'); }}", "seed", "cannot be read"),
    ("run", "new Proxy({}, {ownKeys() { throw new Error('no keys'); }})", "options", "cannot be read"),
    ("batch", "new Map([['runs', 10]])", "options", "Map"),
    ("batch", "JSON.parse('{\"runs\": 10, \"__proto__\": {\"seed\": 5}}')", "__proto__", None),
    ("batch", "{runs: 10, seed: 1, ['__proto__']: 1}", "__proto__", None),
    ("plan", "{maxRuns: 40, seed: 1, figures: new Set(['W_capacity'])}", "figures", "Set"),
    ("run", "{seed: (() => { let v = 1; for (let i = 0; i < 5000; i += 1) v = [v]; return v; })()}", "seed",
     "array"),
]


def test_options_that_are_not_plain_values_are_refused_naming_the_option(page):
    page.open()
    wrong = []
    for call, options, parameter, got in NOT_PLAIN:
        outcome = page.call(
            f"try {{ await window.vokSim.{call}({options}); return null; }}"
            " catch (error) { return [error instanceof window.vokSim.RequestError, error.message, error.parameter]; }")
        if (outcome is None or not outcome[0] or outcome[2] != parameter
                or not outcome[1].startswith(parameter + ": ") or (got and got not in outcome[1])):
            wrong.append(f"{call}({options}): {outcome}")
    assert not wrong, "\n".join(wrong)
    assert alive(page)


def test_one_study_at_a_time_and_the_next_once_it_is_cancelled(page, vok_sim):
    page.open()
    # On one worker, so that it outlasts the test's next steps on any machine: 20,000 runs a
    # share on 15 workers took 0.2 s, and ended before the cancel came. This takes about 2 s.
    page.js("document.getElementById('study-kind-sweep').click();")
    page.fill("study-approach", "W")
    page.fill("study-runs", "40000")
    page.fill("study-threads", "1")
    page.click("study-start")
    refused = page.call(
        "try { await window.vokSim.batch({runs: 10, seed: 1}); return null; }"
        " catch (error) { return [error instanceof window.vokSim.RequestError, error.parameter, error.message]; }")
    assert refused and refused[0] and refused[1] == "study" and "another study plays" in refused[2], refused
    page.click("study-cancel")
    assert study_status(page) == "cancelled"
    got = page.call("return window.vokSim.batch({runs: 10, seed: 1});")
    assert got == json.loads(vok_sim._output(["batch", "--runs", "10", "--seed", "1", "--json"]))


# Before the page: every study worker it makes, whether it was handed a block, and whether it was ended
# (after page_driver.TWO_CORES_INSTANT_PROBES, the machine of the tests that leave no script).
TRACK_STUDY_WORKERS = """
const made = window.vokStudyWorkers = [];
const Real = window.Worker;
window.Worker = class extends Real {
  constructor(url, options) {
    super(url, options);
    if (!String(url).includes('study_worker')) return;
    const entry = {blocks: 0, ended: false};
    made.push(entry);
    const post = this.postMessage.bind(this), end = this.terminate.bind(this);
    this.postMessage = (message, ...rest) => {
      if (message && (message.call === 'rows' || message.call === 'totals')) entry.blocks += 1;  // runs or whole points
      post(message, ...rest);
    };
    this.terminate = () => { entry.ended = true; end(); };
  }
};
"""


def test_a_cancelled_study_ends_every_worker_that_was_playing_it(page):
    # A worker left playing would post its blocks to the next study, which would refuse them.
    page.open(before=page_driver.TWO_CORES_INSTANT_PROBES + TRACK_STUDY_WORKERS)
    page.call("await window.vokSim.ready;")
    page.js("document.getElementById('study-kind-sweep').click();")
    page.fill("study-approach", "W")
    page.fill("study-runs", "40000")
    page.fill("study-threads", "2")  # about 1 s: on 15 workers 20,000 a share ended before the cancel
    page.click("study-start")
    playing = page.call(
        "const end = performance.now() + 60000;"
        "while (!window.vokStudyWorkers.some((w) => w.blocks > 0) && performance.now() < end)"
        "  await new Promise((resolve) => setTimeout(resolve, 20));"
        "return window.vokStudyWorkers.some((w) => w.blocks > 0);")
    assert playing
    page.click("study-cancel")
    assert study_status(page) == "cancelled"
    workers = page.js("return window.vokStudyWorkers;")
    assert workers and all(worker["ended"] for worker in workers), workers


def test_a_plan_that_misses_its_target_rejects_with_plan_not_met_and_its_result(page, vok_sim):
    arguments = ["plan", "--figure", "W_capacity", "--half-width", "0.5", "--max-runs", "40", "--seed", "31"]
    done = subprocess.run([vok_sim.path, *arguments, "--json"], capture_output=True, check=False)
    assert done.returncode == 1, done
    said = done.stderr.decode().strip().removeprefix("vok-sim: ").replace("--max-runs", "maxRuns")
    page.open()
    outcome = page.call(
        "try { await window.vokSim.plan({figures: ['W_capacity'], halfWidth: 0.5, maxRuns: 40, seed: 31});"
        "  return null; }"
        " catch (error) { return [error instanceof window.vokSim.PlanNotMet, error.message, error.result]; }")
    assert outcome is not None and outcome[0], outcome
    assert outcome[1] == said and outcome[2] == json.loads(done.stdout)
    # The panel shows the plan and the same line.
    page.js("document.getElementById('study-kind-plan').click();")
    for field, value in [("figures", "W_capacity"), ("half-width", "0.5"), ("max-runs", "40"), ("seed", "31")]:
        page.fill(f"study-{field}", value)
    page.click("study-start")
    assert study_status(page).startswith("done"), page.text("study-error")
    assert page.text("study-error") == said and page.text("study-text") != ""


def test_a_sweep_left_without_mixes_takes_the_editors_but_the_approach_varied(page, vok_sim):
    page.open()
    for arrow in ["mix-S-straight-up", "mix-S-straight-up", "mix-W-straight-up", "mix-N-straight-down"]:
        page.click(arrow)
    editors = page.mix_editors()
    assert editors["S"] != editors["E"] and editors["N"] != editors["E"], editors
    mixes = [f"{letter}={shown['straight']}/{shown['right']}/{shown['exit']}"
             for letter, shown in editors.items() if letter != "W"]
    options = {"approach": "W", "straight": "10:50:20", "runs": "30", "seed": "2"}
    got = page.call(
        "document.getElementById('study-kind-sweep').click();"
        "for (const [key, value] of Object.entries(arguments[0]))"
        "  document.getElementById(`study-${key}`).value = value;"
        "document.getElementById('study-start').click();", options)
    assert got is None
    assert study_status(page).startswith("done"), page.text("study-error")
    arguments = ["sweep", "--approach", "W", "--straight", "10:50:20", "--runs", "30", "--seed", "2"]
    for mix in mixes:
        arguments += ["--mix", mix]
    assert bytes(saved(page, "study-save-json")[1]) == vok_sim._output([*arguments, "--json"])


def test_the_panel_offers_the_vocabulary_s_studies_fields_and_marks(page):
    page.open()
    vocabulary = page.call("return window.vokSim.vocabulary();")
    offered = page.js("return Array.from(document.querySelectorAll('#study-kinds input'), (radio) => radio.value);")
    assert offered == [study["name"] for study in vocabulary["studies"]]
    for study in vocabulary["studies"]:
        page.click(f"study-kind-{study['name']}")
        shown = page.js(
            "return Array.from(document.querySelectorAll('#study-fields label'), (label) => {"
            "  const input = label.querySelector('input, textarea');"
            "  return {label: label.querySelector('span').textContent, hint: input.placeholder, tip: input.title,"
            "          required: input.required, lines: input.tagName === 'TEXTAREA'};"
            "});")
        mark = " " + vocabulary["required"]["mark"]
        assert shown == [{"label": field["label"] + (mark if field["required"] else ""), "hint": field["hint"],
                          "tip": field["tip"], "required": field["required"], "lines": field["lines"]}
                         for field in study["fields"]]
