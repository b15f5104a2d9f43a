"""The page in headless Chromium against the native vok-sim: pictures, run and study times, size.

    bash scripts/build-web.sh && taskset -c 2,3 /usr/bin/python3 bench/web_bench.py

Pinned to two cores with taskset (the browser and vok-sim alike), so that the page and the
command line have the same cores whatever else the machine runs. Prints (a) the share of identical drawn pixels between the canvas and `vok-sim --png` for a few
pictures, and for the frames beside them (a picture one frame off must match much less);
(b) a whole run at Max speed, START click to state done, median of 3; (c) every study in the
page (vokSim.batch, .sweep, .compare, .plan) against the whole `vok-sim <study> --threads 2`
process, medians of 3, and the speed of each as a share of the native; (e) the first batch of
a page freshly opened, asked for the moment the page is ready (as a link's study is), apart
from the later batches of the same page, each against `vok-sim batch --threads 2`, with the
longest main-thread pause; (d) the size of the site. --studies-only leaves out (a) and (b),
--first-only (a), (b) and (c); (f) a design of 441,000 runs in the page against `vok-sim design`
and against `vok-sim batch` of as many runs, each --threads 2, with the time after its last
block came back (study_end: the points' summaries, effects and JSON), each of the three times,
and what a worker took for a run; --design-only prints (f) alone. Uses build/web and
build/release/cli/vok-sim (VOK_WEB_SITE, VOK_SIM override).
Pass --engine firefox (or webkit) for another browser.
"""

import gzip
import os
import pathlib
import statistics
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests" / "web"))

import page_driver  # noqa: E402

BATCH_RUNS = 200_000
REPEATS = 3
FRESH_PAGES = 3   # pages opened afresh for (e), each with LATER_STUDIES batches after its first
LATER_STUDIES = 3
FIRST_BATCH = {"runs": BATCH_RUNS, "seed": 1, "threads": 2}

# Each study with about as many runs in all: (name, the script's options, vok-sim's arguments).
STUDIES = [
    ("batch", {"runs": BATCH_RUNS, "seed": 1}, ["batch", "--runs", str(BATCH_RUNS), "--seed", "1"]),
    ("sweep", {"approach": "W", "straight": "0:100:5", "runs": 10_000, "seed": 1},
     ["sweep", "--approach", "W", "--straight", "0:100:5", "--runs", "10000", "--seed", "1"]),
    ("compare", {"b": {"W": "60/20/13"}, "runs": 100_000, "seed": 1},
     ["compare", "--b", "W=60/20/13", "--runs", "100000", "--seed", "1"]),
    ("plan", {"relative": 0.2, "seed": 1}, ["plan", "--relative", "0.2", "--seed", "1"]),
]

# (what, page query, vok-sim picture arguments, state the page stops in); each is compared
# with the desktop picture of its own frame and of the frames beside it.
PICTURES = [
    ("results seed 1", "seed=1&speed=0&run", {"seed": 1}, "done"),
    ("stop=700 seed 11", "seed=11&speed=0&stop=700&run", {"seed": 11, "stop_at_frame": 700}, "done"),
    ("frame=450 seed 11", "seed=11&speed=0&frame=450&run", {"seed": 11, "frame": 450}, "paused"),
    ("frame=1500 seed 2", "seed=2&W=60/20/13&speed=0&frame=1500&run",
     {"seed": 2, "mixes": {"W": "60/20/13"}, "frame": 1500}, "paused"),
]


def beside(arguments, offset):
    """The same picture arguments one frame earlier or later."""
    moved = dict(arguments)
    for key in ("stop_at_frame", "frame"):
        if key in moved:
            moved[key] += offset
            return moved
    return None  # a whole run has no frame beside it


def picture_rows(page, tool):
    rows = []
    for what, query, arguments, state in PICTURES:
        page.open(query)
        page.wait_state(state)
        shown, boxes = page.canvas(at_state=state), page.text_boxes()
        cells = []
        for offset in (-1, 0, 1):
            other = arguments if offset == 0 else beside(arguments, offset)
            if other is None:
                cells.append("")
                continue
            share, _ = page_driver.picture_match(shown, tool.picture(**other), boxes)
            cells.append(f"{share:.2%}")
        rows.append((what, *cells))
    return rows


def whole_run_ms(page):
    times = []
    for _ in range(REPEATS):
        page.open("seed=1&speed=0")
        times.append(page.call(
            "const began = performance.now();"
            "document.getElementById('start').click();"
            "while (document.body.dataset.state !== 'done')"
            "  await new Promise((resolve) => setTimeout(resolve, 1));"
            "return performance.now() - began;"))
    return statistics.median(times)


