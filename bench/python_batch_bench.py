"""vok_sim.batch against vok-sim batch, and a batch on a local Dask cluster against one process.

    PYTHONPATH=build/release/python /usr/bin/python3 bench/python_batch_bench.py

Prints the median of 15 alternating timings of `vok_sim.batch(100000, seed=1, threads=2)` and
of the whole `vok-sim batch --runs 100000 --seed 1 --threads 2` process, and the time of a
1,000,000-run batch in this process and on a LocalCluster of two single-threaded workers.
"""

import pathlib
import statistics
import subprocess
import time

import vok_sim
import vok_sim.distributed

PROGRAM = pathlib.Path(__file__).resolve().parents[1] / "build" / "release" / "cli" / "vok-sim"


def timed(action):
    start = time.perf_counter()
    action()
    return time.perf_counter() - start



def main():
    command, module = [], []
    for _ in range(15):
        command.append(timed(lambda: subprocess.run(
            [PROGRAM, "batch", "--runs", "100000", "--seed", "1", "--threads", "2"], stdout=subprocess.DEVNULL)))
        module.append(timed(lambda: vok_sim.batch(100_000, seed=1, threads=2)))
    print(f"100000 runs: vok-sim {statistics.median(command):.3f} s, vok_sim.batch {statistics.median(module):.3f} s, "
          f"ratio {statistics.median(module) / statistics.median(command):.2f}")

    from dask.distributed import Client, LocalCluster  # only now: its start-up is not timed above

    local = timed(lambda: vok_sim.batch(1_000_000, seed=1, threads=2))
    with LocalCluster(n_workers=2, threads_per_worker=1, dashboard_address=None) as cluster, Client(cluster) as client:
        vok_sim.distributed.batch(client, 10_000, seed=1)  # the workers import vok_sim once
        spread = min(timed(lambda: vok_sim.distributed.batch(client, 1_000_000, seed=1)) for _ in range(2))
    print(f"1000000 runs: one process {local:.2f} s, two-worker LocalCluster {spread:.2f} s")


if __name__ == "__main__":  # the cluster's worker processes import this file again
    main()
