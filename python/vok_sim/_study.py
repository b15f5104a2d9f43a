"""The study from Python: a batch, a sweep, a design, a paired comparison and a replication plan, each
the numbers its ``vok-sim`` command prints, optionally as a pandas DataFrame and with a
progress bar. The work is done in vok_sim._core; pandas and tqdm are imported only when asked
for."""

from __future__ import annotations

import importlib
import os
import tempfile
from os import PathLike
from typing import TYPE_CHECKING, Any, Callable, Iterable, Literal, Sequence, SupportsIndex, overload


from . import _core
from ._figure_types import BatchColumns
from ._vocabulary import with_vocabulary
from ._runs import Mixes

if TYPE_CHECKING:
    import pandas  # type: ignore[import]  # (no stubs in Debian)

Path = str | bytes | PathLike[str] | PathLike[bytes]


class PlanNotMet(RuntimeError):
    """plan() played max_runs runs before every interval was narrow enough.

    Attributes
    ----------
    result : dict or None
        What the runs played give, as plan() would have returned it (``vok-sim plan --json``
        prints the same and exits with status 1); None where a named figure had too few values
        to estimate its spread (the command then prints a line that names it).
    """

    def __init__(self, message: str, result: dict[str, Any] | None) -> None:
        super().__init__(message)
        self.result = result

    def __reduce__(self) -> tuple[type[PlanNotMet], tuple[str, dict[str, Any] | None]]:
        return PlanNotMet, (str(self), self.result)


def _flag(value: object, name: str) -> None:
    if not isinstance(value, bool):
        raise TypeError(f"{name}: must be True or False, got {type(value).__name__}")


class _ProgressBar:
    """Feeds a tqdm bar from the engine's progress; the bar is made at the first report, once
    the arguments have been checked and the total is known."""

    def __init__(self, wanted: bool) -> None:
        _flag(wanted, "progress")
        self.wanted = wanted
        self.bar: Any = None

    def report(self) -> Callable[[int, int | None], None] | None:
        return self._show if self.wanted else None

    def _show(self, done: int, total: int | None) -> None:
        if self.bar is None:
            from tqdm import tqdm  # type: ignore[import]

            self.bar = tqdm(total=total, unit=" runs")
        self.bar.update(done - self.bar.n)

    def __enter__(self) -> _ProgressBar:
        return self

    def __exit__(self, *raised: object) -> None:
        if self.bar is not None:
            self.bar.close()


def _pandas() -> Any:
    # Imported only when a frame is asked for; a study without one never loads pandas.
    return importlib.import_module("pandas")


def _numbers(frame: pandas.DataFrame, columns: list[str]) -> pandas.DataFrame:
    # None (no value) becomes NaN, even in a column that has no value at all.
    frame[columns] = frame[columns].astype("float64")
    return frame


def _path(value: object, name: str) -> None:
    if value is not None and not isinstance(value, (str, bytes, PathLike)):
        raise TypeError(f"{name}: must be a file's path (str, bytes or os.PathLike), got {type(value).__name__}")


def _umask() -> int:
    # Read, not set: setting it to learn it would race with other threads' files.
    try:
        with open("/proc/self/status", encoding="ascii") as status:
            for line in status:
                if line.startswith("Umask:"):
                    return int(line.split()[1], 8)
    except OSError:
        pass
    return 0o022


def _write_whole(path: Path, text: str) -> None:
    """Writes `text` to `path` whole or not at all: into a temporary file beside it, renamed over
    it once complete, keeping the mode of a file it replaces. A path that is no regular file (a
    device, a FIFO) is written as it is."""
    target = os.fsdecode(os.fspath(path))
    if os.path.exists(target) and not os.path.isfile(target):
        with open(target, "w", encoding="utf-8") as file:
            file.write(text)
        return
    real = os.path.realpath(target)  # a link to a file stays a link; the file it leads to is replaced
    mode = os.stat(real).st_mode & 0o7777 if os.path.exists(real) else 0o666 & ~_umask()
    descriptor, temporary = tempfile.mkstemp(dir=os.path.dirname(real), prefix=".vok-sim-study-")
    try:
        with os.fdopen(descriptor, "w", encoding="utf-8") as file:
            file.write(text)
            file.flush()
            os.fsync(file.fileno())
        os.chmod(temporary, mode)
        os.replace(temporary, real)
    except BaseException:
        try:
            os.unlink(temporary)
        except OSError:
            pass
        raise


