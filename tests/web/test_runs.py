"""One run in the page against the native vok-sim: vokSim.run, the figures table and replay line
a START leaves, STOP and START during a run, and what the script API says to bad arguments."""

import shlex
import pytest

from page_driver import PageError, picture_match, url_query

LAST_SEED = 4294967295


def every(mix):
    return {letter: mix for letter in "WSEN"}


# Each approach at another extreme: only straight, only right, only exit, nothing at all.
EXTREMES = {"W": "100/0/0", "S": "0/0/0", "E": "0/100/0", "N": "0/0/100"}


def differences(page, native, path="run"):
    """Where the page's run object differs from vok-sim's: exact, except positions to 1e-9.

    Positions are long doubles printed in full; the browser's are 128-bit, the desktop's
    80-bit, so their last digits may differ. Every other value is computed the same way.
    """
    if isinstance(native, dict):
        if not isinstance(page, dict) or set(page) != set(native):
            yield f"{path}: keys {sorted(page) if isinstance(page, dict) else page!r} != {sorted(native)}"
            return
        for key in native:
            yield from differences(page[key], native[key], f"{path}.{key}")
    elif isinstance(native, list):
        if not isinstance(page, list) or len(page) != len(native):
            yield f"{path}: {len(page) if isinstance(page, list) else page!r} items != {len(native)}"
            return
        for index, (shown, expected) in enumerate(zip(page, native)):
            yield from differences(shown, expected, f"{path}[{index}]")
    elif ".positions." in path and isinstance(page, (int, float)) and isinstance(native, (int, float)):
        if abs(page - native) > 1e-9:
            yield f"{path}: {page!r} != {native!r}"
    elif page != native or (page is None) != (native is None):
        yield f"{path}: {page!r} != {native!r}"


def assert_same_run(page, native):
    found = list(differences(page, native))
    assert not found, f"{len(found)} differences from vok-sim run --json, the first ones:\n  " + "\n  ".join(found[:10])


def figure_table(native):
    """The figures of a `vok-sim run --json` object by the names the page's table gives them."""
    table = {}
    for letter, figures in native["approaches"].items():
        table.update({f"{letter}_{name}": value for name, value in figures.items()
                      if not isinstance(value, (list, dict))})
    table.update({f"access_{direction}": value for direction, value in native["access_spaces"].items()})
    return table


def assert_table_shows(rows, native):
    """The page's table rows [name, value, unit] show exactly the native figures.

    Whole numbers exactly; a mean to the six significant digits the table prints; "-" where
    the run has no value (no vehicle to average over).
    """
    shown = {name: value for name, value, _unit in rows}
    expected = figure_table(native)
    assert sorted(shown) == sorted(expected), "the table's figures are not the run's figures"
    wrong = []
    for name, value in expected.items():
        text = shown[name]
        if value is None:
            good = text == "-"
        elif float(value).is_integer():
            good = text == str(int(value))
        else:
            good = text not in ("", "-") and float(text) == float(f"{value:.6g}")
        if not good:
            wrong.append(f"{name}: shown {text!r}, vok-sim {value!r}")
    assert not wrong, "the figures table differs from vok-sim:\n  " + "\n  ".join(wrong)


# One page for all the cases: the first plays on a fresh page, the others after earlier runs,
# which must leave nothing behind in the module.
@pytest.mark.parametrize("seed, mixes, stop_at_frame", [
    pytest.param(0, None, None, id="seed-0-start-up-mixes"),
    pytest.param(LAST_SEED, None, None, id="last-seed"),
    pytest.param(5, every("100/0/0"), None, id="all-straight"),
    pytest.param(5, every("0/0/0"), None, id="all-spaces"),
    pytest.param(5, every("0/100/0"), None, id="all-right"),
    pytest.param(5, every("0/0/100"), None, id="all-exit"),
    pytest.param(31337, every("60/20/13"), None, id="60-20-13"),
    pytest.param(LAST_SEED, EXTREMES, 1, id="extremes-stop-at-1"),
    pytest.param(8, {"W": "60/20/13"}, 999, id="stop-at-999"),
    pytest.param(8, None, 2000, id="stop-at-2000"),
])
def test_script_run_equals_vok_sim(script_page, vok_sim, seed, mixes, stop_at_frame):
    assert_same_run(script_page.run(seed, mixes, stop_at_frame), vok_sim.run_json(seed, mixes, stop_at_frame))


