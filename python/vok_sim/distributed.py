"""Batches and designs of vok_sim runs spread over a Dask distributed cluster.

A batch is cut into chunks of consecutive seeds; each chunk is one task, played on a worker
by vok_sim.batch, and the chunks' arrays are joined in seed order. A design is cut into chunks
of its points, each point played whole on one worker, and their totals joined in the points'
order. Either result is the same, bit for bit, as vok_sim.batch or vok_sim.design on one
machine. The workers need vok_sim importable: install it on
every machine (the project's set-up command does), or share the build folder and PYTHONPATH.

Example
-------
>>> from dask.distributed import Client
>>> import vok_sim.distributed
>>> client = Client("tcp://scheduler.example:8786")     # a running scheduler's address
>>> figures = vok_sim.distributed.batch(client, 1_000_000, seed=1)
>>> figures["W_capacity"].mean()
>>> grid = vok_sim.distributed.design(client, {"W.straight": "0:100:5", "S.right": "0:60:5"}, runs=1000, seed=1)
"""

from __future__ import annotations

import operator
from typing import TYPE_CHECKING, Any, SupportsIndex, cast

import numpy as np

from . import _core
from ._figure_types import BatchColumns
from ._runs import Mixes
from ._study import Levels, _flag, design_frame

if TYPE_CHECKING:
    import pandas  # type: ignore[import]  # (no stubs in Debian)

__all__ = ["batch", "design"]


def _play_chunk(first_seed: int, runs: int, mixes: Mixes | None) -> BatchColumns:
    # One task: a chunk played on one thread, since the worker's threads already share the cores.
    import vok_sim as worker_vok_sim

    return worker_vok_sim.batch(runs, first_seed, mixes=mixes, threads=1)


def _play_design_part(arguments: dict[str, Any], first: int, count: int) -> bytes:
    # One task: some of the design's points, each played whole on one thread.
    import vok_sim as worker_vok_sim

    return worker_vok_sim._core.design_part(arguments, first, count)


def _tasks(client: Any, total: int, chunk_size: SupportsIndex | None, least: int) -> list[tuple[int, int]]:
    """(first, count) of each task: `chunk_size` at a time, by default about four tasks per
    worker thread and at least `least`."""
    if chunk_size is None:
        threads = sum(w.get("nthreads", 1) for w in client.scheduler_info()["workers"].values()) or 1
        chunk_size = max(least, -(-total // (4 * threads)))
    if isinstance(chunk_size, bool) or not hasattr(chunk_size, "__index__"):
        raise TypeError(f"chunk_size: must be a whole number, got {type(chunk_size).__name__}")
    size = operator.index(chunk_size)
    if size < 1:
        raise ValueError(f"chunk_size: must be 1 or more, got {size}")
    return [(start, min(size, total - start)) for start in range(0, total, size)]


def batch(client: Any, runs: SupportsIndex, seed: SupportsIndex | None, mixes: Mixes | None = None,
          chunk_size: SupportsIndex | None = None) -> BatchColumns:
    """Play `runs` runs with seeds seed, seed + 1, ... on the workers of a Dask `client`.

    Parameters
    ----------
    client : dask.distributed.Client
        Connected to the cluster, such as Client(LocalCluster()) or Client("tcp://host:8786").
    runs, seed, mixes
        As for vok_sim.batch; seed=None draws the first seed from the system's random source
        (the ``seed`` array tells it).
    chunk_size : int, optional
        Runs per task (default: enough for about four tasks per worker thread, at least 1000).

    Returns
    -------
    dict
        The arrays of vok_sim.batch, in seed order, bit for bit the same.

    Raises
    ------
    TypeError, ValueError
        For arguments vok_sim.batch would refuse, and a chunk_size that is no whole number
        above 0, before anything is sent to the cluster.
    """
    # Checked, and the seed drawn once here when not given, so that the chunks continue one
    # another's seeds.
    total, first = _core.checked_batch({"runs": runs, "seed": seed, "mixes": mixes})
    tasks = _tasks(client, total, chunk_size, 1000)
    futures = client.map(_play_chunk, [first + start for start, _ in tasks], [count for _, count in tasks],
                         [mixes] * len(tasks), pure=False)
    chunks: list[dict[str, Any]] = client.gather(futures)
    return cast(BatchColumns, {name: np.concatenate([chunk[name] for chunk in chunks]) for name in chunks[0]})


def design(client: Any, factors: dict[str, Levels], runs: SupportsIndex | None = None,
           seed: SupportsIndex | None = None, lhs: SupportsIndex | None = None, limit: str | None = None,
           mixes: Mixes | None = None, as_frame: bool = False,
           chunk_size: SupportsIndex | None = None) -> dict[str, Any] | pandas.DataFrame:
    """Play vok_sim.design's points on the workers of a Dask `client`, with the same result.

    Parameters
    ----------
    client : dask.distributed.Client
        Connected to the cluster.
    factors, runs, seed, lhs, limit, mixes, as_frame
        As for vok_sim.design; seed=None draws the first seed once, here (the result's
        ``first_seed`` tells it), so that every point plays the same seeds.
    chunk_size : int, optional
        Points per task (default: enough for about four tasks per worker thread).

    Returns
    -------
    dict or pandas.DataFrame
        What vok_sim.design returns for the same arguments and seed: the same dict, number for
        number, with the effects and the frontier worked out here from every point.

    Raises
    ------
    TypeError, ValueError
        For arguments vok_sim.design would refuse, and a chunk_size that is no whole number
        above 0, before anything is sent to the cluster.
    """
    _flag(as_frame, "as_frame")
    # What travels to the workers: levels as lists (an iterator is read once, and may not
    # pickle), the runs and the seed as checked here.
    if isinstance(factors, dict):
        factors = {name: list(levels) if not isinstance(levels, str) and hasattr(levels, "__iter__") else levels
                   for name, levels in factors.items()}
    arguments: dict[str, Any] = {"factors": factors, "runs": runs, "seed": seed, "lhs": lhs, "limit": limit,
                                 "mixes": mixes, "threads": 1}
    points, arguments["runs"], arguments["seed"] = _core.checked_design(arguments)
    tasks = _tasks(client, points, chunk_size, 1)
    futures = client.map(_play_design_part, [arguments] * len(tasks), [start for start, _ in tasks],
                         [count for _, count in tasks], pure=False)
    parts: list[bytes] = client.gather(futures)
    result = _core.design_joined(arguments, parts)
    return design_frame(result) if as_frame else result
