"""vok_sim: the crossing simulator VOK_SIM_2001 without its window, from Python.

A crossing of two double guideways, fed by four approaches (W, S, E, N) whose streams of
1000 slots hold straight, right-turning and exiting vehicles and spaces. A run draws the
streams from the mixes and a seed, assigns every straight vehicle a gap in the stream that
merges into its lane, and plays 2000 frames. Every function here plays runs exactly as the
program and ``vok-sim`` play them: the same seed gives the same figures, bit for bit.

Mixes are a dict such as ``{"W": (60, 20, 13)}``: per approach its Straight, Right and Exit
shares in percent (spaces take the rest); approaches not named keep (40, 30, 20).

Functions
---------
run(seed, mixes=None, stop_at_frame=None)
    One run: its figures, catch-ups and exact positions (a Run).
batch(runs, seed, mixes=None, threads=None)
    Many runs: a dict of NumPy arrays, one per column of ``vok-sim batch --csv``.
frame(seed, frame, mixes=None)
    The picture of one frame, an (800, 800, 3) uint8 array.
results_picture(seed, mixes=None, stop_at_frame=None)
    The results picture.

The figures (FIGURES) are per approach its straight, right, exit and space counts and its
capacity in vehicles per hour; the access spaces of the four outgoing lanes; and per
approach how its straight vehicles merge: how many found no gap, how many fall back, and
the mean catch-up of those with a gap.

Each call owns its run: calls may run at once on many threads, and the GIL is released while
the engine works. Bad arguments raise ValueError with vok-sim's message.

For batches across machines, see vok_sim.distributed (Dask).
"""

import numpy  # noqa: F401  (the arrays' library, loaded with the module rather than by the first call)

from ._core import DEFAULT_MIX, FIGURES, Run, batch, check_batch, frame, results_picture, run

APPROACHES = ("W", "S", "E", "N")

__all__ = ["run", "batch", "frame", "results_picture", "Run", "FIGURES", "DEFAULT_MIX", "APPROACHES"]