@pytest.mark.parametrize("seed, mixes, stop", [
    pytest.param(LAST_SEED, EXTREMES, None, id="extremes-whole-run"),
    pytest.param(0, {"W": "60/20/13", "N": "0/0/0"}, 700, id="stopped-at-700"),
])
def test_start_shows_the_figures_and_a_replay_that_plays_the_same_run(page, vok_sim, seed, mixes, stop):
    params = {"speed": 0, "start": True} if stop is None else {"speed": 0, "stopAtFrame": stop, "start": True}
    page.open(url_query(seed, mixes, **params))
    page.wait_state("done")
    native = vok_sim.run_json(seed, mixes, stop)
    assert_table_shows(page.figures_table(), native)
    # The replay line is a command line of vok-sim: played natively it gives the same figures.
    replay = shlex.split(page.text("replay"))
    assert replay[:2] == ["vok-sim", "run"], f"not a vok-sim run command: {page.text('replay')!r}"
    assert_table_shows(page.figures_table(), vok_sim.run_json_of_arguments(replay[2:]))
    assert page.text("error") == ""


def test_stop_during_a_run_ends_it_with_its_results_and_a_replay_of_them(page, vok_sim):
    page.open("seed=7&speed=20&start")  # 20 ms a frame: the whole run would take 40 s
    page.wait_state("running")
    page.wait_frame(10)
    page.click("stop")
    page.wait_state("done", timeout=5)
    frame = page.status()["frame"]
    assert frame < 2000, "STOP did not end the run early"
    # The counted figures of a run come from its set-up, whatever frame it stopped in.
    assert_table_shows(page.figures_table(), vok_sim.run_json(7))
    # The replay line and the link carry STOP's frame: played again, they give this picture,
    # and a frame either side gives another.
    replay = page.text("replay")
    assert replay.endswith(f" --stop-at-frame {frame}") and "--seed 7 " in replay, replay
    shown, boxes = page.canvas(at_state="done"), page.text_boxes()
    shares = {k: picture_match(shown, vok_sim.picture(7, stop_at_frame=k), boxes)[0] for k in (frame - 1, frame, frame + 1)}
    assert shares[frame] >= 0.97 and shares[frame] > max(shares[frame - 1], shares[frame + 1]), shares
    page.click("link")
    link = page.call("const end = performance.now() + 10000;"
                     "while (!document.getElementById('link-text').textContent && performance.now() < end)"
                     "  await new Promise((resolve) => setTimeout(resolve, 20));"
                     "return document.getElementById('link-text').textContent;")
    assert f"stopAtFrame={frame}" in link.split("?", 1)[1].split("&"), link


def test_start_during_a_run_does_nothing(page, vok_sim):
    page.open("seed=9&speed=1&stopAtFrame=800&start")
    page.wait_state("running")
    for _ in range(3):
        page.click("start")
        assert page.state() == "running"
    page.wait_state("done", timeout=30)
    status = page.status()
    # The address's START and three during the run, which the page says it let be.
    assert (status["starts_handled"], status["starts_ignored"], status["runs_started"]) == (4, 3, 1), status
    assert "--seed 9 " in page.text("replay"), "another run (with a clock seed) replaced the first one"
    assert_table_shows(page.figures_table(), vok_sim.run_json(9))


