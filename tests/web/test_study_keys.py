"""Enter in a field of the study panel does what its Start button does, as a form's Enter would:
for every text field the panel shows, for every kind of study it offers. The fields are found
on the page rather than listed here, so that a field the panel gains is held to it too."""

import re

import pytest

PANEL = "document.querySelector('#study-panel, #batch-panel')"
SHORT_STUDY_RUNS = "20"  # every field of runs is given this, so that each study is quick

# The panel's parts, found by their roles: the kinds of study (radio buttons, where it offers
# several), its text fields, its Start button, its status line and its error line.
PARTS_SCRIPT = f"""
const panel = {PANEL};
const texts = 'input:not([type]), input[type=text], input[type=number], input[type=search]';
const shown = (element) => !element.disabled && !element.readOnly && element.getClientRects().length > 0;
return {{
  kinds: Array.from(panel.querySelectorAll('input[type=radio]'), (radio) => radio.id),
  fields: Array.from(panel.querySelectorAll(texts)).filter(shown).map((field) => field.id),
  start: Array.from(panel.querySelectorAll('button')).find((button) => /-start$/.test(button.id)).id,
  status: panel.querySelector('[aria-live]').id,
  error: panel.querySelector('[role=alert]').id,
}};
"""


def press_enter_in(page, element_id):
    """A real Enter key press in the element, through the engine's driver."""
    page.press(element_id, "Enter")


def fresh_panel(page, kind):
    """A page that has played no study, with the panel on `kind` and its studies kept short."""
    page.open()
    if kind is not None:
        page.click(kind)
    parts = page.js(PARTS_SCRIPT)
    page.js("for (const id of arguments[0]) {"
            "  const field = document.getElementById(id);"
            "  if (/runs$/.test(id)) field.value = arguments[1];"
            "}", parts["fields"], SHORT_STUDY_RUNS)
    assert page.text(parts["status"]) == "" and page.text(parts["error"]) == "", "a study before any was started"
    return parts


def outcome(page, parts, timeout=60):
    """What the panel says once the study is over, or once it has refused to start one: the
    status (without its timing) and the error line."""
    said = page.call(
        "const [status, error, timeout] = arguments; const end = performance.now() + timeout;"
        "const over = () => /^(done|failed|cancelled)/.test(document.getElementById(status).textContent)"
        "    || document.getElementById(error).textContent !== '';"
        "while (!over() && performance.now() < end) await new Promise((resolve) => setTimeout(resolve, 20));"
        "return [document.getElementById(status).textContent, document.getElementById(error).textContent];",
        parts["status"], parts["error"], timeout * 1000)
    # How long it took, and on how many workers (the cores the page measured), may differ.
    return re.sub(r" in [0-9.]+ s on \d+ workers?$", " in ... s", said[0]), said[1]


def kinds_of_study(page):
    page.open()
    return page.js(PARTS_SCRIPT)["kinds"] or [None]


def test_enter_in_every_field_of_the_study_panel_does_what_start_does(page):
    checked = 0
    for kind in kinds_of_study(page):
        parts = fresh_panel(page, kind)
        page.click(parts["start"])
        started = outcome(page, parts)
        assert any(started), f"Start on {kind} did nothing the panel shows"
        for field in parts["fields"]:
            page.js("for (const id of arguments) document.getElementById(id).textContent = '';",
                    parts["status"], parts["error"])
            press_enter_in(page, field)
            assert outcome(page, parts, timeout=30) == started, f"Enter in #{field} ({kind or 'the study'})"
            checked += 1
    assert checked >= 2, "the panel has its fields of runs and of the first seed at least"


@pytest.mark.parametrize("runs, seed", [("50", "4242"), ("7", "4294967289")])
def test_enter_in_the_seed_field_studies_the_runs_and_seed_typed(page, vok_sim, runs, seed):
    page.open()
    panel_fields = page.js(PARTS_SCRIPT)["fields"]
    runs_field = next(f for f in panel_fields if f.endswith("-runs"))
    seed_field = next(f for f in panel_fields if f.endswith("-seed"))
    page.js("document.getElementById(arguments[0]).value = arguments[1];"
            "document.getElementById(arguments[2]).value = '';", runs_field, runs, seed_field)
    page.fill(seed_field, seed)
    press_enter_in(page, seed_field)
    parts = page.js(PARTS_SCRIPT)
    status, error = outcome(page, parts)
    assert status.startswith("done") and not error, (status, error)
    native = vok_sim.batch_json(int(runs), int(seed))
    shown = page.js(f"return {PANEL}.textContent;")
    assert f"seeds {seed} to {native['last_seed']}" in shown, "the panel shows the study of the seed typed"