# A study in the page, timed from the call to its result, with the longest the page's main
# thread was busy at a stretch: the greatest gap between the beats of a 10 ms timer, less the
# 10 ms. Returns [ms, pause ms].
TIMED_STUDY = """
const [name, options] = arguments;
let last = performance.now(), worst = 0;
const beat = setInterval(() => {
  const now = performance.now(); worst = Math.max(worst, now - last); last = now; }, 10);
const began = performance.now();
try { window.lastStudy = await window.vokSim[name](options); }
finally { clearInterval(beat); }
return [performance.now() - began, Math.max(0, worst - 10)];
"""


def native_ms(tool, arguments):
    """The median time of the whole `vok-sim <arguments> --threads 2` process."""
    times = []
    for _ in range(REPEATS):
        began = time.perf_counter()
        subprocess.run([tool.path, *arguments, "--threads", "2"], stdout=subprocess.DEVNULL, check=True)
        times.append((time.perf_counter() - began) * 1000)
    return statistics.median(times)


def first_and_later_rows(page, tool):
    """(which batch, page ms each, native ms, speed share of the slowest, longest pause ms): the
    first batch of FRESH_PAGES pages opened afresh, then LATER_STUDIES more in each."""
    first, later, first_pauses, later_pauses = [], [], [], []
    for _ in range(FRESH_PAGES):
        page.open()  # returns once vokSim.ready has resolved
        took, pause = page.call(TIMED_STUDY, "batch", FIRST_BATCH)
        first.append(took)
        first_pauses.append(pause)
        for _ in range(LATER_STUDIES):
            took, pause = page.call(TIMED_STUDY, "batch", FIRST_BATCH)
            later.append(took)
            later_pauses.append(pause)
    native = native_ms(tool, ["batch", "--runs", str(BATCH_RUNS), "--seed", "1"])
    rows = []
    for what, times, pauses in (("first of a fresh page", first, first_pauses), ("later", later, later_pauses)):
        rows.append((what, " ".join(f"{t:.0f}" for t in times), f"{native:.0f}",
                     f"{native / statistics.median(times):.2f}", f"{native / max(times):.2f}", f"{max(pauses):.0f}"))
    return rows


# A 21 x 21 grid of two factors at 1,000 runs a point: the script's options and vok-sim's.
DESIGN = ({"factors": {"W.straight": "0:100:5", "S.right": "0:60:3"}, "runs": 1000, "seed": 1},
          ["design", "--factor", "W.straight=0:100:5", "--factor", "S.right=0:60:3", "--runs", "1000",
           "--seed", "1", "--json"])
DESIGN_RUNS = 441 * 1000

# Run in the page before its own scripts: the moment the last message from a worker came in,
# so that a study's time splits into its runs and what the page does after the last block; and
# the time between two blocks' totals from the same worker, which holds the next block before it
# sends one (blocks_in_hand), i.e. the time it took to play the later one, with its runs.
LAST_WORKER_MESSAGE = """
const setter = Object.getOwnPropertyDescriptor(Worker.prototype, 'onmessage').set;
const lastTotals = new WeakMap();
window.blockTimes = [];
Object.defineProperty(Worker.prototype, 'onmessage', {
  set(handler) {
    setter.call(this, handler && ((event) => {
      const now = window.lastWorkerMessage = performance.now();
      if (event.data && event.data.rows && event.data.points) {
        if (lastTotals.has(this)) window.blockTimes.push([now - lastTotals.get(this), event.data.points * event.data.runs]);
        lastTotals.set(this, now);
      }
      handler(event);
    }));
  },
});
"""


def design_rows(page, tool):
    """(what, page ms, of which after the last block ms, native ms, share) for the design against
    `vok-sim design` and `vok-sim batch` of as many runs: medians of REPEATS."""
    # On the two cores every other page of this bench is told (the server's default script,
    # which a script of our own replaces): Firefox says the machine's cores whatever taskset
    # leaves it, and a page told more cores than it measures measures them again after each of
    # its first studies, a third of a second that the next study waits for.
    page.open(before=page_driver.TWO_CORES + LAST_WORKER_MESSAGE)
    options, arguments = DESIGN
    in_page, ends, blocks = [], [], []
    for _ in range(REPEATS):
        page.js("window.blockTimes = [];")
        took, _ = page.call(TIMED_STUDY, "design", options)
        in_page.append(took)
        ends.append(page.js("return performance.now() - window.lastWorkerMessage;"))
        blocks += page.js("return window.blockTimes;")
    page_ms, end_ms = statistics.median(in_page), statistics.median(ends)
    played = " ".join(f"{took:.0f}" for took in in_page)
    # What a worker took for a run, in its blocks after its first.
    per_run = statistics.median(ms * 1000 / runs for ms, runs in blocks) if blocks else float("nan")
    rows = []
    for what, native_arguments in (("vok-sim " + " ".join(arguments[1:5]) + " --runs 1000", arguments),
                                   (f"vok-sim batch --runs {DESIGN_RUNS}",
                                    ["batch", "--runs", str(DESIGN_RUNS), "--seed", "1"])):
        native = native_ms(tool, native_arguments)
        rows.append((what, played, f"{page_ms:.0f}", f"{end_ms:.0f}", f"{per_run:.2f}", f"{native:.0f}",
                     f"{native / page_ms:.2f}"))
    return rows