def _save_study(path: Path | None, name: str, arguments: dict[str, Any], first_seed: int) -> None:
    if path is not None:
        _write_whole(path, _core.study_text(name, arguments, first_seed))


def check_batch(runs: SupportsIndex, seed: SupportsIndex | None = None, mixes: Mixes | None = None) -> None:
    """Raise, as batch() would, for arguments batch() would refuse; play nothing."""
    _core.checked_batch({"runs": runs, "seed": seed, "mixes": mixes})


@overload
def batch(runs: SupportsIndex, seed: SupportsIndex | None = ..., mixes: Mixes | None = ...,
          threads: SupportsIndex | None = ..., as_frame: Literal[False] = ...,
          progress: bool = ..., save_study: Path | None = ...) -> BatchColumns: ...
@overload
def batch(runs: SupportsIndex, seed: SupportsIndex | None = ..., mixes: Mixes | None = ...,
          threads: SupportsIndex | None = ..., *, as_frame: Literal[True],
          progress: bool = ..., save_study: Path | None = ...) -> pandas.DataFrame: ...
@overload
def batch(runs: SupportsIndex, seed: SupportsIndex | None = ..., mixes: Mixes | None = ...,
          threads: SupportsIndex | None = ..., as_frame: bool = ...,
          progress: bool = ..., save_study: Path | None = ...) -> BatchColumns | pandas.DataFrame: ...


@with_vocabulary
def batch(runs: SupportsIndex, seed: SupportsIndex | None = None, mixes: Mixes | None = None,
          threads: SupportsIndex | None = None, as_frame: bool = False,
          progress: bool = False, save_study: Path | None = None) -> BatchColumns | pandas.DataFrame:
    """Play `runs` runs with seeds seed, seed + 1, ... and return their figures.

    As ``vok-sim batch --csv`` writes them: one NumPy array per column, by the same names and
    in the same order: ``seed`` (int64), the figures (int32 counts; float64 catch-up means,
    NaN where a run has none) and the mixes (``W_straight_share`` ... int32). The values are
    the command's, bit for bit, and do not depend on the threads.

    Parameters
    ----------
    runs : int
        1 to {most_runs}.
    seed : int, optional
        The first seed; the last must stay within {last_seed}. None draws one from the
        system's random source (the ``seed`` column tells it).
    mixes : dict, optional
        As for run(): (60, 20, 13), [60, 20, 13] or "60/20/13" per approach.
    threads : int, optional
        1 to {most_threads} (default: {threads}).
    as_frame : bool
        Return a pandas DataFrame indexed by ``seed`` instead, with the other columns.
    progress : bool
        Show a progress bar (tqdm) while the runs are played.
    save_study : str or os.PathLike, optional
        Also write the study played to this file, with the seed it played, for study() (or
        ``vok-sim study``) to play again; written whole once the runs are played.

    Returns
    -------
    dict of str to numpy.ndarray, or pandas.DataFrame

    Raises
    ------
    TypeError
        For an argument of the wrong type.
    ValueError
        For a value vok-sim would refuse, naming the parameter and what it allows.
    KeyboardInterrupt
        On Ctrl-C, within a block of runs.
    """
    _flag(as_frame, "as_frame")
    _path(save_study, "save_study")
    arguments = {"runs": runs, "seed": seed, "mixes": mixes, "threads": threads}
    with _ProgressBar(progress) as bar:
        arrays = _core.batch(arguments, progress=bar.report())
    _save_study(save_study, "batch", arguments, int(arrays["seed"][0]))
    if not as_frame:
        return arrays
    pd = _pandas()

    columns = {name: values for name, values in arrays.items() if name != "seed"}
    return pd.DataFrame(columns, index=pd.Index(arrays["seed"], name="seed"), copy=False)


@overload
def sweep(approach: str, straight: Sequence[SupportsIndex] | str | None = ..., runs: SupportsIndex | None = ...,
          seed: SupportsIndex | None = ..., mixes: Mixes | None = ..., threads: SupportsIndex | None = ...,
          as_frame: Literal[False] = ..., progress: bool = ..., save_study: Path | None = ...) -> dict[str, Any]: ...
