"""Long calls behave like Python: Ctrl-C stops them at once, and they can show progress."""

import contextlib
import os
import pathlib
import signal
import subprocess
import sys
import time

import numpy as np
import pytest

import vok_sim
from conftest import same_numbers

# Each plays a million runs or so, several seconds of work, unless interrupted; its progress
# bar, on the standard error, says when the runs are under way.
LONG_CALLS = {
    "batch": "vok_sim.batch(1_000_000, seed=1, progress=True)",
    "batch on 256 threads": "vok_sim.batch(1_000_000, seed=1, threads=256, progress=True)",
    "sweep": "vok_sim.sweep('W', range(0, 101), runs=9900, seed=1, progress=True)",
    "compare": "vok_sim.compare(b={\"W\": (60, 20, 13)}, runs=1_000_000, seed=1, progress=True)",
    "design": "vok_sim.design({'W.straight': range(0, 101), 'S.right': range(0, 61, 6)}, runs=900, seed=1, progress=True)",
    "plan": "vok_sim.plan(half_width=1e-9, seed=1, progress=True)",
}

CHILD = """
import signal, sys, time
import vok_sim
# Ctrl-C as an interactive Python takes it, also where the tests run as a background job,
# whose children start with SIGINT ignored (and Python then leaves it so).
signal.signal(signal.SIGINT, signal.default_int_handler)
print("ready", flush=True)
try:
    {call}
    print("finished", flush=True)
except KeyboardInterrupt:
    caught = time.monotonic()
    assert len(vok_sim.batch(5000, seed=1)["seed"]) == 5000  # the engine works on afterwards
    print(caught, flush=True)
"""


def interrupted(call, under_way):
    """Seconds from SIGINT to KeyboardInterrupt in a child making `call`, sent once
    `under_way(child)` returns (it waits for a sign that the work has begun)."""
    child = subprocess.Popen([sys.executable, "-c", CHILD.format(call=call)], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True)
    try:
        assert child.stdout.readline() == "ready\n"
        under_way(child)
        sent = time.monotonic()  # the same clock in both processes
        child.send_signal(signal.SIGINT)
        caught = child.stdout.readline()
        assert child.wait(timeout=30) == 0
    finally:
        child.kill()
    assert caught != "finished\n", "the call ended before the signal"
    return float(caught) - sent


def progress_shown(child):
    assert child.stderr.read(1), "the progress bar shows once the first runs are played"


def waited_for(sign):
    """Waits, polling, until `sign()` holds: what a child's /proc says about its work."""
    deadline = time.monotonic() + 60
    while not sign():
        assert time.monotonic() < deadline, "the work never began"
        time.sleep(0.005)


@pytest.mark.parametrize("name", LONG_CALLS)
def test_ctrl_c_raises_keyboard_interrupt_at_once(name):
    assert interrupted(LONG_CALLS[name], progress_shown) < 1.0


def test_ctrl_c_stops_frames_between_two_pictures():
    # The picture module is loaded for the first picture; 2,000 of them take a minute or more.
    def drawing(child):
        waited_for(lambda: "vok-sim-media" in pathlib.Path(f"/proc/{child.pid}/maps").read_text())
    assert interrupted("vok_sim.frames(1, range(1, 2001))", drawing) < 1.0


def test_ctrl_c_stops_summarize_within_its_rows(vok_sim_program, tmp_path):
    rows = tmp_path / "runs.csv"
    subprocess.run([vok_sim_program, "batch", "--runs", "1000000", "--seed", "1", "--csv", rows], check=True,
                   stdout=subprocess.DEVNULL)

    def reading(child):
        def opened():
            with contextlib.suppress(OSError):
                return any(os.readlink(fd) == str(rows) for fd in pathlib.Path(f"/proc/{child.pid}/fd").iterdir())
            return False
        waited_for(opened)
    assert interrupted(f"vok_sim.summarize({str(rows)!r})", reading) < 1.0


@pytest.mark.parametrize(
    "call",
    [
        lambda progress: vok_sim.batch(20_000, seed=3, progress=progress),
        lambda progress: vok_sim.sweep("S", [30, 60], runs=9000, seed=3, progress=progress),
        lambda progress: vok_sim.compare(b={"W": (60, 20, 13)}, runs=10_000, seed=3, progress=progress),
        lambda progress: vok_sim.plan(relative=0.2, seed=3, progress=progress),
    ],
    ids=["batch", "sweep", "compare", "plan"],
)
def test_a_progress_bar_shows_the_runs_and_changes_nothing(capsys, call):
    quiet = call(False)
    assert capsys.readouterr().err == ""
    shown = call(True)
    bar = capsys.readouterr().err
    assert "runs" in bar and bar.rstrip().endswith("/s]")
    if isinstance(quiet, dict) and "seed" in quiet:
        assert all(np.array_equal(quiet[k], shown[k], equal_nan=True) for k in quiet)
        assert "20000/20000" in bar
    else:
        assert same_numbers(quiet, shown)


