"""Fixtures of the browser tests: one file server and one headless Chromium for the session,
a fresh page per test, and after every test a check that the page threw nothing.

Run after `bash scripts/build-web.sh`:  /usr/bin/python3 -m pytest -q tests/web
A missing site, vok-sim or browser fails the tests with the reason: CI must not skip them.
"""

import pathlib
import sys

import pytest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import page_driver  # noqa: E402


@pytest.fixture(scope="session")
def server():
    problems = page_driver.missing_pieces()
    if problems:
        pytest.fail("the browser tests cannot run:\n  " + "\n  ".join(problems), pytrace=False)
    site = page_driver.SiteServer()
    yield site
    site.close()


@pytest.fixture(scope="session")
def browser(server):
    driver = page_driver.make_browser()
    yield driver
    driver.quit()


@pytest.fixture(scope="session")
def vok_sim(server, tmp_path_factory):
    return page_driver.VokSim.copied_to(tmp_path_factory.mktemp("vok-sim"))


@pytest.fixture
def page(browser, server):
    """A page of the site; every uncaught error or SEVERE console entry while it was open fails the test."""
    browser.get_log("browser")  # what earlier tests left in the log is theirs
    opened = page_driver.Page(browser, server.url)
    yield opened
    errors = opened.errors()
    assert not errors, "the page reported errors:\n  " + "\n  ".join(map(str, errors))
