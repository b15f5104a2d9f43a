"""How long vok-sim takes as a whole process, against a C++ program that only prints "hello".

    /usr/bin/python3 bench/startup_bench.py [BUILD_DIR]     (default build/release)

Runs the three programs one after another, 30 rounds, and prints the median wall time of
each: the floor, `vok-sim --help` and `vok-sim run --seed 0 --json`. The targets: the run in
at most 10 ms, --help in at most three times the floor. Exits 1 when a target is missed.
Also lists the shared libraries vok-sim loads at start (ldd), which must include none of Qt,
FFmpeg or giflib: those come with the media module, only when a picture is asked for.
"""

import pathlib
import statistics
import subprocess
import sys
import time

ROUNDS = 30
ROOT = pathlib.Path(__file__).resolve().parents[1]


def wall_time(command):
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def main():
    build = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build" / "release"
    program = str(build / "cli" / "vok-sim")
    commands = {
        "floor (hello)": [str(build / "bench" / "startup_floor")],
        "vok-sim --help": [program, "--help"],
        "vok-sim run --seed 0 --json": [program, "run", "--seed", "0", "--json"],
    }
    times = {name: [] for name in commands}
    for command in commands.values():  # warm the page cache once
        wall_time(command)
    for _ in range(ROUNDS):  # interleaved, so that a busy moment falls on all alike
        for name, command in commands.items():
            times[name].append(wall_time(command))
    medians = {name: statistics.median(values) * 1000 for name, values in times.items()}
    for name, ms in medians.items():
        print(f"{name:<30}{ms:8.2f} ms  (median of {ROUNDS})")

    floor = medians["floor (hello)"]
    targets = [
        ("run --json at most 10 ms", medians["vok-sim run --seed 0 --json"] <= 10),
        ("--help at most 3x the floor", medians["vok-sim --help"] <= 3 * floor),
    ]
    libraries = subprocess.run(["ldd", program], capture_output=True, text=True, check=True).stdout
    heavy = [line.split()[0] for line in libraries.splitlines()
             if any(name in line for name in ("Qt", "libav", "libsw", "libgif"))]
    targets.append(("no Qt, FFmpeg or giflib at start", not heavy))
    print(f"\nvok-sim loads {len(libraries.splitlines())} shared libraries at start")
    for name, met in targets:
        print(f"{'met   ' if met else 'MISSED'} {name}")
    return 0 if all(met for _, met in targets) else 1


if __name__ == "__main__":
    sys.exit(main())