def study_rows(page, tool):
    """(study, runs, page ms, native ms, speed share, longest main-thread pause ms) for every
    study: medians of REPEATS, and the longest pause of all."""
    page.open()
    rows = []
    for name, options, arguments in STUDIES:
        in_page, pauses = [], []
        for _ in range(REPEATS):
            took, pause = page.call(TIMED_STUDY, name, options)
            in_page.append(took)
            pauses.append(pause)
        runs = page.js("const r = window.lastStudy;"
                       "return r.shares ? r.runs_per_share * r.shares.length : (r.runs * (r.a ? 2 : 1));")
        page_ms, native = statistics.median(in_page), native_ms(tool, arguments)
        rows.append((name, f"{runs:,}", f"{page_ms:.0f}", f"{native:.0f}", f"{native / page_ms:.2f}",
                     f"{max(pauses):.0f}"))
    cores = page.call("return (await window.vokSim.status()).study_cores;")
    return rows, cores


def site_sizes(site):
    groups = {"module (.wasm)": [], "scripts (.js)": [], "page (html, css, svg)": []}
    for path in sorted(p for p in site.iterdir() if p.is_file()):
        if path.suffix == ".wasm":
            groups["module (.wasm)"].append(path)
        elif path.suffix == ".js":
            groups["scripts (.js)"].append(path)
        else:
            groups["page (html, css, svg)"].append(path)
    rows = []
    for name, paths in list(groups.items()) + [("total", [p for ps in groups.values() for p in ps])]:
        raw = sum(p.stat().st_size for p in paths)
        packed = sum(len(gzip.compress(p.read_bytes(), 9)) for p in paths)
        rows.append((name, str(len(paths)), f"{raw:,}", f"{packed:,}"))
    return rows


def table(title, header, rows):
    widths = [max(len(str(cell)) for cell in column) for column in zip(header, *rows)]
    print(f"\n{title}")
    for row in (header, *rows):
        print("  " + "  ".join(str(cell).rjust(width) if i else str(cell).ljust(width)
                               for i, (cell, width) in enumerate(zip(row, widths))))


def print_pictures_and_run(pictures, run):
    table("(a) identical drawn pixels, canvas vs vok-sim --png (text boxes left out)",
          ("picture", "frame K-1", "frame K", "frame K+1"), pictures)
    table("(b) a whole run at Max speed (seed 1), START click to state done", ("", "ms"),
          [("median of 3", f"{run:.0f}")])


def main():
    problems = page_driver.missing_pieces()
    if problems:
        sys.exit("web_bench: " + "; ".join(problems))
    tool = page_driver.VokSim()
    engine = sys.argv[sys.argv.index("--engine") + 1] if "--engine" in sys.argv else "chromium"
    design_only = "--design-only" in sys.argv
    first_only = design_only or "--first-only" in sys.argv
    studies_only = first_only or "--studies-only" in sys.argv
    with page_driver.served_page(engine) as page:
        design = design_rows(page, tool)
        if not studies_only:
            pictures = picture_rows(page, tool)
            run = whole_run_ms(page)
        if not design_only:
            first_and_later = first_and_later_rows(page, tool)
        if not first_only:
            studies, cores = study_rows(page, tool)
    with open("/proc/loadavg") as load:
        print(f"load average (1, 5, 15 min): {' '.join(load.read().split()[:3])};"
              f" pinned to {len(os.sched_getaffinity(0))} cores")
    if not studies_only:
        print_pictures_and_run(pictures, run)
    table(f"(f) vokSim.design({DESIGN[0]}) in {engine}, {DESIGN_RUNS:,} runs, against the whole vok-sim"
          f" process with --threads 2, medians of {REPEATS}",
          ("native", "page ms each", "page ms", "after the last block ms", "a worker's us a run", "native ms",
           "speed share"), design)
    if design_only:
        return
    table(f"(e) vokSim.batch({FIRST_BATCH}) in {engine}: the first of each of {FRESH_PAGES} fresh pages,"
          f" then {LATER_STUDIES} more in each, against vok-sim batch --threads 2 (median of {REPEATS})",
          ("batch", "page ms", "vok-sim ms", "share (median)", "share (slowest)", "longest pause ms"),
          first_and_later)
    if not first_only:
        table(f"(c) studies in {engine} ({cores['usable']} workers; the browser says {cores['said']} cores) "
              f"against vok-sim --threads 2 (whole process), medians of {REPEATS}",
              ("study", "runs", "page ms", "vok-sim ms", "speed share", "longest pause ms"), studies)
    table(f"(d) the site, {page_driver.site_dir()}", ("files", "count", "bytes", "gzip -9 bytes"),
          site_sizes(page_driver.site_dir()))


if __name__ == "__main__":
    main()
