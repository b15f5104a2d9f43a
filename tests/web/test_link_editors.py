"""A link's mixes, then the editors' arrows held down to each limit: the limits are the ones
the arrows would have left, as the desktop editor has them (Exit stops at 100 - Straight -
Right, Right at 100 - Straight, each at 0 going down)."""

import pytest

# mix set by the link: where each arrow, held down, stops (straight, right, exit).
LIMITS = {
    "60/20/13": {"exit up": (60, 20, 20), "exit down": (60, 20, 0), "right up": (60, 40, 0),
                 "right down": (60, 0, 27), "straight up": (100, 0, 0), "straight down": (0, 50, 33)},
    "10/80/5": {"exit up": (10, 80, 10), "exit down": (10, 80, 0), "right up": (10, 90, 0),
                "right down": (10, 0, 60), "straight up": (100, 0, 0), "straight down": (0, 50, 33)},
    "0/0/0": {"exit up": (0, 0, 100), "exit down": (0, 0, 0), "right up": (0, 100, 0),
              "right down": (0, 0, 0), "straight up": (100, 0, 0), "straight down": (0, 0, 0)},
    "100/0/0": {"exit up": (100, 0, 0), "exit down": (100, 0, 0), "right up": (100, 0, 0),
                "right down": (100, 0, 0), "straight up": (100, 0, 0), "straight down": (0, 50, 33)},
}

# One page a round: each approach holds one arrow down, so that an arrow wired to another
# approach's editor shows too.
ROUNDS = [
    {"W": "exit up", "S": "exit down", "E": "right up", "N": "right down"},
    {"W": "straight up", "S": "straight down", "E": "right down", "N": "exit up"},
]


def hold_arrow(page, letter, arrow):
    """Clicks the arrow button until the box stops changing; how many clicks moved it."""
    field, direction = arrow.split()
    return page.js(
        "const box = document.getElementById(arguments[0]);"
        "const button = document.getElementById(`${arguments[0]}-${arguments[1]}`);"
        "for (let moved = 0; moved <= 101; moved += 1) {"
        "  const before = box.value;"
        "  button.click();"
        "  if (box.value === before) return moved;"
        "}"
        "return -1;", f"mix-{letter}-{field}", direction)


@pytest.mark.parametrize("mix", list(LIMITS))
@pytest.mark.parametrize("arrows", ROUNDS, ids=["round-1", "round-2"])
def test_arrows_after_a_link_stop_at_the_editors_limits(page, mix, arrows):
    page.open("&".join(f"{letter}={mix}" for letter in "WSEN"))
    set_by_link = tuple(int(share) for share in mix.split("/"))
    for letter, shown in page.mix_editors().items():
        assert (shown["straight"], shown["right"], shown["exit"]) == set_by_link, f"{letter} after the link"
    for letter, arrow in arrows.items():
        assert hold_arrow(page, letter, arrow) >= 0, f"{letter} {arrow} never stopped"
    shown = page.mix_editors()
    for letter, arrow in arrows.items():
        mine = shown[letter]
        reached = (mine["straight"], mine["right"], mine["exit"])
        assert reached == LIMITS[mix][arrow], f"{mix}: {letter} {arrow}"
        assert mine["spaces"] == str(100 - sum(reached)), f"{mix}: {letter} {arrow}: spaces"
