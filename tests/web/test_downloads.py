"""What the page saves, saved for real: the browser writes each file into its downloads folder
(no dialog; see browser_engines), and the file is the one `vok-sim` writes, byte for byte.
Other tests take a file from the page before the browser reads it; these read it from disk,
so a download whose address the page gives up too soon saves nothing here."""

import pytest

from page_driver import decode_png
from test_studies import study_status

# A batch through a link, and the same batch on the command line.
QUERY = "study=batch&runs=300&seed=9&mixes=N=10/80/5"
ARGUMENTS = ["batch", "--runs", "300", "--seed", "9", "--mix", "N=10/80/5"]
PNG_END = b"IEND\xaeB`\x82"  # the last chunk of every PNG, with its checksum

# These engines take a link's file as click() runs. Some browsers read it later (once a
# dialog is answered, say); this makes the engine one of them: the link is followed in a
# task of its own, after the page's click() has returned and whatever the page does next.
READ_AFTER_CLICK = """
const click = HTMLAnchorElement.prototype.click;
HTMLAnchorElement.prototype.click = function () {
  if (!this.download) return click.call(this);
  setTimeout(() => click.call(this), 0);
};
"""


@pytest.fixture(params=["at-click", "after-click"])
def opened(page, request):
    """Opens the page with this query, in a browser that reads a download at click() or after it."""
    def open_page(query):
        page.open(query)
        if request.param == "after-click":
            page.js(READ_AFTER_CLICK)
    return open_page


def saved_as_expected(page, button, name, expected):
    """Saves with `button` and checks the file on disk against `expected`, saying what came instead."""
    data = page.download(button, name, whole=lambda data: len(data) >= len(expected))
    got = "nothing" if data is None else f"{len(data)} bytes" + (", not the command's" if data != expected else "")
    assert data == expected, f"{page.engine} saved {got} as {name} ({len(expected)} bytes wanted)"


def test_the_study_and_its_runs_are_saved_as_vok_sim_writes_them(page, opened, vok_sim, tmp_path):
    opened(QUERY)
    status = study_status(page)
    assert status.startswith("done"), f"{status}: {page.text('study-error')}"
    vok_sim._output([*ARGUMENTS, "--csv", str(tmp_path / "runs.csv")])
    # Two downloads from one page, one after the other.
    saved_as_expected(page, "study-save-json", "vok-sim-batch-seed-9.json", vok_sim._output([*ARGUMENTS, "--json"]))
    saved_as_expected(page, "study-save-csv", "vok-sim-batch-seed-9.csv", (tmp_path / "runs.csv").read_bytes())


def test_the_picture_is_saved_as_the_canvas_shows_it(page, opened):
    # The canvas's PNG comes in a callback, after the click's task: a Blob the page saves later.
    opened("seed=3&speed=0&start")
    page.wait_state("done")
    data = page.download("save-picture", "vok-sim-picture-seed-3.png", whole=lambda data: data.endswith(PNG_END))
    got = "nothing" if data is None else f"{len(data)} bytes, no whole PNG"
    assert data is not None and data.endswith(PNG_END), f"{page.engine} saved {got} as the picture"
    assert (decode_png(data)[:, :, :3] == page.canvas()).all(), f"{page.engine}: the saved picture is not the canvas"