def test_script_calls_during_a_run_leave_it_alone(page, vok_sim):
    # The script API and the window share one module: a run or a study played meanwhile
    # must neither take the window's run over nor be disturbed by it.
    # 15 ms a frame: 6 s of run, which the calls below take well within on a loaded machine
    # (with 5 ms, a busy WebKit's batch outlasted the run).
    page.open("seed=7&speed=15&stopAtFrame=400&start")
    page.wait_state("running")
    assert_same_run(page.run(1), vok_sim.run_json(1))
    assert page.batch(500, 3) == vok_sim.batch_json(500, 3)
    assert page.state() == "running", "the run ended before the calls were made: nothing was tested"
    page.wait_state("done", timeout=30)
    assert "--seed 7 " in page.text("replay")
    share, _ = picture_match(page.canvas(at_state="done"), vok_sim.picture(7, stop_at_frame=400), page.text_boxes())
    assert share >= 0.97, f"the results are not those of the window's run: {share:.2%} identical"


# Arguments the shared table (tests/data/bad_inputs.json, test_bad_inputs.py) has no room
# for: what only a script can give, and names the page's script does not take.
@pytest.mark.parametrize("call, options, named", [
    ("run", "{seed: 12345, stop: 700}", "stop"),  # vok-sim's and the old link's name
    ("run", "{seed: 1, stop_at_frame: 700}", "stop_at_frame"),  # Python's spelling
    ("run", "{seed: 1, '': 2}", '""'),
    ("run", "{seed: 2n ** 64n}", "seed"),
    ("run", "{seed: NaN}", "seed"),
    ("run", "{seed: Infinity}", "seed"),
    ("run", "{seed: () => 1}", "seed"),
    ("run", "{seed: 1e21}", "seed"),
    ("run", "{seed: 1, mixes: {W: [40, 30, 20.5]}}", "mixes.W"),
    ("run", "{seed: 1, mixes: {W: [40, 30, 20], w: [40, 30, 20]}}", "mixes"),
    # A C string ends at a NUL: the mixes after it must not be quietly lost.
    ("run", "{seed: 1, mixes: {W: '40/30/20\\u0000', S: '100/0/0'}}", "mixes.W"),
    ("run", "null", "options"),
    ("batch", "5", "options"),
    ("batch", "{runs: 10, seed: 0, mixes: {N: '40/30/20\\u0000junk'}}", "mixes.N"),
    ("batch", "{runs: 10, seed: 0, shard: '3/2'}", "shard"),
])
def test_script_api_rejects_bad_arguments_and_goes_on(script_page, call, options, named):
    rejected = script_page.rejection(call, options)
    assert rejected is not None, f"vokSim.{call}({options}) resolved"
    message, parameter = rejected
    assert message.startswith(named + ":") and "\n" not in message, f"not one line naming {named}: {message!r}"
    assert parameter == named, f"the error's parameter is {parameter!r}, not {named!r}"
    # The refusal leaves nothing half done: the next good call works.
    good = {"run": {"seed": 1}, "batch": {"runs": 10, "seed": 0}}[call]
    assert script_page.call(f"return window.vokSim.{call}(arguments[0]);", good)


@pytest.mark.parametrize("seed", ["4294967296", "1e21", "2 ** 64", "-(2 ** 70)", "2n ** 70n"])
def test_script_api_refuses_a_whole_number_out_of_range_as_such(script_page, seed):
    # JavaScript writes a big whole number as it likes (1e+21): it is still whole, and too big.
    message, _ = script_page.rejection("run", f"{{seed: {seed}}}")
    assert message.startswith("seed:") and f"from 0 to {LAST_SEED}" in message, message


def test_script_api_takes_a_bigint_as_the_number_it_is(page, vok_sim):
    page.open()
    assert_same_run(page.call("return window.vokSim.run({seed: 4294967295n, stopAtFrame: 50n});"),
                    vok_sim.run_json(LAST_SEED, stop_at_frame=50))
