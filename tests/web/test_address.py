"""The page's address: a good one sets the run up, a bad one says in one line which parameter
is wrong and then sets up and runs nothing, even with `start` in it. Older links' names
(stop, frame, run) still read; the Link button writes the new ones."""

import re

import pytest

HTML_MIX = "%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E"  # W=<img src=x onerror=alert(1)>


def assert_nothing_set_or_run(page):
    status = page.status()
    assert status["state"] == "idle" and status["runs_started"] == 0 and status["starts_handled"] == 0, status
    assert page.figures_table() == [] and page.text("replay") == ""
    assert page.mix_editors()["S"]["straight"] == 40, "a setting of the bad address was applied"


def error_line(page):
    line = page.text("error")
    assert line and "\n" not in line, f"not one line: {line!r}"
    # The error is text: markup in the address creates no element (the logo is the one image).
    assert page.js("return document.images.length;") == 1
    assert page.js("return document.getElementById('error').children.length;") == 0
    return line


# Cases the shared table (test_bad_inputs.py) has no room for: the link's own syntax.
@pytest.mark.parametrize("query, names", [
    ("seed=1&seed=2", ["seed"]),
    ("W=40/30/20&W=50/30/20", ["W"]),
    ("stop=700&stopAtFrame=800", ["stopAtFrame", "stop"]),  # one parameter by both its names
    ("pauseAtFrame=5&stopAtFrame=3", ["pauseAtFrame", "stopAtFrame"]),
    ("frame=3&stop=3", ["frame", "stop"]),  # STOP in frame 3 comes before a pause there
    ("W=40/30/20%00", ["W"]),  # a NUL would end the text the module reads
    ("unknown=1", ["unknown"]),
    ("mixes=W%3D40/30/20", ["mixes"]),  # a key of the library's, but no name of the link's
    ("stop_at_frame=5", ["stop_at_frame"]),
    ("=5", ['""']),  # a parameter without a name is named as the empty text
    ("W=" + HTML_MIX, ["W"]),
])
def test_bad_address_names_the_parameter_and_runs_nothing(page, query, names):
    # Good settings around the bad one, and `start`: none of them may take effect.
    page.open(f"S=100/0/0&{query}&speed=0&start")
    line = error_line(page)
    assert any(re.match(rf"{re.escape(name)}\W", line) for name in names), f"{line!r} does not name {' or '.join(names)}"
    assert_nothing_set_or_run(page)
    if query.startswith("W=%3C"):
        assert "<img src=x onerror=alert(1)>" in line, "the markup is not shown as the text it is"


def test_good_address_sets_up_the_editors_and_speed_without_running(page):
    # S is named with the mix it starts with: set as a user sets it, its arrows are all free.
    page.open("seed=12&W=60/20/13&N=0/0/0&S=40/30/20&speed=7")
    shown = page.mix_editors()
    assert shown["W"] == {"straight": 60, "right": 20, "exit": 13, "spaces": "7", "enabled": [True] * 3}
    assert shown["N"] == {"straight": 0, "right": 0, "exit": 0, "spaces": "100", "enabled": [True] * 3}
    assert shown["S"] == {"straight": 40, "right": 30, "exit": 20, "spaces": "10", "enabled": [True] * 3}
    assert shown["E"] == {"straight": 40, "right": 30, "exit": 20, "spaces": "10", "enabled": [True, False, False]}
    assert page.js("return document.getElementById('speed').value;") == "7"
    assert page.text("error") == ""
    assert page.status()["runs_started"] == 0
    # START then plays the address's seed with the address's mixes.
    page.js("document.getElementById('speed').value = '0';"
            "document.getElementById('speed').dispatchEvent(new Event('input'));")
    page.click("start")
    page.wait_state("done")
    assert page.text("replay") == ("vok-sim run --seed 12 --mix W=60/20/13 --mix S=40/30/20 "
                                   "--mix E=40/30/20 --mix N=0/0/0")


@pytest.mark.parametrize("query", [
    "seed=4&speed=0&pauseAtFrame=300&stopAtFrame=700&start",
    "seed=4&speed=0&frame=300&stop=700&run",  # an older link's names
])
def test_address_pauses_stops_and_starts_by_either_name(page, query):
    page.open(query)
    page.wait_state("paused")
    assert page.status()["frame"] == 300
    page.click("start")
    page.wait_state("done")
    assert page.status()["frame"] == 700
    assert page.text("replay").startswith("vok-sim run --seed 4 ")


def test_link_gives_an_address_that_sets_up_the_same_run(page):
    page.open("seed=5&W=60/20/13&E=0/0/100&speed=0&stop=600&run")
    page.wait_state("done")
    replay = page.text("replay")
    page.click("link")
    link = page.call(
        "while (!document.getElementById('link-text').textContent)"
        "  await new Promise((resolve) => setTimeout(resolve, 10));"
        "return document.getElementById('link-text').textContent;")
    assert link.startswith(page.base_url + "?"), link
    query = link[len(page.base_url) + 1:]
    names = [pair.split("=")[0] for pair in query.split("&")]
    assert names == ["seed", "W", "S", "E", "N", "speed", "stopAtFrame"], f"not the link's new names: {link}"
    page.open(query + "&start")
    assert page.js("return document.getElementById('speed').value;") == "0"
    page.wait_state("done")
    assert page.text("replay") == replay
    assert page.status()["frame"] == 600, "the link lost the frame STOP was pressed in"
