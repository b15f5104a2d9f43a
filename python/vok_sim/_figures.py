"""What each figure of a run means: its unit, its kind and one line, by the names of FIGURES,
read from the library's own table of figures, as the plots and the command line read it."""

from typing import NamedTuple

from . import _core


class FigureInfo(NamedTuple):
    """A figure's unit ("vehicles", "spaces", "vehicles per hour" or "pixels"), kind ("count",
    "capacity" or "mean": a count and a capacity are whole numbers in every run, a mean may be
    missing) and meaning."""

    unit: str
    kind: str
    meaning: str


FIGURE_INFO: dict[str, FigureInfo] = {
    figure["name"]: FigureInfo(figure["unit"], figure["kind"], figure["meaning"]) for figure in _core.figure_table()
}