@overload
def sweep(approach: str, straight: Sequence[SupportsIndex] | str | None = ..., runs: SupportsIndex | None = ...,
          seed: SupportsIndex | None = ..., mixes: Mixes | None = ..., threads: SupportsIndex | None = ...,
          *, as_frame: Literal[True], progress: bool = ..., save_study: Path | None = ...) -> pandas.DataFrame: ...
@overload
def sweep(approach: str, straight: Sequence[SupportsIndex] | str | None = ..., runs: SupportsIndex | None = ...,
          seed: SupportsIndex | None = ..., mixes: Mixes | None = ..., threads: SupportsIndex | None = ...,
          as_frame: bool = ..., progress: bool = ..., save_study: Path | None = ...) -> dict[str, Any] | pandas.DataFrame: ...


@with_vocabulary
def sweep(approach: str, straight: Sequence[SupportsIndex] | str | None = None, runs: SupportsIndex | None = None,
          seed: SupportsIndex | None = None, mixes: Mixes | None = None, threads: SupportsIndex | None = None,
          as_frame: bool = False, progress: bool = False,
          save_study: Path | None = None) -> dict[str, Any] | pandas.DataFrame:
    """Vary one approach's Straight share and play `runs` runs at each share, as
    ``vok-sim sweep --json`` does.

    At each share Right and Exit follow Straight as the window's mix editor makes them follow;
    every share uses the same seeds, so the shares differ by the share alone.

    Parameters
    ----------
    approach : str
        The approach to vary: {approaches}.
    straight : range, list of int, or str, optional
        Rising, evenly spaced Straight shares from 0 to 100, such as {straight_range} or
        {straight} (default: {straight_words}).
    runs : int, optional
        Runs at each share, at most {most_runs} over all shares (default:
        {sweep_runs}).
    seed : int, optional
        Seed of the first run at each share (default: drawn from the system's random source;
        the result's ``first_seed`` tells it).
    mixes : dict, optional
        The mixes of the approaches not swept, as for run().
    threads : int, optional
        1 to {most_threads} (default: {threads}).
    as_frame : bool
        Return a tidy pandas DataFrame instead: one row per share and figure, with columns
        straight, right, exit, figure, runs, mean, sd, min, max, ci95_low, ci95_high (NaN where
        there is no value); the rest of the dict in its ``attrs``.
    progress : bool
        Show a progress bar (tqdm).
    save_study : str or os.PathLike, optional
        Also write the study played to this file, with the seed it played, for study() (or
        ``vok-sim study``) to play again; written whole once the runs are played.

    Returns
    -------
    dict
        ``{"approach", "runs_per_share", "first_seed", "last_seed", "shares": [{"mix":
        {"straight", "right", "exit"}, "runs", "figures": {NAME: {"mean", "sd", "min", "max",
        "ci95": [low, high]}}}]}``, None where there is no value; or a DataFrame.

    Raises
    ------
    TypeError, ValueError, KeyboardInterrupt
        As for batch(); also ValueError for `mixes` that name the approach swept.
    """
    _flag(as_frame, "as_frame")
    _path(save_study, "save_study")
    arguments = {"approach": approach, "straight": straight, "runs": runs, "seed": seed, "mixes": mixes,
                 "threads": threads}
    with _ProgressBar(progress) as bar:
        result = _core.sweep(arguments, progress=bar.report())
    _save_study(save_study, "sweep", arguments, result["first_seed"])
    if not as_frame:
        return result
    pd = _pandas()

    rows = [(point["mix"]["straight"], point["mix"]["right"], point["mix"]["exit"], name, point["runs"],
             s["mean"], s["sd"], s["min"], s["max"], s["ci95"][0], s["ci95"][1])
            for point in result["shares"] for name, s in point["figures"].items()]
    frame = pd.DataFrame.from_records(rows, columns=["straight", "right", "exit", "figure", "runs", "mean", "sd",
                                                     "min", "max", "ci95_low", "ci95_high"])
    frame.attrs = {key: value for key, value in result.items() if key != "shares"}
    return _numbers(frame, ["mean", "sd", "min", "max", "ci95_low", "ci95_high"])


Levels = Sequence[SupportsIndex] | str


@overload
def design(factors: dict[str, Levels], runs: SupportsIndex | None = ..., seed: SupportsIndex | None = ...,
           lhs: SupportsIndex | None = ..., limit: str | None = ..., mixes: Mixes | None = ...,
           threads: SupportsIndex | None = ..., as_frame: Literal[False] = ...,
           progress: bool = ..., save_study: Path | None = ...) -> dict[str, Any]: ...
