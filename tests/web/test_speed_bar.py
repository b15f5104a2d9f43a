"""The speed bar, as in the window: upright, its top "Max" (0 ms a frame) and its bottom "Min",
moved by keys, a mouse and a finger alike in every engine. What it shows is what the module
plays at: the Link button writes the module's speed."""

import re

import pytest

# (ms before, [(key, times), ...], ms after): Up and Right go toward Max, as in the window.
KEY_CASES = [
    (50, [("ArrowUp", 1)], 49),
    (50, [("ArrowRight", 1)], 49),
    (50, [("ArrowDown", 1)], 51),
    (50, [("ArrowLeft", 1)], 51),
    (50, [("ArrowUp", 3), ("ArrowDown", 1)], 48),
    (50, [("PageUp", 1)], 40),
    (50, [("PageDown", 1)], 60),
    (50, [("Home", 1)], 0),
    (50, [("End", 1)], 100),
    (0, [("ArrowUp", 1)], 0),
    (100, [("ArrowDown", 1)], 100),
    (5, [("PageUp", 1)], 0),
]


def bar(page):
    return page.js("const bar = document.getElementById('speed');"
                   "return {value: Number(bar.value), text: bar.getAttribute('aria-valuetext')};")


def module_speed(page):
    """The speed the module plays at, as the Link button writes it."""
    page.click("link")
    found = re.search(r"[?&]speed=(\d+)", page.text("link-text"))
    assert found, f"no speed in the link {page.text('link-text')!r}"
    return int(found.group(1))


def bar_points(page, shares, viewport=False):
    """Points on the bar's centre line at these shares of its length from the top: from the
    bar's corner, or in the viewport."""
    box = page.js("const bar = document.getElementById('speed');"
                  "bar.scrollIntoView({block: 'center'});"
                  "const box = bar.getBoundingClientRect(); return [box.left, box.top, box.width, box.height];")
    left, top, width, height = box if viewport else [0, 0] + box[2:]
    thumb = min(width, height / 2)
    return [(left + width / 2, top + thumb / 2 + share * (height - thumb)) for share in shares]


@pytest.mark.parametrize("before, keys, after", KEY_CASES,
                         ids=[f"{b}-{'+'.join(f'{k}x{n}' for k, n in keys)}" for b, keys, _ in KEY_CASES])
def test_keys_step_toward_max_with_up_and_right(page, before, keys, after):
    page.open(f"speed={before}")
    for key, times in keys:
        assert page.press("speed", key, times), "the bar cannot take the focus"
    shown = bar(page)
    assert shown["value"] == after, f"{keys} from {before} ms"
    assert shown["text"].startswith(f"{after} ms a frame"), shown
    assert module_speed(page) == after, "the module plays at another speed than the bar shows"


def test_the_bar_is_upright_with_max_on_top(page):
    page.open()
    shape = page.js(
        "const bar = document.getElementById('speed');"
        "const box = bar.getBoundingClientRect();"
        # Where the input's own axis, from its min (0 ms, Max) toward its max, points on screen.
        "const turn = new DOMMatrix(getComputedStyle(bar).transform);"
        "const along = turn.transformPoint(new DOMPoint(1, 0)), origin = turn.transformPoint(new DOMPoint(0, 0));"
        "const max = document.querySelector('label[for=speed]').getBoundingClientRect();"
        "return {width: box.width, height: box.height, dx: along.x - origin.x, dy: along.y - origin.y,"
        "        maxAbove: max.bottom <= box.top + 1};")
    assert shape["height"] > 5 * shape["width"], f"the bar is not upright: {shape}"
    assert shape["dy"] > 0.99 and abs(shape["dx"]) < 0.01, f"the bar's 0 ms end is not at its top: {shape}"
    assert shape["maxAbove"], "the Max caption is not above the bar"


# (shares of the bar's length the pointer passes, from the top; ms after)
DRAGS = [
    ([0.0], 0),
    ([1.0], 100),
    ([0.5], 50),
    ([0.9, 0.5, 0.25], 25),    # dragged up: toward Max
    ([0.1, 0.7], 70),          # dragged down: toward Min
    ([0.5, -0.5], 0),          # past the top: held at Max
    ([0.5, 1.8], 100),         # past the bottom: held at Min
]


@pytest.mark.parametrize("kind", ["mouse", "touch"])
@pytest.mark.parametrize("shares, after", DRAGS, ids=[",".join(map(str, s)) for s, _ in DRAGS])
def test_a_real_pointer_sets_the_bar_where_it_lets_go(page, kind, shares, after):
    if kind == "touch":
        page.skip_unless("touch", "a finger's drag on the bar cannot be made")
    page.open()
    page.drag("speed", bar_points(page, shares), pointer=kind)
    assert abs(bar(page)["value"] - after) <= 1, f"{kind} through {shares} of the bar"
    assert abs(module_speed(page) - after) <= 1


@pytest.mark.parametrize("kind", ["mouse", "touch", "pen"])
def test_pointer_events_of_every_kind_drag_the_bar(page, kind):
    # The events a browser sends for each kind of pointer, dispatched as they come: the bar
    # follows pointermove while pressed and stops with pointerup.
    page.open()
    ends = bar_points(page, [0.2, 0.6, 0.9], viewport=True)
    shown = page.js(
        "const [kind, points] = arguments; const track = document.getElementById('speed-track');"
        "const send = (type, [x, y], buttons) => track.dispatchEvent(new PointerEvent(type, {"
        "  pointerId: 7, pointerType: kind, isPrimary: true, clientX: x, clientY: y, button: type === 'pointermove' ? -1 : 0,"
        "  buttons, bubbles: true, cancelable: true}));"
        "const seen = [];"
        "send('pointerdown', points[0], 1); seen.push(Number(document.getElementById('speed').value));"
        "send('pointermove', points[1], 1); seen.push(Number(document.getElementById('speed').value));"
        "send('pointerup', points[1], 0);"
        "send('pointermove', points[2], 0); seen.push(Number(document.getElementById('speed').value));"
        "return seen;", kind, ends)
    assert [abs(a - b) <= 1 for a, b in zip(shown, [20, 60, 60])] == [True] * 3, \
        f"{kind}: {shown} (pressed at 20, dragged to 60, moved to 90 after letting go)"
