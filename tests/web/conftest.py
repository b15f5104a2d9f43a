"""Fixtures of the browser tests: one file server for the session, one browser per engine,
a fresh page per test (or one shared by a module's script-only tests), and after every test a
check that the page threw nothing.

Run after `bash scripts/build-web.sh`:  /usr/bin/python3 -m pytest -q tests/web
Every test that uses `page` or `browser` runs once in each engine, as test_x[firefox-...]:
`--engine chromium,firefox,webkit` (or VOK_WEB_ENGINES) picks them, all three by default.
A missing site, vok-sim or browser fails the tests with the reason: CI must not skip them.

A fault of an engine that is being fixed is marked on the test, for that engine only:
    @pytest.mark.engine_fault("webkit", reason="...")
which expects the test to fail there (strictly: a pass fails, so the mark goes when the fix lands).
At the end a table gives, for each engine and test file, the tests passed, failed and skipped.
"""

import collections
import os
import pathlib
import sys

import pytest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import page_driver  # noqa: E402


def pytest_addoption(parser):
    parser.addoption("--engine", default=os.environ.get("VOK_WEB_ENGINES", ""),
                     help="browser engines to run the page's tests in, comma-separated, from "
                          f"{', '.join(page_driver.ENGINES)} (default: all; env VOK_WEB_ENGINES)")


def pytest_configure(config):
    config.addinivalue_line("markers", "engine_fault(engine, ..., reason): expected to fail in these engines")
    try:
        config.vok_engines = page_driver.selected_engines(config.getoption("--engine"))
    except ValueError as error:
        raise pytest.UsageError(str(error)) from None
    config.vok_outcomes = collections.defaultdict(collections.Counter)


def pytest_generate_tests(metafunc):
    # Session-scoped, so that one browser serves all of its engine's tests.
    if "engine" in metafunc.fixturenames:
        metafunc.parametrize("engine", metafunc.config.vok_engines, scope="session")


def engine_of(item):
    return getattr(item, "callspec", None) and item.callspec.params.get("engine")


@pytest.hookimpl(trylast=True)
def pytest_collection_modifyitems(config, items):
    # Each engine's tests together, in the order the engines were asked for. pytest would
    # interleave them wherever a test has parameters of its own, and at every change of engine
    # it ends one browser and starts the other: most of the time of a run of two engines.
    order = {engine: index for index, engine in enumerate(config.vok_engines)}
    items.sort(key=lambda item: order.get(engine_of(item), -1))
    for item in items:
        engine = engine_of(item)
        for mark in item.iter_markers("engine_fault"):
            unknown = set(mark.args) - set(page_driver.ENGINES)
            if unknown or not mark.kwargs.get("reason"):
                raise pytest.UsageError(f"{item.nodeid}: engine_fault needs engines from "
                                        f"{page_driver.ENGINES} and a reason, not {mark}")
            if engine in mark.args:
                item.add_marker(pytest.mark.xfail(strict=True, reason=f"{engine}: {mark.kwargs['reason']}"))


@pytest.fixture(scope="session")
def server():
    problems = page_driver.missing_pieces()
    if problems:
        pytest.fail("the browser tests cannot run:\n  " + "\n  ".join(problems), pytrace=False)
    site = page_driver.SiteServer(instant_probes=True)  # the tests of the cores' measure leave their own
    yield site
    site.close()


@pytest.fixture(scope="session")
def browser(server, engine):
    """The engine's browser (a page_driver.Engine), started once and shared by its tests."""
    problems = page_driver.missing_engine_pieces(engine)
    if problems:
        pytest.fail(f"the browser tests cannot run in {engine}:\n  " + "\n  ".join(problems), pytrace=False)
    driver = page_driver.make_browser(engine)
    yield driver
    driver.quit()


@pytest.fixture(scope="session")
def vok_sim(server, tmp_path_factory):
    return page_driver.VokSim.copied_to(tmp_path_factory.mktemp("vok-sim"))


