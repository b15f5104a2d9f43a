"""What the page's tests rely on in every engine: each test's browser is the engine its id
names, a script's answer is its own, the errors the page records reach the test, and a
user's keys, clicks, taps and drags reach the page as a user's do (trusted events)."""

import urllib.error
import urllib.request

import pytest

from page_driver import DEFAULT_VIEWPORT, PageError, decode_png

# How each engine's user agent names it (Chromium's says "Safari" too, WebKit's says neither other).
USER_AGENT = {"chromium": ("Chrome/", ()), "firefox": ("Firefox/", ("Chrome/",)),
              "webkit": ("AppleWebKit/", ("Chrome/", "Firefox/"))}

# A text box and a button at the top of the page, and every event of theirs as
# [kind, trusted, key or pointer type, target id].
PROBE = """
const box = Object.assign(document.createElement('input'), {id: 'probe-box'});
const button = Object.assign(document.createElement('button'), {id: 'probe-button', textContent: 'probe'});
Object.assign(button.style, {width: '120px', height: '60px', touchAction: 'none'});
document.body.prepend(box, button);
window.probe = [];
for (const kind of ['keydown', 'click', 'pointerdown', 'pointermove', 'pointerup', 'touchstart'])
  document.addEventListener(kind, (event) => {
    if (event.target.id && event.target.id.startsWith('probe-'))
      window.probe.push([kind, event.isTrusted, event.key || event.pointerType || '', event.target.id]);
  }, true);
"""


def test_the_browser_is_the_engine_the_test_is_named_for(page, engine):
    page.open()
    assert page.engine == engine
    agent = page.js("return navigator.userAgent;")
    named, others = USER_AGENT[engine]
    assert named in agent and not any(other in agent for other in others), f"{engine} runs {agent!r}"


def test_each_script_gets_its_own_answer(page):
    page.open()
    assert [page.js("return arguments[0] * 2;", n) for n in range(5)] == [0, 2, 4, 6, 8]
    assert [page.call("await null; return arguments[0] + 1;", n) for n in range(3)] == [1, 2, 3]
    assert page.js("return [null, true, 1.5, 'x', {a: [1, 'b']}, arguments[0]];", {"k": [2, None]}) == \
        [None, True, 1.5, "x", {"a": [1, "b"]}, {"k": [2, None]}]
    with pytest.raises(PageError, match="a planted rejection"):
        page.call("throw new Error('a planted rejection');")
    assert page.js("return 'after the rejection';") == "after the rejection"


WAIT_FOR_ERRORS = ("const end = performance.now() + 10000;"
                   "while (window.vokErrors.length < arguments[0] && performance.now() < end)"
                   "  await new Promise((resolve) => setTimeout(resolve, 10));")


# Runs a script as the page's own, from an inline <script>: Chromium mutes the errors of the
# driver's scripts ("Script error.", no unhandledrejection), so the page's record of them waited
# its whole 10 s there.
AS_PAGE_SCRIPT = ("const script = document.createElement('script'); script.textContent = arguments[0];"
                  "document.head.append(script);")


def test_errors_the_page_records_reach_the_test(page):
    # Uncaught in a task, and a rejection nobody handles: both only the page itself can see in WebKit.
    page.open()
    page.js(AS_PAGE_SCRIPT, "setTimeout(() => { throw new Error('planted uncaught'); });"
                            "setTimeout(() => { Promise.reject(new Error('planted rejection')); });")
    page.call(WAIT_FOR_ERRORS, 2)
    page.open()  # those of a page navigated away from still count
    page.js(AS_PAGE_SCRIPT, "setTimeout(() => { Promise.reject(new Error('planted on the next page')); });")
    page.call(WAIT_FOR_ERRORS, 1)
    found = " | ".join(map(str, page.errors()))
    for planted in ("planted uncaught", "planted rejection", "planted on the next page"):
        assert planted in found, f"{planted!r} not among the errors read: {found}"
    page.js("window.vokErrors.length = 0;")  # read: they must not fail the test
    page.browser.console_errors()


def test_keys_and_clicks_reach_the_page_as_a_users(page):
    page.open()
    page.js(PROBE)
    assert page.press("probe-box", "ArrowUp", 2) is True
    page.fill("probe-box", "12 ab")
    assert page.js("return document.getElementById('probe-box').value;") == "12 ab"
    page.mouse_click("probe-button")
    events = page.js("return window.probe;")
    keys = [event for event in events if event[0] == "keydown"]
    assert keys == [["keydown", True, key, "probe-box"] for key in ["ArrowUp", "ArrowUp", *"12 ab"]], events
    assert ["click", True, "mouse", "probe-button"] in events or ["click", True, "", "probe-button"] in events, events
    assert ["pointerdown", True, "mouse", "probe-button"] in events, events
    # A disabled box cannot take the focus: its keys go elsewhere, as a user's would.
    page.js("document.getElementById('probe-box').disabled = true; window.probe.length = 0;")
    assert page.press("probe-box", "ArrowDown") is False
    assert page.js("return window.probe;") == []


@pytest.mark.parametrize("pointer", ["mouse", "touch"])
def test_drags_and_taps_reach_the_page_as_a_users(page, pointer):
    if pointer == "touch":
        page.skip_unless("touch", "its driver's touch actions reach the page as a mouse's")
    page.open()
    page.js(PROBE)
    page.drag("probe-button", [(10, 10), (40, 20), (100, 50)], pointer=pointer)
    events = page.js("return window.probe;")
    kinds = [kind for kind, trusted, what, _ in events if trusted and what == pointer and kind.startswith("pointer")]
    # Moving to the first point may itself be a move; after the press come moves, then the release.
    pressed = kinds[kinds.index("pointerdown"):] if "pointerdown" in kinds else []
    assert pressed[:2] == ["pointerdown", "pointermove"] and pressed[-1:] == ["pointerup"], events
    if pointer == "touch":
        page.js("window.probe.length = 0;")
        page.tap("probe-button")
        assert ["touchstart", True, "", "probe-button"] in page.js("return window.probe;")


def test_viewport_and_screenshots_show_what_the_page_shows(page):
    page.open()
    page.set_viewport(390, 844)
    assert page.js("return [innerWidth, innerHeight, document.documentElement.clientWidth > 0];") == [390, 844, True]
    assert decode_png(page.screenshot_png()).shape[:2] == (844, 390)
    # A patch of one colour at an odd place: the element's screenshot must be that colour, all of it.
    page.js("const patch = Object.assign(document.createElement('div'), {id: 'probe-patch'});"
            "Object.assign(patch.style, {position: 'fixed', left: '37px', top: '53px', width: '30px',"
            "  height: '20px', background: 'rgb(10, 200, 30)', zIndex: 99});"
            "document.body.append(patch);")
    patch = decode_png(page.screenshot_png("probe-patch"))[:, :, :3]
    assert patch.shape[:2] == (20, 30)
    assert (patch == (10, 200, 30)).all(), f"the patch's screenshot has other colours: {set(map(tuple, patch.reshape(-1, 3)))}"
    page.set_viewport(*DEFAULT_VIEWPORT)
    assert page.js("return [innerWidth, innerHeight];") == list(DEFAULT_VIEWPORT)


def test_server_stops_and_serves_again_on_the_same_address(server):
    url = server.url
    server.stop()
    with pytest.raises(urllib.error.URLError):
        urllib.request.urlopen(url + "index.html", timeout=10)
    server.start()
    assert server.url == url
    with urllib.request.urlopen(url + "index.html", timeout=10) as answer:
        assert answer.status == 200 and b"vokStatePictures" in answer.read()