class _BarStandIn:
    """Stands in for tqdm's bar: keeps the total it is made with and where updates take it."""

    made = []

    def __init__(self, total=None, **_):
        self.total, self.n, self.closed = total, 0, False
        _BarStandIn.made.append(self)

    def update(self, by):
        self.n += by

    def close(self):
        self.closed = True


# (call, the total its bar must be given): every run the call plays, over all shares of a sweep;
# none for a plan, which cannot know its runs beforehand.
PROGRESS_TOTALS = {
    "batch": (lambda: vok_sim.batch(1500, seed=3, progress=True), 1500),
    "sweep of three shares": (lambda: vok_sim.sweep("S", [30, 60, 90], runs=700, seed=3, progress=True), 2100),
    "sweep of one share": (lambda: vok_sim.sweep("W", [50], runs=900, seed=3, progress=True), 900),
    "compare": (lambda: vok_sim.compare(b={"W": (60, 20, 13)}, runs=1200, seed=3, progress=True), 1200),
    "design of three points and one skipped": (
        lambda: vok_sim.design({"W.straight": [60, 90], "W.right": [0, 20]}, runs=500, seed=3, progress=True), 1500),
    "plan": (lambda: vok_sim.plan(relative=0.5, seed=3, progress=True), None),
}


@pytest.mark.parametrize("name", list(PROGRESS_TOTALS))
def test_a_progress_bar_is_given_every_run_as_its_total_and_ends_full(monkeypatch, name):
    call, total = PROGRESS_TOTALS[name]
    stand_in = type(sys)("tqdm")
    stand_in.tqdm = _BarStandIn
    monkeypatch.setitem(sys.modules, "tqdm", stand_in)
    _BarStandIn.made = []
    result = call()
    assert len(_BarStandIn.made) == 1, "one bar for the call"
    bar = _BarStandIn.made[0]
    assert bar.total == total
    assert bar.closed
    assert bar.n == (total if total is not None else result["runs"]), "the bar ends where the runs end"


def test_ctrl_c_while_summarize_waits_for_a_fifo_raises_keyboard_interrupt(tmp_path):
    fifo = tmp_path / "runs.csv"
    os.mkfifo(fifo)  # no writer ever comes: the open waits until the signal

    def waiting(child):
        waited_for(lambda: pathlib.Path(f"/proc/{child.pid}/wchan").read_text() == "wait_for_partner")
    assert interrupted(f"vok_sim.summarize({str(fifo)!r})", waiting) < 1.0


def test_summarize_reads_a_fifo_once(vok_sim_program, tmp_path):
    rows, fifo = tmp_path / "runs.csv", tmp_path / "fifo.csv"
    subprocess.run([vok_sim_program, "batch", "--runs", "50", "--seed", "4", "--csv", rows], check=True,
                   stdout=subprocess.DEVNULL)
    os.mkfifo(fifo)
    writer = subprocess.Popen(["cp", rows, fifo])
    try:
        assert vok_sim.summarize(str(fifo)) == vok_sim.summarize(str(rows))
    finally:
        writer.kill()
        writer.wait()


def test_ctrl_c_while_summarize_waits_for_a_pipes_next_rows_raises_keyboard_interrupt(vok_sim_program, tmp_path):
    rows, fifo = tmp_path / "runs.csv", tmp_path / "fifo.csv"
    subprocess.run([vok_sim_program, "batch", "--runs", "1", "--seed", "4", "--csv", rows], check=True,
                   stdout=subprocess.DEVNULL)
    os.mkfifo(fifo)
    # The writer gives the header and a row, then holds the pipe open, writing nothing more.
    writer = subprocess.Popen([sys.executable, "-c", f"import sys; f = open({str(fifo)!r}, 'w');"
                               f" f.write(open({str(rows)!r}).read()); f.flush(); sys.stdin.read()"],
                              stdin=subprocess.PIPE)
    try:
        def waiting(child):
            # In the read itself, or in the wait before it that hears the signal every few ms.
            waited_for(lambda: pathlib.Path(f"/proc/{child.pid}/wchan").read_text().endswith(("pipe_read", "_poll")))
        assert interrupted(f"vok_sim.summarize({str(fifo)!r})", waiting) < 1.0
    finally:
        writer.kill()
        writer.wait()
