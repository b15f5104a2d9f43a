#!/usr/bin/python3
"""Screenshots of every study's plot on the page, at a phone's, a tablet's and a desktop's
width, in each engine, to look at: OUT/<engine>-<width>x<height>-<study>.png, one per plot
(cut out of the viewport, scrolled plot part by part where it is taller than the screen).
Prints, per shot, the plot's smallest text in CSS pixels and the page's width after the study.
Usage: /usr/bin/python3 scripts/web-study-shots.py [OUT] [ENGINE,...]   (default build/study-shots)
Needs the built page (scripts/build-web.sh) and the release build's vok-sim."""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests" / "web"))

from page_driver import decode_png, encode_png, selected_engines, served_page  # noqa: E402

SIZES = ((390, 844), (768, 1024), (1280, 900))
# A link per study: each opens the panel with its study and plays it.
STUDIES = {
    "batch": "study=batch&runs=2000&seed=1",
    "batch-own-scales": "study=batch&runs=2000&seed=1&mixes=W%3D80/10/7&mixes=S%3D20/60/10",
    "sweep": "study=sweep&approach=E&straight=10:90:20&runs=120&seed=5",
    "compare": "study=compare&b=W=60/20/13&runs=400&seed=1",
    "compare-several": "study=compare&b=W=60/20/13&b=W=80/10/7,N=50/25/16&runs=400&seed=1",
    "design": "study=design&factors=W.straight%3D0:100:10&factors=S.right%3D0:60:10&runs=100&seed=1"
              "&limit=W_fall_back%3C%3D5",
    "plan": "study=plan&figures=W_capacity&figures=W_catch_up_mean&relative=1&seed=3&pilot=12",
}

MEASURE = """
const svg = document.querySelector('#study-plot svg');
const page = document.documentElement;
if (!svg) return null;
const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
const sizes = Array.from(svg.querySelectorAll('text'), (text) => parseFloat(getComputedStyle(text).fontSize) * scale);
const box = svg.getBoundingClientRect();
return {smallest: Math.min(...sizes), scroll: page.scrollWidth, client: page.clientWidth,
        main: document.querySelector('main').getBoundingClientRect().width,
        plot: [box.left + scrollX, box.top + scrollY, box.width, box.height]};
"""


def wait_done(page):
    return page.call(
        "const end = performance.now() + 180000;"
        "const status = () => document.getElementById('study-status').textContent;"
        "while (!/^(done|failed|cancelled)/.test(status()) && performance.now() < end)"
        "  await new Promise((resolve) => setTimeout(resolve, 20));"
        "return status();")


def main():
    # An option is no folder: --help once made one of that name and filled it.
    options = [argument for argument in sys.argv[1:] if argument.startswith("-")]
    if options and options[0] in ("-h", "--help"):
        print(__doc__)
        return
    if options:
        print(f"web-study-shots.py: no option {options[0]!r} (usage: see --help)", file=sys.stderr)
        sys.exit(2)
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build/study-shots")
    out.mkdir(parents=True, exist_ok=True)
    for engine in selected_engines(sys.argv[2] if len(sys.argv) > 2 else ""):
        with served_page(engine) as page:
            for width, height in SIZES:
                page.set_viewport(width, height)
                for study, query in STUDIES.items():
                    page.open(query)
                    status = wait_done(page)
                    shown = page.js(MEASURE)
                    if shown is None:
                        print(f"{engine} {width}x{height} {study}: no plot ({status})")
                        continue
                    left, top, plot_width, plot_height = shown["plot"]
                    parts = []
                    at = top
                    while at < top + plot_height:  # a screenful at a time
                        page.js("window.scrollTo(0, arguments[0]);", at)
                        offset = page.js("return scrollY;")
                        shot = decode_png(page.screenshot_png())
                        scale = shot.shape[1] / width
                        upto = min(top + plot_height, offset + height)
                        rows = slice(round((at - offset) * scale), round((upto - offset) * scale))
                        columns = slice(max(0, round((left - page.js("return scrollX;")) * scale)),
                                        round((left + plot_width) * scale))
                        parts.append(shot[rows, columns, :3])
                        if upto <= at:
                            break
                        at = upto
                    import numpy as np
                    name = out / f"{engine}-{width}x{height}-{study}.png"
                    name.write_bytes(encode_png(np.vstack(parts)))
                    print(f"{name}: smallest text {shown['smallest']:.1f} px, page {shown['scroll']} of "
                          f"{shown['client']} px wide, main column {shown['main']:.0f} px; {status[:60]}")


if __name__ == "__main__":
    main()
