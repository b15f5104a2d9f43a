"""What each figure of a run means: its unit, its kind and one line, by the names of FIGURES."""

from typing import NamedTuple

from ._core import FIGURES


class FigureInfo(NamedTuple):
    """A figure's unit ("vehicles", "slots", "vok/h" or "px"), kind ("count", "capacity" or
    "mean": a count and a capacity are whole numbers in every run, a mean may be missing) and
    meaning."""

    unit: str
    kind: str
    meaning: str


# Approach by approach: the lane its straight vehicles leave on, and whose right-turners join
# that lane (the approach after it, W S E N).
_LANE = {"W": "right", "S": "up", "E": "left", "N": "down"}
_JOINING = {"W": "S", "S": "E", "E": "N", "N": "W"}

_PER_APPROACH = {
    "straight": ("vehicles", "count", "straight vehicles of {a} in the run window (its 100 slots a run shows)"),
    "right": ("vehicles", "count", "right-turning vehicles of {a} in the run window"),
    "exit": ("vehicles", "count", "exiting vehicles of {a} in the run window"),
    "spaces": ("slots", "count", "spaces (empty slots) of {a} in the run window"),
    "capacity": ("vok/h", "capacity", "vehicles per hour {a} passes: 36 for every vehicle in its run window"),
    "no_gap": ("vehicles", "count", "straight vehicles of {a} that found no gap (a catch-up of 100 or more)"),
    "fall_back": ("vehicles", "count", "straight vehicles of {a} that must fall back into their gap "
                                       "(a catch-up below 0)"),
    "catch_up_mean": ("px", "mean", "mean catch-up of the straight vehicles of {a} that have a gap; "
                                    "none (NaN in a batch) when no vehicle has one"),
}


def _info(name: str) -> FigureInfo:
    if name.startswith("access_"):
        lane = name.removeprefix("access_")
        a = next(a for a, going in _LANE.items() if going == lane)
        return FigureInfo("slots", "count", f"free slots of the run window of the lane going {lane}: 100 less "
                                            f"the straight vehicles of {a} and the right-turners of {_JOINING[a]} "
                                            "(negative when they are more)")
    a, figure = name.split("_", 1)
    unit, kind, meaning = _PER_APPROACH[figure]
    return FigureInfo(unit, kind, meaning.format(a=a))


FIGURE_INFO: dict[str, FigureInfo] = {name: _info(name) for name in FIGURES}
