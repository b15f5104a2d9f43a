"""Batches of vok_sim runs spread over a Dask distributed cluster.

The batch is cut into chunks of consecutive seeds; each chunk is one task, played on a worker
by vok_sim.batch, and the chunks' arrays are joined in seed order. The result is the same, bit
for bit, as vok_sim.batch on one machine. The workers need vok_sim importable: install it on
every machine (the project's set-up command does), or share the build folder and PYTHONPATH.

Example
-------
>>> from dask.distributed import Client
>>> import vok_sim.distributed
>>> client = Client("tcp://scheduler.example:8786")     # a running scheduler's address
>>> figures = vok_sim.distributed.batch(client, 1_000_000, seed=1)
>>> figures["W_capacity"].mean()
"""

from __future__ import annotations

import operator
from typing import Any, SupportsIndex, cast

import numpy as np

from . import _core
from ._figure_types import BatchColumns
from ._runs import Mixes

__all__ = ["batch"]


def _play_chunk(first_seed: int, runs: int, mixes: Mixes | None) -> BatchColumns:
    # One task: a chunk played on one thread, since the worker's threads already share the cores.
    import vok_sim as worker_vok_sim

    return worker_vok_sim.batch(runs, first_seed, mixes=mixes, threads=1)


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
    if chunk_size is None:
        threads = sum(w.get("nthreads", 1) for w in client.scheduler_info()["workers"].values()) or 1
        chunk_size = max(1000, -(-total // (4 * threads)))
    if isinstance(chunk_size, bool) or not hasattr(chunk_size, "__index__"):
        raise TypeError(f"chunk_size: must be a whole number, got {type(chunk_size).__name__}")
    size = operator.index(chunk_size)
    if size < 1:
        raise ValueError(f"chunk_size: must be 1 or more, got {size}")
    starts = list(range(0, total, size))
    counts = [min(size, total - start) for start in starts]
    futures = client.map(_play_chunk, [first + start for start in starts], counts, [mixes] * len(starts), pure=False)
    chunks: list[dict[str, Any]] = client.gather(futures)
    return cast(BatchColumns, {name: np.concatenate([chunk[name] for chunk in chunks]) for name in chunks[0]})