@overload
def design(factors: dict[str, Levels], runs: SupportsIndex | None = ..., seed: SupportsIndex | None = ...,
           lhs: SupportsIndex | None = ..., limit: str | None = ..., mixes: Mixes | None = ...,
           threads: SupportsIndex | None = ..., *, as_frame: Literal[True],
           progress: bool = ..., save_study: Path | None = ...) -> pandas.DataFrame: ...
@overload
def design(factors: dict[str, Levels], runs: SupportsIndex | None = ..., seed: SupportsIndex | None = ...,
           lhs: SupportsIndex | None = ..., limit: str | None = ..., mixes: Mixes | None = ...,
           threads: SupportsIndex | None = ..., as_frame: bool = ...,
           progress: bool = ..., save_study: Path | None = ...) -> dict[str, Any] | pandas.DataFrame: ...


@with_vocabulary
def design(factors: dict[str, Levels], runs: SupportsIndex | None = None, seed: SupportsIndex | None = None,
           lhs: SupportsIndex | None = None, limit: str | None = None, mixes: Mixes | None = None,
           threads: SupportsIndex | None = None, as_frame: bool = False,
           progress: bool = False, save_study: Path | None = None) -> dict[str, Any] | pandas.DataFrame:
    """Vary several shares together and play `runs` runs at each point, as
    ``vok-sim design --json`` does.

    A point's mixes are made by the window's editor rules: per approach Straight first (as
    sweep() sets it), then Right, then Exit, the shares after each following it; approaches
    with no factor keep their `mixes`. A combination the editor cannot make (Right above what
    Straight leaves) is not played but listed in ``skipped`` with its reason. Every point plays
    the same seeds, so the points differ by their mixes alone, and a point's ``figures`` are
    those of batch() summed up as ``vok-sim batch --json`` prints them.

    The effects are standardized regression coefficients (SRC): the points' means of each
    figure fitted as a linear function of the factors' levels, each coefficient scaled by its
    levels' standard deviation over the figure's, with 95% intervals from the fit and its
    R squared; ranked, strongest first.

    Parameters
    ----------
    factors : dict
        Share to levels, such as ``{"W.straight": range(0, 101, 10), "S.right": "0:60:10"}``:
        a share is an approach's ``straight``, ``right`` or ``exit``; its levels are rising whole
        percents (a range or a list) or a text "FROM:TO:STEP".
    runs : int, optional
        Runs at each point, at most {most_runs} over all points (default: {design_runs}).
    seed : int, optional
        Seed of the first run at each point (default: drawn from the system's random source;
        the result's ``first_seed`` tells it).
    lhs : int, optional
        Play a Latin hypercube of this many points over the factors' ranges, drawn from the
        seed, instead of the grid of every combination.
    limit : str, optional
        "FIGURE<=VALUE" or "FIGURE>=VALUE", with the grid of one or two factors: the frontier,
        for each level of the first factor the furthest level of the second whose points keep
        the figure's mean within it at 95% confidence, and the levels that cannot tell.
    mixes : dict, optional
        The mixes the factors start from, as for run(); not of an approach whose Straight
        share is a factor.
    threads : int, optional
        1 to {most_threads} (default: {threads}).
    as_frame : bool
        Return a pandas DataFrame instead: a row per point, with a column per factor's level,
        the mixes (``W_straight_share`` ...), ``runs`` and each figure's ``_mean``,
        ``_ci95_low`` and ``_ci95_high`` (NaN where there is none), as the command's CSV; the
        rest of the dict in its ``attrs``.
    progress : bool
        Show a progress bar (tqdm).
    save_study : str or os.PathLike, optional
        Also write the study played to this file, with the seed it played, for study() (or
        ``vok-sim study``) to play again; written whole once the runs are played.

    Returns
    -------
    dict
        ``{"factors": [{"name", "levels"}], "design", "lhs", "runs", "first_seed", "last_seed",
        "points": [{"levels", "mixes", "runs", "figures"}], "skipped": [{"levels", "reason"}],
        "effects", "frontier"}``; or a DataFrame.

    Raises
    ------
    TypeError, ValueError, KeyboardInterrupt
        As for batch().
    """
    _flag(as_frame, "as_frame")
    _path(save_study, "save_study")
    arguments = {"factors": factors, "runs": runs, "seed": seed, "lhs": lhs, "limit": limit, "mixes": mixes,
                 "threads": threads}
    with _ProgressBar(progress) as bar:
        result = _core.design(arguments, progress=bar.report())
    _save_study(save_study, "design", arguments, result["first_seed"])
    return design_frame(result) if as_frame else result


