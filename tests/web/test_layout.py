"""The page on every screen: on a phone and a tablet the whole picture shows without scrolling
sideways, scaled as one image, with the controls beside or below it and large enough for a
finger; at 1,280 wide and more, the window as on the desktop. A bad link's error line is the
first thing on screen; the footer names the version. A study's plot is laid out for the width
it gets, its text readable on a phone, and no study widens the page; the picture, scaled down,
can be shown at its own size and put back."""

import math
import re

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


# A link per study; each plays it in the panel.
STUDY_LINKS = {
    "batch": "study=batch&runs=600&seed=1",
    # Rows whose figures each have a scale of their own: the longest titles.
    "batch-own-scales": "study=batch&runs=600&seed=1&mixes=W%3D80/10/7&mixes=S%3D20/60/10",
    "sweep": "study=sweep&approach=E&straight=10:90:20&runs=40&seed=5",
    "compare": "study=compare&b=W=60/20/13&runs=200&seed=1",
    # Two Bs: a lane per pair in each row, under the pairs' legend.
    "compare-pairs": "study=compare&b=W=60/20/13,N=50/25/16&b=W=80/10/7&runs=200&seed=1",
    "plan": "study=plan&figures=W_capacity&figures=W_catch_up_mean&relative=1&seed=3&pilot=12",
    # A design of each plot: one factor's bands, two factors' heatmaps with a frontier, the effects.
    "design-bands": "study=design&factors=W.right%3D0:60:10&runs=40&seed=1",
    "design-heatmaps": "study=design&factors=W.straight%3D0:100:10&factors=N.right%3D0:60:10&runs=20&seed=1"
                       "&limit=W_fall_back%3C%3D5",
    "design-effects": "study=design&factors=W.straight%3D0:100:10&factors=N.right%3D0:60:10"
                      "&factors=E.exit%3D0:40:5&factors=S.right%3D0:50:10&lhs=20&runs=20&seed=1",
}

# The plot's texts as shown: their size in CSS pixels, their boxes, the plot's and its box's
# width, the page's width and the main column's.
PLOT_SCRIPT = """
const svg = document.querySelector('#study-plot svg');
const frame = svg.getBoundingClientRect();
const scale = frame.width / svg.viewBox.baseVal.width;
const texts = Array.from(svg.querySelectorAll('text')).filter((text) => text.textContent.trim());
return {
  texts: texts.map((text) => {
    const box = text.getBoundingClientRect();
    return [text.textContent, parseFloat(getComputedStyle(text).fontSize) * scale,
            box.left - frame.left, box.top - frame.top, box.width, box.height];
  }),
  plot: frame.width, box: document.getElementById('study-plot').clientWidth,
  scrollWidth: document.documentElement.scrollWidth, clientWidth: document.documentElement.clientWidth,
  main: document.querySelector('main').getBoundingClientRect().width,
};
"""


def play_study(page, query):
    page.open(query)
    status = page.call(
        "const end = performance.now() + 120000;"
        "const status = () => document.getElementById('study-status').textContent;"
        "while (!/^(done|failed|cancelled)/.test(status()) && performance.now() < end)"
        "  await new Promise((resolve) => setTimeout(resolve, 20));"
        "return status();")
    assert status.startswith("done"), f"{status}: {page.text('study-error')}"
    # Laid out again once the page has taken its new height (a scroll bar may have come).
    page.call("await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));")
    return page.js(PLOT_SCRIPT)


def boxes_overlap(a, b):
    return a[2] < b[2] + b[4] - 1 and b[2] < a[2] + a[4] - 1 and a[3] < b[3] + b[5] - 1 and b[3] < a[3] + a[5] - 1


@pytest.mark.parametrize("size", [PHONE, TABLET, DESKTOP], ids=["phone", "tablet", "desktop"])
@pytest.mark.parametrize("study", list(STUDY_LINKS))
def test_a_studys_plot_is_laid_out_for_its_width_and_no_study_widens_the_page(page, study, size):
    page.set_viewport(*size)
    shown = play_study(page, STUDY_LINKS[study])
    texts = shown["texts"]
    smallest = min(texts, key=lambda text: text[1])
    assert smallest[1] >= 11, f"{study}: text of {smallest[1]:.1f} px: {smallest[0]!r}"
    # Drawn for its box, not scaled to it: neither a shrunk plot nor an empty band beside it.
    assert abs(shown["plot"] - shown["box"]) <= 1, shown
    cut = [text[0] for text in texts if text[2] < -0.5 or text[2] + text[4] > shown["plot"] + 0.5]
    assert not cut, f"{study}: texts cut by the plot's edge: {cut}"
    clashes = [(a[0], b[0]) for i, a in enumerate(texts) for b in texts[i + 1:] if boxes_overlap(a, b)]
    assert not clashes, f"{study}: texts run together: {clashes[:5]}"
    assert shown["scrollWidth"] <= shown["clientWidth"], f"{study} widened the page: {shown['scrollWidth']}"
    if size == DESKTOP:
        assert round(shown["main"]) == 1009, f"{study}: the main column is {shown['main']} px, not the window's"


