"""One run and its pictures, played in vok_sim._core. Python functions, so that pickle can
name them: ``client.map(vok_sim.run, seeds)`` sends them to Dask's process workers."""

from __future__ import annotations

from typing import Any, Mapping, Sequence, SupportsIndex

import numpy as np
import numpy.typing as npt

from . import _core
from ._vocabulary import with_vocabulary
from ._core import Run

# A mix: (60, 20, 13), [60, 20, 13], an array of the three, or "60/20/13".
Mix = Sequence[SupportsIndex] | npt.NDArray[np.integer[Any]] | str
Mixes = Mapping[str, Mix]


@with_vocabulary
def run(seed: SupportsIndex | None = None, mixes: Mixes | None = None,
        stop_at_frame: SupportsIndex | None = None) -> Run:
    """Play one run headless, as ``vok-sim run`` plays it, and return it as a Run.

    Parameters
    ----------
    seed : int, optional
        Seed of the random source, 0 to {last_seed} (a NumPy integer will do). None takes it
        from the clock, as START does; the Run's ``seed`` tells it.
    mixes : dict, optional
        Approach -> its Straight, Right and Exit shares in percent, as (60, 20, 13), [60, 20, 13]
        or "60/20/13"; approaches not named keep {default_mix}.
    stop_at_frame : int, optional
        Press STOP in this frame, 1 to {frames}.

    Returns
    -------
    Run
        Its figures, catch-ups and exact positions; see help(vok_sim.Run).

    Raises
    ------
    TypeError
        For an argument of the wrong type, such as a str seed or a list for mixes.
    ValueError
        For a value vok-sim would refuse, naming the parameter and what it allows.
    """
    return _core.run({"seed": seed, "mixes": mixes, "stop_at_frame": stop_at_frame})


@with_vocabulary
def frame(seed: SupportsIndex | None, frame: SupportsIndex, mixes: Mixes | None = None) -> npt.NDArray[np.uint8]:
    """The picture of one frame of a drawn run, as ``vok-sim run --frame K --png`` writes it.

    The first picture loads the picture libraries (Qt); ``import vok_sim`` alone loads none.

    Parameters
    ----------
    seed : int or None
        Seed of the random source; None takes it from the clock, as START does.
    frame : int
        1 to {frames}.
    mixes : dict, optional
        As for run().

    Returns
    -------
    numpy.ndarray
        uint8, of shape {picture_shape}: rows, columns, and red, green, blue.

    Raises
    ------
    TypeError, ValueError
        As for run().
    ImportError
        Where the picture libraries cannot be loaded; runs and studies work on.
    KeyboardInterrupt
        On Ctrl-C, within a frame.
    """
    return _core.picture({"seed": seed, "frame": frame, "mixes": mixes})


@with_vocabulary
def frames(seed: SupportsIndex | None, frames: Sequence[SupportsIndex],
           mixes: Mixes | None = None) -> list[npt.NDArray[np.uint8]]:
    """The pictures of several frames of one drawn run, in the order asked.

    The run is played once, however many frames are asked for: far quicker than a call of
    frame() for each, and each picture is filled as the run shows it.

    Parameters
    ----------
    seed : int or None
        Seed of the random source; None takes it from the clock, as START does.
    frames : list of int
        Frames 1 to {frames}, in any order; one may be asked for twice. An ordered collection: a
        list, tuple, range or array.
    mixes : dict, optional
        As for run().

    Returns
    -------
    list of numpy.ndarray
        One uint8 array of shape {picture_shape} per frame asked for, as frame() gives it.

    Raises
    ------
    TypeError, ValueError, ImportError, KeyboardInterrupt
        As for frame(); a frame out of range names ``frames``.
    """
    return _core.frames({"seed": seed, "frames": frames, "mixes": mixes})


@with_vocabulary
def results_picture(seed: SupportsIndex | None = None, mixes: Mixes | None = None,
                    stop_at_frame: SupportsIndex | None = None) -> npt.NDArray[np.uint8]:
    """The results picture of a drawn run, as ``vok-sim run --png`` writes it: a uint8 array of
    shape {picture_shape}. The arguments are those of run(), and the errors those of frame()."""
    return _core.picture({"seed": seed, "mixes": mixes, "stop_at_frame": stop_at_frame})


def run_from_state(state: tuple[Any, ...]) -> Run:
    """A Run again from the state its pickle holds."""
    return _core._run_from_state(state)