def design_frame(result: dict[str, Any]) -> pandas.DataFrame:
    """design()'s dict as its DataFrame: a row per point, the rest of the dict in ``attrs``."""
    pd = _pandas()
    records = []
    for point in result["points"]:
        record: dict[str, Any] = dict(point["levels"])
        for approach, shares in point["mixes"].items():
            record.update({f"{approach}_{share}_share": value
                           for share, value in zip(("straight", "right", "exit"), shares)})
        record["runs"] = point["runs"]
        for name, s in point["figures"].items():
            record.update({f"{name}_mean": s["mean"], f"{name}_ci95_low": s["ci95"][0],
                           f"{name}_ci95_high": s["ci95"][1]})
        records.append(record)
    frame = pd.DataFrame.from_records(records)
    frame.attrs = {key: value for key, value in result.items() if key != "points"}
    numbers = [column for column in frame.columns if column.endswith(("_mean", "_ci95_low", "_ci95_high"))]
    return _numbers(frame, numbers)


@overload
def compare(a: Mixes | None = ..., b: Mixes | None = ..., runs: SupportsIndex | None = ...,
            seed: SupportsIndex | None = ..., confidence: float | None = ..., threads: SupportsIndex | None = ...,
            as_frame: Literal[False] = ..., progress: bool = ..., save_study: Path | None = ...) -> dict[str, Any]: ...
@overload
def compare(a: Mixes | None = ..., b: Mixes | None = ..., runs: SupportsIndex | None = ...,
            seed: SupportsIndex | None = ..., confidence: float | None = ..., threads: SupportsIndex | None = ...,
            *, as_frame: Literal[True], progress: bool = ..., save_study: Path | None = ...) -> pandas.DataFrame: ...
@overload
def compare(a: Mixes | None = ..., b: Mixes | None = ..., runs: SupportsIndex | None = ...,
            seed: SupportsIndex | None = ..., confidence: float | None = ..., threads: SupportsIndex | None = ...,
            as_frame: bool = ..., progress: bool = ..., save_study: Path | None = ...) -> dict[str, Any] | pandas.DataFrame: ...


