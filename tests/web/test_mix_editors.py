"""The four mix editors of the page, stepped as a user steps them: Up and Down keys in the
focused box, or the small arrow buttons. The sequences are the desktop editor's."""

import pytest

START_UP = {"straight": 40, "right": 30, "exit": 20, "spaces": "10", "enabled": [True, False, False]}

# (field, +1 up / -1 down, times, (straight, right, exit, spaces shown after))
SEQUENCES = {
    "straight-up-then-exit": [
        ("straight", +1, 1, (41, 30, 20, "10")),
        ("straight", +1, 1, (42, 29, 19, "10")),
        ("straight", +1, 1, (43, 28, 19, "10")),
        ("straight", +1, 1, (44, 28, 19, "9")),
        ("exit", +1, 9, (44, 28, 28, "0")),
        ("exit", +1, 1, (44, 28, 0, "28")),
    ],
    "straight-down": [("straight", -1, 1, (39, 30, 20, "10"))],
    "straight-to-100": [
        ("straight", +1, 60, (100, 0, 0, "0")),
        ("straight", +1, 1, (100, 0, 0, "0")),
        ("right", +1, 3, (100, 0, 0, "0")),
        ("right", -1, 1, (100, 0, 0, "0")),
    ],
    "straight-to-0": [("straight", -1, 40, (0, 50, 33, "17")), ("straight", -1, 1, (0, 50, 33, "17"))],
    "right-disabled-at-start": [("right", +1, 1, (40, 30, 20, "10")), ("exit", -1, 1, (40, 30, 20, "10"))],
    "exit-stuck-when-full": [
        ("straight", +1, 20, (60, 20, 13, "7")),
        ("right", +1, 20, (60, 40, 0, "0")),
        ("exit", +1, 1, (60, 40, 0, "0")),
        ("exit", -1, 1, (60, 40, 0, "0")),
    ],
}

# Every sequence by keys, spread over the four approaches so that a box wired to another
# approach's editor shows; two by the arrow buttons.
CASES = [
    ("straight-up-then-exit", "W", "keys"),
    ("straight-down", "S", "keys"),
    ("straight-to-100", "E", "keys"),
    ("straight-to-0", "N", "keys"),
    ("right-disabled-at-start", "W", "keys"),
    ("exit-stuck-when-full", "S", "keys"),
    ("straight-up-then-exit", "N", "buttons"),
    ("right-disabled-at-start", "E", "buttons"),
]


def step(page, letter, field, delta, times, method):
    if method == "keys":
        # Focused as a click would; a disabled box cannot take it, so its keys go nowhere.
        page.press(f"mix-{letter}-{field}", "ArrowUp" if delta > 0 else "ArrowDown", times)
    else:
        for _ in range(times):
            page.mouse_click(f"mix-{letter}-{field}-{'up' if delta > 0 else 'down'}")


def test_start_up_editors_show_40_30_20_with_only_straight_enabled(page):
    page.open()
    assert page.mix_editors() == {letter: START_UP for letter in "WSEN"}


@pytest.mark.parametrize("name, letter, method", CASES, ids=[f"{n}-{l}-{m}" for n, l, m in CASES])
def test_steps_follow_the_desktop_editor(page, name, letter, method):
    page.open()
    for field, delta, times, after in SEQUENCES[name]:
        step(page, letter, field, delta, times, method)
        shown = page.mix_editors()
        mine = shown.pop(letter)
        assert (mine["straight"], mine["right"], mine["exit"], mine["spaces"]) == after, \
            f"{letter} {field} {delta:+d} x{times}"
        untouched = {other: START_UP for other in shown}
        assert shown == untouched, f"stepping {letter} changed another editor"


def arrow_pixels(page, arrow_id):
    """The distinct colours of the arrow button as shown, read from a screenshot."""
    from page_driver import decode_png
    shot = decode_png(page.screenshot_png(arrow_id))[:, :, :3]
    return {tuple(int(c) for c in pixel) for pixel in shot.reshape(-1, 3)}


@pytest.mark.parametrize("size", [(1400, 1100), (390, 844)], ids=["desktop", "phone"])
def test_disabled_arrows_show_a_grey_triangle_and_enabled_ones_a_black_one(page, size):
    page.set_viewport(*size)
    page.open()
    # At start-up only Strt is enabled: its arrows black, Right's and Exit's greyed, not blank.
    black, grey = (0, 0, 0), (128, 128, 128)
    for arrow, enabled in (("mix-W-straight-up", True), ("mix-W-straight-down", True),
                           ("mix-E-right-up", False), ("mix-N-right-down", False),
                           ("mix-S-exit-up", False), ("mix-W-exit-down", False)):
        colours = arrow_pixels(page, arrow)
        if enabled:
            assert black in colours, f"{arrow}: enabled, but no black triangle: {sorted(colours)[:8]}"
        else:
            assert grey in colours and black not in colours, f"{arrow}: disabled, but not greyed: {sorted(colours)[:8]}"
    # Strt stepped enables Right and Exit: their arrows turn black.
    page.press("mix-W-straight", "ArrowUp")
    assert black in arrow_pixels(page, "mix-W-right-up")


# The window's editors, top to bottom: per row its caption, box colour and digits' colour.
WHITE, BLACK = "rgb(255, 255, 255)", "rgb(0, 0, 0)"
WINDOW_EDITORS = [
    ("E", [("Strt", "rgb(0, 128, 128)", WHITE), ("Right", "rgb(0, 255, 255)", BLACK), ("Exit", BLACK, WHITE)]),
    ("N", [("Strt", "rgb(255, 0, 255)", WHITE), ("Right", "rgb(128, 0, 0)", WHITE), ("Exit", BLACK, WHITE)]),
    ("S", [("Strt", "rgb(255, 0, 0)", WHITE), ("Right", "rgb(255, 255, 0)", BLACK), ("Exit", BLACK, WHITE)]),
    ("W", [("Strt", "rgb(0, 128, 0)", WHITE), ("Right", "rgb(0, 0, 255)", WHITE), ("Exit", BLACK, WHITE)]),
]


def test_editors_show_the_windows_order_captions_and_colours(page):
    page.open()
    shown = page.js(
        "return Array.from(document.querySelectorAll('#mix-editors fieldset'), (set) => [set.dataset.approach,"
        "  Array.from(set.querySelectorAll('.mix-row:not(.space-row)'), (row) => {"
        "    const style = getComputedStyle(row.querySelector('input'));"
        "    return [row.querySelector('label').textContent, style.backgroundColor,"
        "            style.webkitTextFillColor || style.color];"
        "  })]);")
    assert [[letter, [list(row) for row in rows]] for letter, rows in WINDOW_EDITORS] == shown
