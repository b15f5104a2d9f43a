"""The page on every screen: on a phone and a tablet the whole picture shows without scrolling
sideways, scaled as one image, with the controls beside or below it and large enough for a
finger; at 1,280 wide and more, the window as on the desktop. A bad link's error line is the
first thing on screen; the footer names the version."""

import pytest

PHONE, TABLET, DESKTOP = (390, 844), (768, 1024), (1280, 900)

# What a finger presses: every shown button and field, and the speed bar's track.
TARGETS_SCRIPT = """
const shown = (element) => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden';
const targets = Array.from(document.querySelectorAll(
    'main button, main select, main input:not([type=checkbox]):not([type=radio]):not([type=range]), #speed-track'))
  .filter(shown);
return targets.map((element) => {
  const box = element.getBoundingClientRect();
  return [element.id || element.outerHTML.slice(0, 60), box.left, box.top, box.width, box.height];
});
"""

GEOMETRY_SCRIPT = """
const page = document.documentElement;
const picture = document.getElementById('picture');
const box = picture.getBoundingClientRect();
return {scrollWidth: page.scrollWidth, clientWidth: page.clientWidth,
        picture: [box.left, box.top, box.width, box.height], own: [picture.width, picture.height],
        rendering: getComputedStyle(picture).imageRendering, ratio: window.devicePixelRatio};
"""


def overlaps(a, b):
    return a[1] < b[1] + b[3] - 0.5 and b[1] < a[1] + a[3] - 0.5 and a[2] < b[2] + b[4] - 0.5 and b[2] < a[2] + a[4] - 0.5


@pytest.mark.parametrize("size", [PHONE, TABLET], ids=["phone", "tablet"])
def test_small_screens_show_the_whole_picture_scaled_with_targets_for_a_finger(page, size):
    page.set_viewport(*size)
    page.open("seed=1&speed=0&start")  # a run's end: the replay line and Copy show too
    page.wait_state("done")
    shown = page.js(GEOMETRY_SCRIPT)
    assert shown["scrollWidth"] <= shown["clientWidth"], f"the page scrolls sideways: {shown}"
    left, top, width, height = shown["picture"]
    assert left >= 0 and left + width <= shown["clientWidth"] + 0.5, f"the picture is cut: {shown}"
    assert shown["own"] == [800, 800], "the picture itself must stay the module's size"
    assert width < 800 and width >= shown["clientWidth"] - 40, f"the picture does not take the screen's width: {shown}"
    assert abs(width - height) < 1, f"the picture's proportions changed: {shown}"
    # Fewer screen pixels than picture pixels: smoothed, or its thin lines would drop out.
    assert shown["rendering"] == "auto" or width * shown["ratio"] >= 800, shown

    targets = page.js(TARGETS_SCRIPT)
    small = [t for t in targets if t[3] < 40 - 0.01 or t[4] < 40 - 0.01]
    assert not small, "smaller than 40 x 40: " + ", ".join(f"{t[0]} {t[3]:.0f}x{t[4]:.0f}" for t in small)
    picture = ["picture", left, top, width, height]
    clashes = [(a[0], b[0]) for i, a in enumerate(targets) for b in [picture] + targets[i + 1:] if overlaps(a, b)]
    assert not clashes, f"controls overlap: {clashes}"


def test_wide_screens_keep_the_window_look(page):
    page.set_viewport(*DESKTOP)
    page.open()
    look = page.js(
        "const box = (selector) => { const b = document.querySelector(selector).getBoundingClientRect();"
        "  return [Math.round(b.left), Math.round(b.top), Math.round(b.width), Math.round(b.height)]; };"
        "return {picture: box('#picture'), left: box('.left-panel'), right: box('.right-panel'),"
        "        start: box('#start'), arrow: box('#mix-E-straight-up'), bar: box('#speed'), window: box('.window'),"
        "        rendering: getComputedStyle(document.getElementById('picture')).imageRendering};")
    assert look["picture"][2:] == [800, 800], f"the picture is not shown pixel for pixel: {look}"
    assert look["rendering"] == "pixelated", look
    # Left panel, picture, right panel side by side at the top of the window's client area.
    assert look["left"][0] + look["left"][2] <= look["picture"][0] <= look["right"][0] - 800, look
    assert look["left"][1] == look["picture"][1] == look["right"][1], look
    assert look["start"][2:] == [81, 25] and look["arrow"][2:] == [12, 15], f"not the window's controls: {look}"
    assert look["bar"][2:] == [18, 329], look
    assert look["window"][2] == 1009, look


@pytest.mark.parametrize("size", [PHONE, TABLET, DESKTOP, (1200, 900)], ids=["phone", "tablet", "desktop", "1200"])
def test_a_bad_links_error_is_the_first_thing_on_screen(page, size):
    page.set_viewport(*size)
    page.open("seed=1&W=101/0/0&start")
    where = page.js(
        "const error = document.getElementById('error').getBoundingClientRect();"
        "const window_ = document.querySelector('.window').getBoundingClientRect();"
        "return {error: [error.top, error.bottom, error.height], window: window_.top, height: innerHeight,"
        "        text: document.getElementById('error').textContent};")
    assert where["text"].startswith("W"), where
    top, bottom, height = where["error"]
    assert height > 0 and 0 <= top and bottom <= where["height"], f"the error line is not on screen: {where}"
    assert bottom <= where["window"], f"the error line is not above the window: {where}"


def test_the_footer_names_the_version_where_the_module_has_one(page):
    page.open()
    version = page.call("return (await window.vokSim.vocabulary()).version || null;")
    expected = "VOK_SIM_2001" + (f" {version}" if version else "")
    assert page.text("version") == expected


def test_taps_press_start_stop_and_the_editors_arrows(page):
    page.skip_unless("touch", "a tap cannot be made")
    page.set_viewport(*PHONE)
    page.open("seed=3&speed=20")
    page.tap("mix-W-straight-up")
    page.tap("mix-W-straight-up")
    assert page.mix_editors()["W"]["straight"] == 42
    page.tap("mix-W-straight-down")
    assert page.mix_editors()["W"]["straight"] == 41
    page.tap("start")
    page.wait_state("running")
    page.tap("stop")
    page.wait_state("done")
    assert page.figures_table(), "STOP tapped: no figures"