@with_vocabulary
def compare(a: Mixes | None = None, b: Mixes | None = None, runs: SupportsIndex | None = None,
            seed: SupportsIndex | None = None, confidence: float | None = None, threads: SupportsIndex | None = None,
            as_frame: bool = False, progress: bool = False,
          save_study: Path | None = None) -> dict[str, Any] | pandas.DataFrame:
    """Play two scenarios on the same seeds and compare them figure by figure, as
    ``vok-sim compare --json`` does.

    Run i of both scenarios has seed seed + i (common random numbers), so they differ by the
    mixes alone. For every figure: the means of A and B, the mean paired difference B - A with
    its confidence interval, the paired t statistic with its two-sided p-value (None when the
    differences have no spread), and the verdict: significant when p is below 1 - confidence,
    or when B differs from A by the same amount in every run. A p below the least double
    (about 5e-324, printed "<1e-300" by the command) is None with ``p_underflow`` True.

    Parameters
    ----------
    a, b : dict, optional
        The two scenarios' mixes, as for run(); approaches not named keep {default_mix}. A list
        of such dicts for `b` is several scenarios B, each tested against A and the others with
        Holm's adjustment over the pairs of each figure, as ``vok-sim compare`` with ``--b``
        given again does; the result is then its ``{"scenarios", ..., "comparisons"}``.
    runs : int, optional
        Runs of each scenario, 2 to {most_runs} (default {compare_runs}).
    seed : int, optional
        Seed of the first run (default: drawn from the system's random source; the result's
        ``first_seed`` tells it).
    confidence : float, optional
        Confidence level of the intervals, above 0 and below 1 (default {compare_confidence}).
    threads : int, optional
        1 to {most_threads} (default: {threads}).
    as_frame : bool
        Return a pandas DataFrame instead: one row per figure, with columns figure, mean_a,
        mean_b, difference, ci_low, ci_high, t, p (NaN where there is no value; 0.0 where it
        underflows, so that ``p < alpha`` holds there), p_underflow and significant (the
        library's verdict, as the command marks it with *); the rest of the dict in its
        ``attrs``.
    progress : bool
        Show a progress bar (tqdm).
    save_study : str or os.PathLike, optional
        Also write the study played to this file, with the seed it played, for study() (or
        ``vok-sim study``) to play again; written whole once the runs are played.

    Returns
    -------
    dict
        ``{"runs", "first_seed", "confidence", "figures": {NAME: {"mean_a", "mean_b",
        "difference", "ci": [low, high], "t", "p", "p_underflow", "significant"}}}``, None
        where there is no value; or a DataFrame.

    Raises
    ------
    TypeError, ValueError, KeyboardInterrupt
        As for batch().
    """
    _flag(as_frame, "as_frame")
    _path(save_study, "save_study")
    arguments = {"a": a, "b": b, "runs": runs, "seed": seed, "confidence": confidence, "threads": threads}
    with _ProgressBar(progress) as bar:
        result = _core.compare(arguments, progress=bar.report())
    _save_study(save_study, "compare", arguments, result["first_seed"])
    if not as_frame:
        return result
    pd = _pandas()

    # A p that underflows is 0.0 here, so that `frame.p < alpha` holds wherever the test says so.
    rows = [(name, c["mean_a"], c["mean_b"], c["difference"], c["ci"][0], c["ci"][1], c["t"],
             0.0 if c["p_underflow"] else c["p"], c["p_underflow"], c["significant"])
            for name, c in result["figures"].items()]
    numbers = ["mean_a", "mean_b", "difference", "ci_low", "ci_high", "t", "p"]
    frame = pd.DataFrame.from_records(rows, columns=["figure", *numbers, "p_underflow", "significant"])
    frame.attrs = {key: value for key, value in result.items() if key != "figures"}
    return _numbers(frame, numbers)


@with_vocabulary
def plan(figures: str | Sequence[str] | None = None, half_width: float | None = None,
         relative: float | None = None, confidence: float | None = None, pilot: SupportsIndex | None = None,
         max_runs: SupportsIndex | None = None, seed: SupportsIndex | None = None, mixes: Mixes | None = None,
         threads: SupportsIndex | None = None, progress: bool = False, save_study: Path | None = None) -> dict[str, Any]:
    """How many runs give the mean of each named figure a confidence interval no wider than a
    target, as ``vok-sim plan --json`` finds it.

    Plays `pilot` runs, estimates each figure's standard deviation s and asks for
    n = ceil((t s / E)^2) runs, E being the half-width aimed at; plays the runs that are
    missing (seeds seed, seed + 1, ...) and asks again, until every interval is narrow enough.

    Parameters
    ----------
    figures : str or list of str, optional
        Names from vok_sim.FIGURES (default: every capacity and access-space figure).
    half_width : float, optional
        The widest half-width allowed, in the figure's unit ...
    relative : float, optional
        ... or in percent of the figure's mean, above 0 and at most 100 (give one of the two).
    confidence : float, optional
        Confidence level, above 0 and below 1 (default {plan_confidence}).
    pilot : int, optional
        Runs before the first estimate, 2 to {most_runs} (default {pilot}).
    max_runs : int, optional
        The most runs to play, 2 to {most_runs} (default {max_runs}).
    seed : int, optional
        Seed of the first run (default: drawn from the system's random source; the result's
        ``first_seed`` tells it). The seeds of max_runs runs must stay within {last_seed}.
    mixes : dict, optional
        As for run().
    threads : int, optional
        1 to {most_threads} (default: {threads}).
    progress : bool
        Show a progress bar (tqdm) that counts the runs played.
    save_study : str or os.PathLike, optional
        Also write the study played to this file, with the seed it played, for study() (or
        ``vok-sim study``) to play again; written whole once the runs are played.

    Returns
    -------
    dict
        ``{"runs", "first_seed", "confidence", "figures": {NAME: {"mean", "sd", "half_width",
        "ci": [low, high], "target"}}}``; ``vok_sim.batch(result["runs"],
        result["first_seed"], mixes)`` plays the same runs again.

    Raises
    ------
    PlanNotMet
        Wherever ``vok-sim plan`` exits with status 1: max_runs were played before every
        interval was narrow enough (its ``result`` holds what they give), or a named figure
        has too few values to estimate its spread.
    TypeError, ValueError, KeyboardInterrupt
        As for batch().
    """
    arguments = {"figures": figures, "half_width": half_width, "relative": relative, "confidence": confidence,
                 "pilot": pilot, "max_runs": max_runs, "seed": seed, "mixes": mixes, "threads": threads}
    _path(save_study, "save_study")
    with _ProgressBar(progress) as bar:
        try:
            result, not_met = _core.plan(arguments, progress=bar.report())
        except _core.FigureWithoutValues as error:
            raise PlanNotMet(str(error), None) from None
    # Kept where the runs allowed were not enough too: played again, the plan says so again.
    _save_study(save_study, "plan", arguments, result["first_seed"])
    if not_met is not None:
        raise PlanNotMet(not_met, result)
    return result