def test_the_plan_plots_axis_has_ticks_at_its_aim(page):
    page.set_viewport(*PHONE)
    shown = play_study(page, STUDY_LINKS["plan"])
    ticks = {float(text.replace("\u2212", "-")) for text, *_ in shown["texts"] if re.fullmatch(r"\u2212?[0-9.]+", text)}
    aims = [float(found) for text, *_ in shown["texts"] for found in re.findall(r"aim ([0-9.]+)", text)]
    assert len(aims) == 2, shown["texts"]
    for aim in aims:
        for side in (aim, -aim):
            assert any(math.isclose(tick, side, rel_tol=0.002) for tick in ticks), f"no tick at {side}: {sorted(ticks)}"


PICTURE_SCRIPT = """
const frame = document.querySelector('.picture-frame');
const box = (element) => { const b = element.getBoundingClientRect(); return [b.left, b.top, b.width, b.height]; };
return {picture: box(document.getElementById('picture')), frame: box(frame),
        enlarged: frame.classList.contains('enlarged'), pressed: document.getElementById('picture-size').ariaPressed
          || document.getElementById('picture-size').getAttribute('aria-pressed'),
        button: box(document.getElementById('picture-size')),
        view: [document.documentElement.clientWidth, document.documentElement.clientHeight], scrollWidth: document.documentElement.scrollWidth,
        clientWidth: document.documentElement.clientWidth};
"""


@pytest.mark.parametrize("how", ["button", "click", "tap"])
def test_the_scaled_picture_is_shown_at_its_own_size_panned_and_put_back(page, how):
    if how == "tap":
        page.skip_unless("touch", "a tap cannot be made")
    page.set_viewport(*PHONE)
    page.open("seed=1&speed=0&start")
    page.wait_state("done")
    fitted = page.js(PICTURE_SCRIPT)
    assert fitted["picture"][2] < 400 and not fitted["enlarged"], fitted

    def toggle():
        if how == "button":
            page.mouse_click("picture-size")
        elif how == "click":
            page.mouse_click("picture")
        else:
            page.tap("picture")
        return page.js(PICTURE_SCRIPT)

    large = toggle()
    assert large["enlarged"] and large["pressed"] == "true", large
    assert large["picture"][2:] == [800, 800], f"not shown at its own size: {large}"
    assert large["frame"] == [0, 0, *large["view"]], f"not over the whole screen: {large}"
    left, top, width, height = large["button"]
    assert 0 <= left and left + width <= large["view"][0] and 0 <= top and top + height <= large["view"][1], large
    # Panned within its frame (up and down too where the screen is less high); the page itself
    # does not widen.
    panned = page.js("const frame = document.querySelector('.picture-frame');"
                     "frame.scrollLeft = 300; frame.scrollTop = 200; return [frame.scrollLeft, frame.scrollTop];")
    assert panned == [300, max(0, min(200, 800 - large["view"][1]))], panned
    assert large["scrollWidth"] <= large["clientWidth"], large
    # Only its size changes: what it shows is the module's, pixel for pixel.
    before = page.canvas()
    back = toggle()
    assert not back["enlarged"] and back["pressed"] == "false", back
    # As it was, but for where the page is scrolled to.
    assert [back["picture"][0], *back["picture"][2:]] == [fitted["picture"][0], *fitted["picture"][2:]], \
        f"not put back as it was: {fitted} then {back}"
    assert (page.canvas() == before).all()


def test_the_picture_at_its_own_size_has_nothing_to_enlarge(page):
    page.set_viewport(*DESKTOP)
    page.open()
    page.mouse_click("picture", 100, 100)
    shown = page.js(PICTURE_SCRIPT)
    assert not shown["enlarged"] and shown["picture"][2:] == [800, 800], shown
    assert shown["button"][2:] == [0, 0], f"the Full size button shows where there is nothing to enlarge: {shown}"
