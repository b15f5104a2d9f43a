"""The page for everyone: axe-core finds no serious or critical fault at a desktop's size or a
phone's, in the states a user meets; every control has a name a screen reader reads; the
keyboard reaches the controls in the order the eye meets them and works them; the picture has
a text alternative and the figures are a table with headers."""

import pytest

import page_driver

AXE = page_driver.REPO / "web" / "node_modules" / "axe-core" / "axe.min.js"

# The states of the page a user meets: a fresh page, a run's end (figures, replay line), a bad link.
STATES = {"fresh": "", "run-done": "seed=1&speed=0&start", "bad-link": "seed=1&W=101/0/0"}

AXE_RUN = """
const report = await window.axe.run(document, {resultTypes: ['violations']});
return report.violations.filter((found) => found.impact === 'serious' || found.impact === 'critical')
  .map((found) => `${found.id} (${found.impact}): ` +
       found.nodes.slice(0, 4).map((node) => node.target.join(' ')).join(', '));
"""


@pytest.fixture(scope="module")
def axe_source():
    if not AXE.is_file():
        pytest.fail(f"{AXE} is missing: run `npm ci --prefix web` (scripts/build-web.sh does)", pytrace=False)
    return AXE.read_text()


@pytest.mark.parametrize("size", [(1280, 900), (390, 844)], ids=["desktop", "phone"])
@pytest.mark.parametrize("state", list(STATES))
def test_axe_finds_no_serious_or_critical_fault(page, axe_source, size, state):
    page.set_viewport(*size)
    page.open(STATES[state])
    if "start" in STATES[state]:
        page.wait_state("done")
    page.js(axe_source + "\nwindow.axe = axe;")
    found = page.call(AXE_RUN)
    assert not found, "axe-core:\n  " + "\n  ".join(found)


def test_every_control_and_the_picture_have_a_name(page):
    page.open("seed=1&speed=0&start")
    page.wait_state("done")
    # The name as a screen reader gets it, for what the page has: aria-label, aria-labelledby,
    # a <label>, a button's text, an image's alt.
    unnamed = page.js(
        "const nameOf = (element) => {"
        "  if (element.getAttribute('aria-label')) return element.getAttribute('aria-label');"
        "  const by = element.getAttribute('aria-labelledby');"
        "  if (by) return by.split(' ').map((id) => document.getElementById(id)?.textContent || '').join(' ');"
        "  if (element.labels && element.labels.length) return Array.from(element.labels, (l) => l.textContent).join(' ');"
        "  if (element.tagName === 'IMG') return element.alt;"
        "  return element.tagName === 'BUTTON' ? element.textContent : '';"
        "};"
        "const controls = document.querySelectorAll('button, input, select, textarea, canvas, img, [role=slider]');"
        "return Array.from(controls).filter((element) => !nameOf(element).trim())"
        "  .map((element) => element.id || element.outerHTML.slice(0, 80));")
    assert not unnamed, f"without a name: {unnamed}"
    assert page.js("return document.getElementById('picture').getAttribute('role');") == "img"


def test_tab_meets_the_controls_as_the_eye_does(page):
    page.open()
    page.js("document.getElementById('start').focus();")
    order = ["start"]
    for _ in range(8):
        page.browser.press_keys(["Tab"])
        order.append(page.js("return document.activeElement && document.activeElement.id;"))
    # E, N, S, W top to bottom; their Right and Exit boxes are off at start-up, as in the window.
    assert order == ["start", "stop", "mix-E-straight", "mix-N-straight", "mix-S-straight", "mix-W-straight",
                     "speed", "link", order[8]], order
    assert order[8] and order[8] != "start", "Tab went nowhere after Link"


def test_the_keyboard_steps_an_editor_and_the_speed_bar(page):
    page.open("seed=2&speed=20")
    page.press("mix-S-straight", "ArrowUp", 2)
    page.press("mix-N-straight", "ArrowDown")
    assert (page.mix_editors()["S"]["straight"], page.mix_editors()["N"]["straight"]) == (42, 39)
    page.press("speed", "ArrowUp")
    assert page.js("return document.getElementById('speed').value;") == "19"


def test_the_keyboard_plays_and_stops_a_run(page):
    if page.engine == "firefox":
        pytest.skip("firefox here: key presses through WebDriver BiDi do not activate a focused button "
                    "(Enter or Space reach it as key events only), so START and STOP cannot be pressed by keys")
    page.open("seed=2&speed=20")
    page.press("start", "Enter")
    page.wait_state("running")
    page.press("stop", "Space")
    page.wait_state("done")
    assert page.figures_table(), "STOP by the keyboard: no figures"


def test_the_figures_are_a_table_with_headers(page):
    page.open("seed=1&speed=0&start")
    page.wait_state("done")
    table = page.js(
        "const table = document.getElementById('figures');"
        "return {tag: table.tagName, caption: table.caption && table.caption.textContent,"
        "        headers: Array.from(table.tHead.rows[0].cells, (cell) => [cell.tagName, cell.scope, cell.textContent]),"
        "        rows: table.tBodies[0].rows.length,"
        "        widths: Array.from(table.tBodies[0].rows, (row) => row.cells.length)};")
    assert table["tag"] == "TABLE" and table["caption"], table
    assert table["headers"] == [["TH", "col", "Figure"], ["TH", "col", "Value"], ["TH", "col", "Unit"]]
    assert table["rows"] > 10 and set(table["widths"]) == {3}, table
