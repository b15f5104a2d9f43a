"""The page's address: a good one sets the run up, a bad one says in one line which parameter
is wrong and then sets up and runs nothing, even with `run` in it."""

import re
import time

import pytest

HTML_MIX = "%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E"  # W=<img src=x onerror=alert(1)>


@pytest.mark.parametrize("query, names", [
    ("seed=abc", ["seed"]),
    ("seed=4294967296", ["seed"]),
    ("seed=-1", ["seed"]),
    ("seed=", ["seed"]),
    ("seed=1&seed=2", ["seed"]),
    ("W=50/50/50", ["W"]),
    ("N=1/2", ["N"]),
    ("speed=101", ["speed"]),
    ("stop=0", ["stop"]),
    ("stop=2001", ["stop"]),
    ("frame=0", ["frame"]),
    ("frame=5&stop=3", ["frame", "stop"]),
    ("frame=3&stop=3", ["frame", "stop"]),  # STOP in frame 3 comes before a pause there
    ("W=40/30/20%00", ["W"]),  # a NUL would end the text the module reads
    ("unknown=1", ["unknown"]),
    ("=5", ['""']),  # a parameter without a name is named as the empty text
    ("W=" + HTML_MIX, ["W"]),
])
def test_bad_address_names_the_parameter_and_runs_nothing(page, query, names):
    # Good settings around the bad one, and `run`: none of them may take effect.
    page.open(f"S=100/0/0&{query}&speed=0&run")
    line = page.text("error")
    assert line and "\n" not in line, f"not one line: {line!r}"
    assert any(re.search(rf"(?<!\w){re.escape(name)}(?!\w)", line) for name in names), f"{line!r} does not name {' or '.join(names)}"
    time.sleep(0.2)  # a run that started late would be running by now
    assert page.state() == "idle"
    assert page.figures_table() == [] and page.text("replay") == ""
    assert page.mix_editors()["S"]["straight"] == 40, "a setting of the bad address was applied"
    # The error is text: markup in the address creates no element (the logo is the one image).
    assert page.js("return document.images.length;") == 1
    assert page.js("return document.getElementById('error').children.length;") == 0
    if query.startswith("W=%3C"):
        assert "<img src=x onerror=alert(1)>" in line, "the markup is not shown as the text it is"


def test_good_address_sets_up_the_editors_and_speed_without_running(page):
    page.open("seed=12&W=60/20/13&N=0/0/0&speed=7")
    shown = page.mix_editors()
    assert shown["W"] == {"straight": 60, "right": 20, "exit": 13, "spaces": "7", "enabled": [True] * 3}
    assert shown["N"] == {"straight": 0, "right": 0, "exit": 0, "spaces": "100", "enabled": [True] * 3}
    assert shown["S"]["straight"] == 40 and shown["E"]["straight"] == 40
    assert page.js("return document.getElementById('speed').value;") == "7"
    assert page.text("error") == ""
    time.sleep(0.2)
    assert page.state() == "idle"
    # START then plays the address's seed with the address's mixes.
    page.js("document.getElementById('speed').value = '0';"
            "document.getElementById('speed').dispatchEvent(new Event('input'));")
    page.click("start")
    page.wait_state("done")
    assert page.text("replay") == ("vok-sim run --seed 12 --mix W=60/20/13 --mix S=40/30/20 "
                                   "--mix E=40/30/20 --mix N=0/0/0")


def test_link_gives_an_address_that_sets_up_the_same_run(page):
    page.open("seed=5&W=60/20/13&E=0/0/100&speed=0&run")
    page.wait_state("done")
    replay = page.text("replay")
    page.click("link")
    link = page.call(
        "while (!document.getElementById('link-text').textContent)"
        "  await new Promise((resolve) => setTimeout(resolve, 10));"
        "return document.getElementById('link-text').textContent;")
    assert link.startswith(page.base_url + "?"), link
    page.open(link[len(page.base_url) + 1:] + "&run")
    assert page.js("return document.getElementById('speed').value;") == "0"
    page.wait_state("done")
    assert page.text("replay") == replay