@pytest.fixture
def page(browser, server):
    """A page of the site; every error the page recorded (or the browser logged) while it was open fails the test.

    After the test the server runs again (a test may have stopped it) and the viewport is the default again.
    """
    browser.console_errors()  # what earlier tests left in the log is theirs
    opened = page_driver.Page(browser, server.url)
    yield opened
    server.start()
    if opened.viewport_changed:
        browser.set_viewport(*page_driver.DEFAULT_VIEWPORT)
    errors = opened.errors() if opened.opened else browser.console_errors()
    assert not errors, "the page reported errors:\n  " + "\n  ".join(map(str, errors))


@pytest.fixture(scope="module")
def _module_page(browser, server):
    opened = page_driver.Page(browser, server.url)
    opened.shared_token = None
    yield opened


@pytest.fixture
def script_page(_module_page, server):
    """A page of the site, opened once and shared by the tests of a module that only call its
    script API (with no query, no input, no viewport of their own): a page opening keeps the
    browser busy for a third of a second, most of such a test's time. Opened again when another
    test has navigated the tab since. Errors the page records during the test fail that test.
    """
    opened = _module_page
    if opened.shared_token is None or opened.js("return window.vokSharedPage || null;") != opened.shared_token:
        opened.browser.console_errors()  # what earlier tests left in the log is theirs
        opened.opened, opened.earlier_errors = False, []  # the document there now is another test's
        opened.open()
        opened.shared_token = f"{id(opened)}-{opened.browser.name}"
        opened.js("window.vokSharedPage = arguments[0];", opened.shared_token)
    yield opened
    server.start()
    errors = opened.errors()
    assert not errors, "the page reported errors:\n  " + "\n  ".join(map(str, errors))


# ---- The table at the end: engine x test file ----

@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    report = (yield).get_result()
    callspec = getattr(item, "callspec", None)
    engine = callspec.params.get("engine", "-") if callspec else "-"
    outcomes = item.config.vok_outcomes
    key = (engine, item.nodeid.split("::")[0].rsplit("/", 1)[-1])
    # One outcome a test: its call's, or its set-up's where that did not pass; a failed
    # teardown (the page's errors) turns a pass into a failure.
    if hasattr(report, "wasxfail"):
        outcome = "xfailed" if report.skipped else "xpassed"
    else:
        outcome = report.outcome
    if report.when == "call" or (report.when == "setup" and outcome != "passed"):
        outcomes[key][outcome] += 1
    elif report.when == "teardown" and outcome == "failed":
        if item.stash.get(_CALL_PASSED, False):
            outcomes[key]["passed"] -= 1
            outcomes[key]["failed"] += 1
    if report.when == "call":
        item.stash[_CALL_PASSED] = outcome == "passed"


_CALL_PASSED = pytest.StashKey[bool]()


def outcome_table(outcomes):
    """Lines of a table, test file by engine, of passed/failed/skipped tests (+N xfailed)."""
    engines = [engine for engine in [*page_driver.ENGINES, "-"] if any(key[0] == engine for key in outcomes)]
    files = sorted({key[1] for key in outcomes})
    width = max(len(name) for name in files + ["test file"])

    def cell(counts):
        if not any(counts.values()):
            return "-"
        text = f"{counts['passed']}/{counts['failed'] + counts['xpassed']}/{counts['skipped']}"
        return text + (f" +{counts['xfailed']}" if counts["xfailed"] else "")

    lines = [f"{'test file':<{width}}  " + "  ".join(f"{engine:>14}" for engine in engines)]
    for name in files + ["all"]:
        row = []
        for engine in engines:
            if name == "all":
                counts = sum((outcomes[key] for key in outcomes if key[0] == engine), collections.Counter())
            else:
                counts = outcomes.get((engine, name), collections.Counter())
            row.append(f"{cell(counts):>14}")
        lines.append(f"{name:<{width}}  " + "  ".join(row))
    return lines


TABLE_TITLE = "the page's tests by engine: passed/failed/skipped, +N xfailed"


def pytest_terminal_summary(terminalreporter, config):
    if not config.vok_outcomes:
        return
    lines = outcome_table(config.vok_outcomes)
    terminalreporter.section(TABLE_TITLE)
    for line in lines:
        terminalreporter.write_line(line)
    if os.environ.get("VOK_WEB_TABLE"):  # scripts/test.sh shows it again at its end
        pathlib.Path(os.environ["VOK_WEB_TABLE"]).write_text("\n".join([TABLE_TITLE, *lines]) + "\n")
