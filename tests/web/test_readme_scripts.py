"""The README's page scripts run as printed: every `await vokSim...` it shows, in the page, gives
an object, and the version it names is vok-sim's."""

import json
import pathlib
import re

import pytest

README = (pathlib.Path(__file__).resolve().parents[2] / "README.md").read_text()
# A code span that awaits the page's module, as the README wraps it over lines.
SCRIPTS = [" ".join(found[1].split()) for found in re.finditer(r"`(\(?await vokSim\.[^`]+)`", README)]


def test_the_readme_has_its_page_scripts():
    assert len(SCRIPTS) >= 3 and any(".version" in script for script in SCRIPTS), SCRIPTS


@pytest.mark.parametrize("script", SCRIPTS)
def test_the_page_script_runs_as_printed(page, vok_sim, script):
    page.open()
    value = page.call("const vokSim = window.vokSim; return " + script + ";")
    if script.endswith(".version"):
        assert f"vok-sim {value}" == vok_sim._output(["--version"]).decode().strip()
    else:  # the object the matching `vok-sim ... --json` prints, whose keys the README names
        assert isinstance(value, dict) and value, f"{script} gives {json.dumps(value)[:200]}"
