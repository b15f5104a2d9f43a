"""The page's WebAssembly computes the t distribution's numbers to the same bits as vok-sim.

A p-value or an interval that differs in its last bit can round to a different printed figure,
and then the page's JSON is no longer vok-sim's. The same program, built natively and by the
page's build, prints a fingerprint of tens of thousands of them."""
import shutil
import subprocess

import pytest

from page_driver import REPO

NATIVE = REPO / "build" / "release" / "tests" / "numbers_fingerprint"
PAGE = REPO / "build" / "web-cmake" / "web" / "numbers_fingerprint.js"


def printed(command):
    return subprocess.run(command, check=True, capture_output=True, text=True, timeout=120).stdout


def test_the_page_build_computes_the_t_distribution_as_vok_sim_does():
    for built, how in ((NATIVE, "the release preset"), (PAGE, "bash scripts/build-web.sh")):
        if not built.exists():
            pytest.fail(f"{built} is missing: build it with {how}", pytrace=False)
    node = shutil.which("node")
    assert node, "node is missing: emscripten's build needs it too"
    native = printed([str(NATIVE)])
    assert native.endswith("\n") and "fingerprint" in native
    assert printed([node, str(PAGE)]) == native
