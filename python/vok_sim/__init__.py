"""vok_sim: the crossing simulator VOK_SIM_2001 without its window, from Python.

A crossing of two double guideways, fed by four approaches ({approach_letters}) whose streams of
1000 slots hold straight, right-turning and exiting vehicles and spaces. A run draws the
streams from the mixes and a seed, assigns every straight vehicle a gap in the stream that
merges into its lane, and plays {frames} frames. Every function here plays runs exactly as the
program and ``vok-sim`` play them: the same seed gives the same figures, bit for bit.

Mixes are a dict such as ``{"W": (60, 20, 13)}``: per approach its Straight, Right and Exit
shares in percent, as a tuple, a list or a text such as "60/20/13" (spaces take the rest);
approaches not named keep {default_mix}. A parameter given as None takes its default, the
same as ``vok-sim`` takes when the option is left out.

Functions
---------
run(seed=None, mixes=None, stop_at_frame=None)
    One run: its figures, catch-ups and exact positions (a Run).
batch(runs, seed=None, mixes=None, threads=None, as_frame=False, progress=False)
    Many runs: a dict of NumPy arrays, one per column of ``vok-sim batch --csv``, or a
    DataFrame.
sweep(approach, straight=None, runs=None, seed=None, mixes=None, threads=None, as_frame=False)
    One approach's Straight share varied: ``vok-sim sweep --json``.
design(factors, runs=None, seed=None, lhs=None, limit=None, mixes=None, threads=None, as_frame=False)
    Several shares varied together, on a grid or a Latin hypercube, with their effects and a
    limit's frontier: ``vok-sim design --json``.
compare(a=None, b=None, runs=None, seed=None, confidence=None, threads=None, as_frame=False)
    Two scenarios on the same seeds, paired: ``vok-sim compare --json``.
plan(figures=None, half_width=None, relative=None, confidence=None, pilot=None, max_runs=None, ...)
    How many runs give each figure a target precision: ``vok-sim plan --json``.
study(path_or_dict, threads=None, progress=False, save_study=None)
    The study a study file holds, as its own function plays it; every study function takes
    save_study= to write one.
summarize(paths)
    The summary of a batch from its CSV files (or its shards'): ``vok-sim summarize --json``.
frame(seed, frame, mixes=None)
    The picture of one frame, an {picture_shape} uint8 array.
frames(seed, frames, mixes=None)
    The pictures of several frames, from one played run.
results_picture(seed, mixes=None, stop_at_frame=None)
    The results picture.

The figures (FIGURES, each explained in FIGURE_INFO) are per approach its straight, right,
exit and space counts and its capacity in vehicles per hour; the access spaces of the four
outgoing lanes; and per approach how its straight vehicles merge: how many found no gap, how
many fall back, and the mean catch-up of those with a gap.

The study functions return the very numbers their command prints, as the dict of its --json;
with seed=None they draw the first seed from the system's random source and name it in the
result (``first_seed``), so the study can be repeated. They take progress=True for a progress
bar, and Ctrl-C stops them within a block of runs with KeyboardInterrupt.

Each call owns its runs: calls may run at once on many threads, and the GIL is released while
the engine works. A Run pickles, so runs travel to and from Dask workers. An argument of the
wrong type raises TypeError; a value vok-sim would refuse raises ValueError naming the
parameter and what it allows. The pictures load Qt when the first is asked for: importing
vok_sim loads no picture library.

RunFigures and BatchColumns are the types of Run.figures and of batch()'s arrays, by figure:
counts and capacities are int (int32 arrays), catch-up means float or None (float64 arrays
with NaN). __version__ is the version of the program the module belongs to.

For batches across machines, see vok_sim.distributed (Dask).
"""

import numpy  # noqa: F401  (the arrays' library, loaded with the module rather than by the first call)

from ._core import DEFAULT_MIX, FIGURES, Run, __version__
from ._figure_types import BatchColumns, RunFigures
from ._figures import FIGURE_INFO, FigureInfo
from ._runs import frame, frames, results_picture, run
from ._study import PlanNotMet, batch, check_batch, compare, design, plan, study, summarize, sweep
from ._vocabulary import APPROACHES, filled

__doc__ = filled(__doc__)

__all__ = [
    "run", "batch", "sweep", "design", "compare", "plan", "study", "summarize", "frame", "frames", "results_picture",
    "check_batch",
    "Run", "PlanNotMet", "FigureInfo", "RunFigures", "BatchColumns", "FIGURES", "FIGURE_INFO", "DEFAULT_MIX",
    "APPROACHES", "__version__",
]
