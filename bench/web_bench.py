"""The page in headless Chromium against the native vok-sim: pictures, run and study times, size.

    bash scripts/build-web.sh && /usr/bin/python3 bench/web_bench.py

Prints (a) the share of identical drawn pixels between the canvas and `vok-sim --png` for a few
pictures, and for the frames beside them (a picture one frame off must match much less);
(b) a whole run at Max speed, START click to state done, median of 3; (c) a 200,000-run study
by vokSim.batch against the whole `vok-sim batch --threads 2` process, medians of 3; (d) the
size of the site. Uses build/web and build/release/cli/vok-sim (VOK_WEB_SITE, VOK_SIM override).
"""

import gzip
import pathlib
import statistics
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests" / "web"))

import page_driver  # noqa: E402

BATCH_RUNS = 200_000
REPEATS = 3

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


def batch_ms(page, tool):
    page.open()
    in_page = []
    for _ in range(REPEATS):
        in_page.append(page.call(
            "const began = performance.now();"
            "await window.vokSim.batch({runs: arguments[0], seed: 1});"
            "return performance.now() - began;", BATCH_RUNS))
    command = tool.batch_command(BATCH_RUNS, 1, threads=2)
    native = []
    for _ in range(REPEATS):
        began = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
        native.append((time.perf_counter() - began) * 1000)
    workers = page.js("return navigator.hardwareConcurrency;")
    return statistics.median(in_page), statistics.median(native), workers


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


def main():
    problems = page_driver.missing_pieces()
    if problems:
        sys.exit("web_bench: " + "; ".join(problems))
    tool = page_driver.VokSim()
    with page_driver.served_page() as page:
        pictures = picture_rows(page, tool)
        run = whole_run_ms(page)
        in_page, native, workers = batch_ms(page, tool)
    table("(a) identical drawn pixels, canvas vs vok-sim --png (text boxes left out)",
          ("picture", "frame K-1", "frame K", "frame K+1"), pictures)
    table("(b) a whole run at Max speed (seed 1), START click to state done", ("", "ms"),
          [("median of 3", f"{run:.0f}")])
    table(f"(c) a {BATCH_RUNS:,}-run study, medians of {REPEATS}", ("", "ms"),
          [(f"vokSim.batch in the page ({workers} workers)", f"{in_page:.0f}"),
           ("vok-sim batch --threads 2 (whole process)", f"{native:.0f}"),
           ("ratio page / vok-sim", f"{in_page / native:.2f}")])
    table(f"(d) the site, {page_driver.site_dir()}", ("files", "count", "bytes", "gzip -9 bytes"),
          site_sizes(page_driver.site_dir()))


if __name__ == "__main__":
    main()