def summarize(paths: Path | Iterable[Path]) -> dict[str, Any]:
    """The summary of a batch from its CSV, or from the CSVs of its shards, as
    ``vok-sim summarize --json`` prints it.

    Parameters
    ----------
    paths : str, os.PathLike, or a list of them
        Files that ``vok-sim batch --csv`` wrote, in any order; the shards of one batch
        (``--shard K/N``) give the batch's own summary, bit for bit.

    Returns
    -------
    dict
        ``{"runs", "first_seed", "last_seed", "mixes", "figures": {NAME: {"mean", "sd", "min",
        "max", "ci95": [low, high]}}}``, None where there is no value.

    Raises
    ------
    TypeError
        For paths that are no file paths.
    ValueError
        For no files, or files the command refuses: one that cannot be read, another table,
        other mixes, seeds that overlap or are missing between files. The message names the
        file.
    """
    return _core.summarize({"paths": paths})


@with_vocabulary
def study(path_or_dict: Path | dict[str, Any], threads: SupportsIndex | None = None, progress: bool = False,
          save_study: Path | None = None) -> Any:
    """Play the study a study file holds, and return what its own function returns.

    A study file is one JSON object: ``{"vok_study": 1, "study": NAME, ...}``, NAME the name of
    one of the study functions (batch, sweep, design, compare, plan), and its parameters by the names
    those functions take, such as ``"b": {"W": "60/20/13"}``. ``vok-sim --save-study`` and each
    study function's ``save_study=`` write one, with the seed the study played; every front end
    plays it to the same numbers. It holds no output: a file from anyone can only play runs.

    Parameters
    ----------
    path_or_dict : str, os.PathLike or dict
        The file's path, or a dict of the same keys.
    threads : int, optional
        1 to {most_threads}, in place of the file's (default: the file's, else {threads}).
    progress : bool
        Show a progress bar (tqdm).
    save_study : str or os.PathLike, optional
        Also write the study played to this file, as the study functions do.

    Returns
    -------
    What the study's function returns: batch()'s arrays, or the dict of sweep(), compare() or
    plan().

    Raises
    ------
    OSError
        For a file that cannot be read.
    TypeError, ValueError
        For a file that is no JSON object, or holds another format than {study_format}, no
        study's name, or a key or value the study's function would refuse: the message names the
        key.
    PlanNotMet, KeyboardInterrupt
        As the study's function raises them.
    """
    _path(save_study, "save_study")
    if isinstance(path_or_dict, dict):
        name, parameters = _core.read_study(path_or_dict)
    elif isinstance(path_or_dict, (str, bytes, PathLike)):
        with open(path_or_dict, "rb") as file:  # no more than the library reads: it refuses a larger file
            text = file.read(_core.vocabulary()["study_file"]["largest"] + 1).decode("utf-8", errors="replace")
        name, parameters = _core.read_study(text)
    else:
        raise TypeError(f"path_or_dict: must be a study file's path or a dict, got {type(path_or_dict).__name__}")
    if threads is not None:
        parameters["threads"] = threads
    plays: dict[str, Callable[..., Any]] = {"batch": batch, "sweep": sweep, "design": design, "compare": compare,
                                            "plan": plan}
    play = plays.get(name)
    if play is None:  # a study of the library that this module offers no function for
        raise ValueError(f"study: {name} is no study this module plays")
    return play(**parameters, progress=progress, save_study=save_study)

