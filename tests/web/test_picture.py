"""The canvas against the desktop's picture (vok-sim --png) of the same run, pixel for pixel
outside the places where the two draw text in different fonts."""

import pytest

from page_driver import picture_match, url_query

LEAST_MATCH = 0.97
LEAST_COMPARED = 5000  # pixels; fewer would mean the pictures are nearly blank


def assert_matches(page, desktop, boxes, what):
    share, compared = picture_match(page, desktop, boxes)
    assert compared >= LEAST_COMPARED, f"{what}: only {compared} pixels drawn to compare"
    assert share >= LEAST_MATCH, f"{what}: {share:.2%} of {compared} drawn pixels identical, want {LEAST_MATCH:.0%}"
    return share


@pytest.mark.parametrize("seed, mixes, params, native, state", [
    pytest.param(3, {"W": "60/20/13", "E": "0/100/0"}, {}, {}, "done", id="results"),
    pytest.param(11, {"S": "100/0/0"}, {"pauseAtFrame": 450}, {"frame": 450}, "paused", id="frame-450"),
    pytest.param(4294967295, None, {"pauseAtFrame": 2000}, {"frame": 2000}, "paused", id="frame-2000"),
])
def test_canvas_is_the_desktop_picture(page, vok_sim, seed, mixes, params, native, state):
    page.open(url_query(seed, mixes, speed=0, **params, start=True))
    page.wait_state(state)
    shown, boxes = page.canvas(at_state=state), page.text_boxes()
    assert_matches(shown, vok_sim.picture(seed, mixes, **native), boxes, f"seed {seed} {params or 'whole run'}")


def test_stopped_picture_is_of_the_frame_stop_names(page, vok_sim):
    # A results picture one frame early or late still matches by more than the least share
    # above; only the comparison with its neighbours shows which frame the run ended in.
    page.open("seed=11&W=0/0/100&speed=0&stopAtFrame=700&start")
    page.wait_state("done")
    shown, boxes = page.canvas(at_state="done"), page.text_boxes()
    mixes = {"W": "0/0/100"}
    shares = {k: picture_match(shown, vok_sim.picture(11, mixes, stop_at_frame=k), boxes)[0] for k in (699, 701)}
    shares[700] = assert_matches(shown, vok_sim.picture(11, mixes, stop_at_frame=700), boxes, "stop=700")
    assert shares[700] > max(shares[699], shares[701]), f"identical share by stop frame: {shares}"


def test_start_after_a_pause_plays_the_run_to_its_end(page, vok_sim):
    page.open("seed=4&speed=0&pauseAtFrame=300&start")
    page.wait_state("paused")
    page.click("start")
    page.wait_state("done")
    assert_matches(page.canvas(at_state="done"), vok_sim.picture(4), page.text_boxes(), "resumed at 300")
