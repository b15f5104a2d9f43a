"""vok_sim.compare against vok-sim compare: the study from Python costs no more than the command.

    PYTHONPATH=build/release/python /usr/bin/python3 bench/python_study_bench.py

Prints the median of 15 alternating timings of `vok_sim.compare(runs=100000, seed=1,
threads=2)` in this process and of the whole `vok-sim compare --runs 100000 --seed 1
--threads 2 --json` process (its start included), and their ratio; the target is at most 1.1.
Then the same for a sweep of 21 shares of 5000 runs each. Beside the wall-clock times, the CPU
time each used, which other work on a shared machine disturbs less.
"""

import pathlib
import resource
import statistics
import subprocess
import time

import vok_sim

PROGRAM = pathlib.Path(__file__).resolve().parents[1] / "build" / "release" / "cli" / "vok-sim"
ROUNDS = 15


def timed(action, cpu_clock):
    """(wall-clock seconds, CPU seconds) of the action."""
    wall, cpu = time.perf_counter(), cpu_clock()
    action()
    return time.perf_counter() - wall, cpu_clock() - cpu


def children_cpu():
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    return used.ru_utime + used.ru_stime


def race(title, command, call):
    process, module = [], []
    for _ in range(ROUNDS):
        process.append(timed(lambda: subprocess.run([PROGRAM, *command], stdout=subprocess.DEVNULL, check=True),
                             children_cpu))
        module.append(timed(call, time.process_time))
    (p_wall, p_cpu), (m_wall, m_cpu) = [[statistics.median(t) for t in zip(*runs)] for runs in (process, module)]
    print(f"{title}: vok-sim {p_wall:.3f} s, vok_sim {m_wall:.3f} s, ratio {m_wall / p_wall:.2f}; "
          f"CPU {p_cpu:.3f} s and {m_cpu:.3f} s, ratio {m_cpu / p_cpu:.2f}")


def main():
    vok_sim.compare(runs=10, seed=1)  # the module's first call loads nothing the timings should see
    race("compare, 100000 runs", ["compare", "--runs", "100000", "--seed", "1", "--threads", "2", "--json"],
         lambda: vok_sim.compare(runs=100_000, seed=1, threads=2))
    race("sweep, 21 shares x 5000 runs",
         ["sweep", "--approach", "W", "--straight", "0:100:5", "--runs", "5000", "--seed", "1", "--threads", "2",
          "--json"],
         lambda: vok_sim.sweep("W", range(0, 101, 5), runs=5000, seed=1, threads=2))


if __name__ == "__main__":
    main()
