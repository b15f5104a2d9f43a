"""Serves the static page, drives it in a browser and runs the native vok-sim beside it.

Shared by the browser tests (tests/web) and bench/web_bench.py. Paths: the built site is
build/web (VOK_WEB_SITE overrides), the native tool build/release/cli/vok-sim (VOK_SIM overrides).

Three engines, one Page API (see Page): Chromium, Firefox ESR and WebKitGTK, each started and
driven by browser_engines.py (make_browser(engine)); the tests never touch a driver themselves.
"""

import base64
import contextlib
import json
import os
import pathlib
import re
import shutil
import struct
import subprocess
import tempfile
import time
import zlib

import numpy as np

from browser_engines import (CAPABILITIES, CAPABILITY_NAMES, DEFAULT_VIEWPORT, ENGINES, KEYS,  # noqa: F401
                             make_browser, missing_engine_pieces, selected_engines, stop_process)

REPO = pathlib.Path(__file__).resolve().parents[2]
SILVER = (192, 192, 192)
PICTURE_SIZE = 800


def site_dir():
    return pathlib.Path(os.environ.get("VOK_WEB_SITE") or REPO / "build" / "web")


def vok_sim_path():
    return pathlib.Path(os.environ.get("VOK_SIM") or REPO / "build" / "release" / "cli" / "vok-sim")


def missing_pieces():
    """What the tests need, apart from the browsers, and cannot find, one line each (empty when all is there)."""
    problems = []
    site = site_dir()
    for name in ("index.html", "vok_sim_web.js", "vok_sim_web.wasm"):
        if not (site / name).is_file():
            problems.append(f"the page's {site / name} is missing: build it with `bash scripts/build-web.sh`"
                            " (or point VOK_WEB_SITE at a built site)")
            break
    tool = vok_sim_path()
    if not os.access(tool, os.X_OK):
        problems.append(f"the native {tool} is missing: build the release preset (or point VOK_SIM at it)")
    elif not (tool.parent / "vok-sim-media.so").is_file():
        problems.append(f"{tool.parent / 'vok-sim-media.so'} is missing: vok-sim cannot draw pictures without it")
    return problems


# ---- Serving ----

# Runs first in every document of the site: keeps the canvas as it is the moment the page
# says it reached a state, before any later display refresh can change it. Taken in a
# MutationObserver, i.e. within the task that set the state: the page promises that the
# picture of a state is on the canvas when it says so, and a picture that comes a refresh
# later is a fault, one that a poll from outside would catch only now and then.
# The server writes it into the served index.html: WebKit's driver has no way to run a
# script before a page's own, and one way for every engine keeps them alike.
STATE_PICTURES_SCRIPT = """
(() => {
  if (window.vokStatePictures) return;
  const pictures = window.vokStatePictures = {};
  new MutationObserver(() => {
    try {
      const state = document.body && document.body.dataset.state;
      const canvas = document.getElementById('picture');
      if (state && canvas) pictures[state] = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    } catch (_) { /* a test aid must not add errors of its own to the page */ }
  }).observe(document, {attributes: true, attributeFilter: ['data-state'], subtree: true});
})();
"""

# What a page opened without a script of a test's own (Page.open's `before`) runs on: a machine
# of two cores at most. Every page starts a study worker a core as it loads, and on a machine of
# many cores the tests' hundreds of pages would spend their time starting workers.
TWO_CORES = """
const said = Math.min(2, navigator.hardwareConcurrency || 1);
Object.defineProperty(navigator, 'hardwareConcurrency', { get: () => said });
"""

# And, where the server is asked for it (the tests' server is), probe workers (usable_cores.js)
# that answer at once, as each would alone on a core of its own, so that the page uses what it
# is said: every page measures its cores as it loads, and the real probe workers keep every
# core busy for a quarter of a second, minutes of a run of the tests' pages. The tests of the
# measure itself leave a script instead: the real probe workers, or a stand-in of their own.
# A test's script that needs neither may begin with TWO_CORES_INSTANT_PROBES to keep them.
TWO_CORES_INSTANT_PROBES = TWO_CORES + """
class InstantProbe extends EventTarget {
  constructor() { super(); this.onmessage = null; this.onerror = null; }
  postMessage({ from, until }) {
    setTimeout(() => {
      const event = new MessageEvent('message', { data: { loops: Math.round(1000 * (until - from)), ran: until - from } });
      if (this.onmessage) this.onmessage(event);
      this.dispatchEvent(event);
    });
  }
  terminate() {}
}
window.Worker = class extends window.Worker {
  constructor(url, ...rest) {
    if (String(url).includes('cores_probe')) return new InstantProbe();
    super(url, ...rest);
  }
};
"""


# Runs next: the script a test left in the tab's sessionStorage for the next document it opens
# (Page.open's `before`), with its arguments, then forgets it; so that a test can stand in for
# what the page uses from its first moment (a Worker, navigator's cores) in every engine alike.
# Without one, the server's default, one of the two above.
def before_page_script(default):
    return """
(() => {
  const left = sessionStorage.getItem('vokBeforePage');
  if (left === null) {
    new Function(%s)();
    return;
  }
  sessionStorage.removeItem('vokBeforePage');
  const [body, args] = JSON.parse(left);
  new Function(body).apply(null, args);
})();
""" % json.dumps(default)


class SiteServer:
    """Serves a snapshot of the site on the loopback, on a port the server picks itself.

    A snapshot, because the site may be rebuilt while the tests run: build-web.sh replaces the
    whole folder, and a page must not load the scripts of one build and the module of another.
    The snapshot's index.html has one addition, STATE_PICTURES_SCRIPT and before_page_script()
    inline before its first script; a page opened without a script of a test's own runs on
    TWO_CORES, or TWO_CORES_INSTANT_PROBES with `instant_probes`. `url` is the site's address
    ("http://127.0.0.1:PORT/").

    stop() ends the server (the page is then offline: nothing answers on its port) and start()
    serves the same snapshot again on the same port, i.e. the same origin, so that what the
    browser keeps for the origin (a service worker, its caches) still applies.
    """

    def __init__(self, site=None, instant_probes=False):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="vok-web-"))
        self.root = self.folder / "site"
        self.process = None
        self._snapshot(pathlib.Path(site or site_dir()))
        self._add_test_aid(TWO_CORES_INSTANT_PROBES if instant_probes else TWO_CORES)
        self.port = 0
        self.start()
        self.url = f"http://127.0.0.1:{self.port}/"

    def _snapshot(self, site):
        for attempt in range(20):  # build-web.sh removes the old folder just before moving the new one in
            try:
                shutil.copytree(site, self.root)
                return
            except (FileNotFoundError, shutil.Error):
                shutil.rmtree(self.root, ignore_errors=True)
                time.sleep(0.5)
        raise RuntimeError(f"could not copy the site from {site}")

    def _add_test_aid(self, default_machine):
        index = self.root / "index.html"
        text = index.read_text()
        at = text.find("<script")
        if at < 0:
            at = text.find("</head>")
        if at < 0:
            raise RuntimeError(f"{index} has neither a script nor a </head> to put the test aid before")
        aids = "<script>" + STATE_PICTURES_SCRIPT + before_page_script(default_machine) + "</script>\n"
        index.write_text(text[:at] + aids + text[at:])

    @property
    def running(self):
        return self.process is not None and self.process.poll() is None

    def start(self):
        """Serves the snapshot (again); returns once the server takes connections."""
        if self.running:
            return
        for attempt in range(50):  # the port of a server just stopped may take a moment to be free
            self.process = subprocess.Popen(
                ["/usr/bin/python3", "-u", "-m", "http.server", "--bind", "127.0.0.1", str(self.port),
                 "-d", str(self.root)],
                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
            line = self.process.stdout.readline()  # "Serving HTTP on 127.0.0.1 port 41234 (http://...) ..."
            found = re.search(r"port (\d+)", line)
            if found:
                self.port = int(found.group(1))
                return
            self._end_process()
            if not self.port:
                break
            time.sleep(0.1)
        raise RuntimeError(f"the file server did not start on port {self.port or 'any'}: {line!r}")

    def stop(self):
        """Ends the server: until start(), nothing answers on the site's port."""
        if self.process is not None:
            self._end_process()

    def _end_process(self):
        stop_process(self.process)
        self.process.stdout.close()
        self.process = None

    def close(self):
        self.stop()
        shutil.rmtree(self.folder, ignore_errors=True)


# ---- The page ----

class PageError(AssertionError):
    """A promise of the page's script API rejected; the message is the page's."""


class Page:
    """One page of the site in one browser, with the calls the tests and the bench need.

    Every call works alike in every engine (chromium, firefox, webkit); `engine` names this
    one. What the page does is read and driven through its script API and the DOM (js, call);
    what a user does goes through the browser's driver as real input:
      press(id, key, times)      key presses in the element (focused first, as a click would)
      fill(id, text)             empties a text box and types into it
      mouse_click(id, x, y)      a mouse click at the element's centre, or (x, y) from its corner
      tap(id, x, y)              the same by touch             (needs "touch": chromium, firefox)
      drag(id, points, pointer)  a mouse or touch drag through points relative to the element
      set_viewport(w, h)         the CSS viewport's size; every test starts at DEFAULT_VIEWPORT
      screenshot_png(id)         what is on screen, of the viewport or of one element
      download(id, name)         a mouse click, and the file the browser saves, read from disk
      set_files(id, paths)       files chosen in a file input, as its dialog chooses them
    A test that needs what its engine lacks here calls skip_unless(capability, why).
    """

    def __init__(self, browser, base_url):
        self.browser = browser  # an Engine
        self.base_url = base_url
        self.earlier_errors = []  # of the pages this one has navigated away from
        self.opened = False
        self.viewport_changed = False

    @property
    def engine(self):
        """The engine's name: "chromium", "firefox" or "webkit"."""
        return self.browser.name

    def skip_unless(self, capability, why):
        """Skips the test, saying why, when this engine lacks `capability` here (see CAPABILITIES)."""
        if capability not in CAPABILITY_NAMES:
            raise ValueError(f"capability: no capability {capability!r}; choose from {', '.join(CAPABILITY_NAMES)}")
        if capability not in self.browser.capabilities:
            import pytest
            pytest.skip(f"{self.engine} here has no {capability}: {why}")

    def open(self, query="", before=None, before_args=(), ready=True):
        """Loads the page afresh with this query ("seed=1&run", no "?") and waits for vokSim.ready
        (with ready=False only for vokSim, for a test of a page that may never be ready).

        `before`, a function body like js()'s, runs with `before_args` in the new page before any
        of the page's own scripts.
        """
        if self.opened:
            self.earlier_errors += self.js("return window.vokErrors || [];") or []
        self.opened = True
        if before is not None:
            # Left in the tab's sessionStorage from a document of the site's origin (a page of it).
            if self.js("return location.origin + '/';") != self.base_url:
                self.browser.get(self.base_url)
            self.js("sessionStorage.setItem('vokBeforePage', arguments[0]);", json.dumps([before, list(before_args)]))
        self.browser.get(self.base_url + ("?" + query if query else ""))
        # WebKit's driver returns before the document's deferred scripts have run.
        self.call("const end = performance.now() + 60000;"
                  "while ((!window.vokSim || document.readyState !== 'complete') && performance.now() < end)"
                  "  await new Promise((resolve) => setTimeout(resolve, 10));"
                  "if (!window.vokSim) throw new Error('the page defined no window.vokSim within 60 s');"
                  "return arguments[0] ? window.vokSim.ready : null;", ready)

    def js(self, script, *args):
        """Runs `script` as a function body with `arguments`; returns what it returns (JSON-like)."""
        return self.browser.execute(script, *args)

    def call(self, body, *args):
        """Runs `body` as the body of an async function and returns what it resolves to.

        A rejection becomes PageError with the page's message, not a script timeout.
        """
        script = ("const done = arguments[arguments.length - 1];"
                  "const args = Array.from(arguments).slice(0, -1);"
                  f"(async function () {{ {body} }}).apply(null, args)"
                  ".then((value) => done({value: value === undefined ? null : value}),"
                  " (error) => done({error: String(error && error.message || error)}));")
        outcome = self.browser.execute_async(script, *args)
        if outcome is None:
            raise PageError("the page went away before the call settled")
        if "error" in outcome:
            raise PageError(outcome["error"])
        return outcome["value"]

    # ---- A user's input, through the driver ----

    def _box(self, element_id):
        """The element's [left, top, width, height] in the viewport, scrolled into view first."""
        box = self.js("const element = document.getElementById(arguments[0]);"
                      "if (!element) return null;"
                      "element.scrollIntoView({block: 'center', inline: 'center'});"
                      "const box = element.getBoundingClientRect();"
                      "return [box.left, box.top, box.width, box.height];", element_id)
        if box is None:
            raise AssertionError(f"the page has no element #{element_id}")
        return box

    def _point(self, element_id, x, y):
        left, top, width, height = self._box(element_id)
        return (left + (width / 2 if x is None else x), top + (height / 2 if y is None else y))

    def press(self, element_id, key, times=1):
        """Presses `key` `times` times in the element, focused as a click would focus it.

        `key` is a KeyboardEvent.key name (KEYS: "ArrowUp", "Enter", "Tab", "Space", ...) or one
        character. What had the focus loses it first, so that keys for an element that cannot
        take it (a disabled one) go to the document, as a user's would. Returns whether the
        element had the focus.
        """
        if len(key) != 1 and key not in KEYS:
            raise ValueError(f"key: {key!r} is neither one character nor one of {', '.join(KEYS)}")
        focused = self.js("if (document.activeElement) document.activeElement.blur();"
                          "const element = document.getElementById(arguments[0]);"
                          "element.focus(); return document.activeElement === element;", element_id)
        self.browser.press_keys([key] * times)
        return focused

    def fill(self, element_id, text):
        """Empties the text box (with an `input` event, as clearing it by hand gives) and types `text`."""
        self.js("const box = document.getElementById(arguments[0]);"
                "box.focus(); box.value = ''; box.dispatchEvent(new Event('input', {bubbles: true}));", element_id)
        self.browser.type_text(text)

    def mouse_click(self, element_id, x=None, y=None):
        """A mouse click through the driver at the element's centre, or at (x, y) CSS pixels from its corner."""
        self.browser.click_at(*self._point(element_id, x, y))

    def tap(self, element_id, x=None, y=None):
        """A tap through the driver, where mouse_click would click. Call skip_unless("touch", ...) first."""
        self.browser.drag([self._point(element_id, x, y)], pointer="touch")

    def drag(self, element_id, points, pointer="mouse"):
        """Presses at the first of `points` ((x, y) CSS pixels from the element's corner), moves
        through the others and lets go there; pointer "mouse" or "touch"."""
        if pointer not in ("mouse", "touch"):
            raise ValueError(f"pointer: {pointer!r} is neither mouse nor touch")
        left, top, _, _ = self._box(element_id)
        self.browser.drag([(left + x, top + y) for x, y in points], pointer=pointer)

    def set_viewport(self, width, height):
        """Makes the viewport exactly width x height CSS pixels (a desktop browser's, no phone
        emulation). The page fixture sets it back to DEFAULT_VIEWPORT after the test."""
        self.viewport_changed = (width, height) != DEFAULT_VIEWPORT
        self.browser.set_viewport(width, height)
        shown = self.js("return [window.innerWidth, window.innerHeight];")
        if shown != [width, height]:
            raise AssertionError(f"{self.engine}: asked for a {width} x {height} viewport, got {shown[0]} x {shown[1]}")

    def screenshot_png(self, element_id=None):
        """A PNG of what is on screen once the page has drawn: the viewport, or the part of it the
        element covers (cut out of the viewport's: WebKit's own element screenshots are shifted)."""
        self.call("await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));")
        if element_id is None:
            return self.browser.screenshot_png()
        left, top, width, height = self._box(element_id)
        self.call("await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));")
        shot = decode_png(self.browser.screenshot_png())
        scale = shot.shape[1] / self.js("return window.innerWidth;")
        rows = slice(max(0, round(top * scale)), max(0, round((top + height) * scale)))
        columns = slice(max(0, round(left * scale)), max(0, round((left + width) * scale)))
        return encode_png(shot[rows, columns])

    def state(self):
        return self.js("return document.body.dataset.state;")

    def wait_state(self, *states, timeout=60):
        """Waits until <body data-state> is one of `states`; returns it."""
        state = self.call(
            "const [wanted, timeout] = arguments; const end = performance.now() + timeout;"
            "while (!wanted.includes(document.body.dataset.state) && performance.now() < end)"
            "  await new Promise((resolve) => setTimeout(resolve, 10));"
            "return document.body.dataset.state;", list(states), timeout * 1000)
        if state not in states:
            raise AssertionError(f"the page stayed {state!r}, expected {' or '.join(states)} within {timeout} s")
        return state

    def status(self):
        """vokSim.status(): {state, frame, runs_started, starts_handled, starts_ignored}."""
        return self.call("return window.vokSim.status();")

    def wait_frame(self, least, timeout=60):
        """Waits until the run has played frame `least` (or is over); returns the status then."""
        status = self.call(
            "const [least, timeout] = arguments; const end = performance.now() + timeout;"
            "let status = await window.vokSim.status();"
            "while (status.frame < least && status.state === 'running' && performance.now() < end) {"
            "  await new Promise((resolve) => setTimeout(resolve, 10));"
            "  status = await window.vokSim.status();"
            "}"
            "return status;", least, timeout * 1000)
        if status["frame"] < least:
            raise AssertionError(f"the run did not reach frame {least} within {timeout} s: {status}")
        return status

    def rejection(self, call, options_script, *args):
        """[message, parameter] of the error vokSim.<call>(options) rejects with; None if it resolves.

        `options_script` is JavaScript giving the options (it may use `args`)."""
        return self.call(
            f"const args = arguments; let options; options = {options_script};"
            f"try {{ await window.vokSim.{call}(options); return null; }}"
            " catch (error) { return [error.message, error.parameter === undefined ? null : error.parameter]; }",
            *args)

    def set_files(self, element_id, paths):
        self.browser.set_files(element_id, paths)

    def click(self, element_id):
        self.js("document.getElementById(arguments[0]).click();", element_id)

    # What a browser saves into while a download is under way: Chromium's name.crdownload,
    # Firefox's random.part (beside an empty file of the final name), WebKit's .download.
    PARTIAL_DOWNLOADS = (".crdownload", ".part", ".download")

    def download(self, element_id, name, whole=bool, timeout=30):
        """Clicks the element with the mouse and returns the bytes the browser saves as `name` in
        its downloads folder, once the file is there and whole: no partial download beside it,
        and whole(its bytes) true (by default: not empty). None if no such file came within
        `timeout` s; what is there then, if `whole` never held. An earlier `name` is removed first."""
        target = self.browser.downloads / name
        target.unlink(missing_ok=True)
        self.mouse_click(element_id)
        end = time.monotonic() + timeout
        data = None
        while True:
            partial = any(item.name.endswith(self.PARTIAL_DOWNLOADS) for item in self.browser.downloads.iterdir())
            data = target.read_bytes() if target.is_file() else None
            if (data is not None and not partial and whole(data)) or time.monotonic() > end:
                return data
            time.sleep(0.02)

    def text(self, element_id):
        return self.js("return document.getElementById(arguments[0]).textContent;", element_id)

    def run(self, seed, mixes=None, stop_at_frame=None):
        request = {"seed": seed, "mixes": mixes or {}}
        if stop_at_frame is not None:
            request["stopAtFrame"] = stop_at_frame
        return self.call("return window.vokSim.run(arguments[0]);", request)

    def batch(self, runs, seed=None, mixes=None, **options):
        """vokSim.batch's summary; without a seed the module draws one (its `first_seed`)."""
        request = {"runs": runs, "mixes": mixes or {}, **options}
        if seed is not None:
            request["seed"] = seed
        return self.call("return window.vokSim.batch(arguments[0]);", request)

    def figures_table(self):
        """The rows of table#figures as [name, value text, unit]."""
        return self.js("return Array.from(document.querySelectorAll('#figures tbody tr'),"
                       " (row) => Array.from(row.cells, (cell) => cell.textContent));")

    def mix_editors(self):
        """{letter: {straight, right, exit, spaces, enabled: [straight?, right?, exit?]}} as the page shows."""
        return self.js(
            "const shown = {};"
            "for (const letter of ['W', 'S', 'E', 'N']) {"
            "  const box = (field) => document.getElementById(`mix-${letter}-${field}`);"
            "  shown[letter] = {"
            "    straight: Number(box('straight').value), right: Number(box('right').value),"
            "    exit: Number(box('exit').value), spaces: box('spaces').value,"
            "    enabled: ['straight', 'right', 'exit'].map((f) => !box(f).disabled)};"
            "}"
            "return shown;")

    def canvas(self, at_state=None):
        """The picture on the canvas as an 800 x 800 x 3 array of RGB: as it is now, or as it was
        when the page last said it reached `at_state`."""
        encoded = self.js(
            "const canvas = document.getElementById('picture');"
            "const image = arguments[0] ? window.vokStatePictures[arguments[0]]"
            "    : canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);"
            "if (!image) return null;"
            "let text = '';"
            "for (let i = 0; i < image.data.length; i += 0x8000)"
            "  text += String.fromCharCode.apply(null, image.data.subarray(i, i + 0x8000));"
            "return [image.width, image.height, btoa(text)];", at_state)
        if encoded is None:
            raise AssertionError(f"no picture kept for the state {at_state!r}: the page never said it")
        width, height, text = encoded
        pixels = np.frombuffer(base64.b64decode(text), dtype=np.uint8).reshape(height, width, 4)
        return pixels[:, :, :3].copy()

    def text_boxes(self):
        """[[x, y, width, height], ...]: where the picture on the canvas has text."""
        boxes = self.js("return typeof window.vokSim.textBoxes === 'function' ? window.vokSim.textBoxes() : null;")
        if boxes is None:
            raise AssertionError("window.vokSim.textBoxes() is missing: the picture cannot be compared without it")
        return boxes

    def errors(self):
        """What went wrong in the page: the uncaught errors and rejections the page records itself
        (window.vokErrors, every engine), then the browser's own error entries where its log can
        be read (capability "console": Chromium's SEVERE entries, Firefox's console errors)."""
        found, self.earlier_errors = self.earlier_errors, []
        found += self.js("return window.vokErrors || [];") or []
        found += self.browser.console_errors()
        return found


# ---- The native tool ----

def mix_arguments(mixes):
    arguments = []
    for letter, mix in (mixes or {}).items():
        arguments += ["--mix", f"{letter}={mix}"]
    return arguments


def url_query(seed=None, mixes=None, **params):
    """A page query: seed, mixes as W=.., then the other parameters (value True: the bare name)."""
    parts = [] if seed is None else [f"seed={seed}"]
    parts += [f"{letter}={mix}" for letter, mix in (mixes or {}).items()]
    parts += [name if value is True else f"{name}={value}" for name, value in params.items()]
    return "&".join(parts)


class VokSim:
    def __init__(self, path=None):
        self.path = str(path or vok_sim_path())

    @classmethod
    def copied_to(cls, folder):
        """A vok-sim copied with its media module into `folder`, safe from a rebuild meanwhile."""
        source = vok_sim_path()
        names = (source.name, "vok-sim-media.so")
        end = time.monotonic() + 120
        while not all((source.parent / name).is_file() for name in names) and time.monotonic() < end:
            time.sleep(0.5)  # a build that relinks them is under way
        for name in names:
            shutil.copy2(source.parent / name, pathlib.Path(folder) / name)
        return cls(pathlib.Path(folder) / source.name)

    def _output(self, arguments):
        done = subprocess.run([self.path, *arguments], capture_output=True, check=False)
        if done.returncode != 0:
            raise AssertionError(f"vok-sim {' '.join(arguments)} failed ({done.returncode}): "
                                 f"{done.stderr.decode(errors='replace')}")
        return done.stdout

    def run_json(self, seed, mixes=None, stop_at_frame=None):
        arguments = ["--seed", str(seed), *mix_arguments(mixes)]
        if stop_at_frame is not None:
            arguments += ["--stop-at-frame", str(stop_at_frame)]
        return self.run_json_of_arguments(arguments)

    def run_json_of_arguments(self, arguments):
        """`vok-sim run ARGUMENTS --json`, parsed."""
        return json.loads(self._output(["run", *arguments, "--json"]))

    def picture(self, seed, mixes=None, stop_at_frame=None, frame=None):
        """The desktop's picture (RGB array): the results, or animation frame `frame`."""
        with tempfile.TemporaryDirectory(prefix="vok-png-") as folder:
            target = pathlib.Path(folder) / "picture.png"
            arguments = ["run", "--seed", str(seed), *mix_arguments(mixes), "--png", str(target)]
            if stop_at_frame is not None:
                arguments += ["--stop-at-frame", str(stop_at_frame)]
            if frame is not None:
                arguments += ["--frame", str(frame)]
            self._output(arguments)
            return decode_png(target.read_bytes())[:, :, :3]

    def batch_command(self, runs, seed, mixes=None, threads=None):
        arguments = ["batch", "--runs", str(runs), "--seed", str(seed), *mix_arguments(mixes), "--json"]
        if threads is not None:
            arguments += ["--threads", str(threads)]
        return [self.path, *arguments]

    def batch_json(self, runs, seed, mixes=None, threads=None):
        return json.loads(self._output(self.batch_command(runs, seed, mixes, threads)[1:]))


# ---- Pictures ----

def decode_png(data):
    """An 8-bit, non-interlaced PNG (grey, RGB, grey+alpha or RGBA) as an h x w x channels array."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    offset, compressed, header = 8, [], None
    while offset < len(data):
        length, kind = struct.unpack(">I4s", data[offset:offset + 8])
        body = data[offset + 8:offset + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed.append(body)
        elif kind == b"IEND":
            break
        offset += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        raise ValueError(f"unsupported PNG: depth {depth}, colour type {colour}, interlace {interlace}")
    stride = width * channels
    raw = np.frombuffer(zlib.decompress(b"".join(compressed)), dtype=np.uint8).reshape(height, stride + 1)
    image = np.zeros((height, stride), dtype=np.uint8)
    previous = np.zeros(stride, dtype=np.uint8)
    for y in range(height):
        kind, line = raw[y, 0], raw[y, 1:]
        if kind == 0:
            row = line.copy()
        elif kind == 2:  # Up: no dependence along the row, so whole-row arithmetic
            row = line + previous
        elif kind == 1:  # Sub: a running sum per channel, modulo 256
            row = (np.cumsum(line.reshape(width, channels).astype(np.int64), axis=0) % 256)
            row = row.astype(np.uint8).reshape(stride)
        else:  # Average and Paeth depend on the reconstructed left byte: byte by byte
            row = _unfilter_sequential(kind, line, previous, channels)
        image[y] = row
        previous = row
    return image.reshape(height, width, channels)


def encode_png(image):
    """An h x w x 3 (RGB) or x 4 (RGBA) uint8 array as a PNG."""
    height, width, channels = image.shape
    rows = np.hstack([np.zeros((height, 1), dtype=np.uint8), np.ascontiguousarray(image, np.uint8).reshape(height, -1)])

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", width, height, 8, {3: 2, 4: 6}[channels], 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows.tobytes()))
            + chunk(b"IEND", b""))


def _unfilter_sequential(kind, line, previous, channels):
    # Plain integers in a bytearray: numpy per byte would be slower still.
    out = bytearray(line.tobytes())
    up = previous.tobytes()
    if kind == 3:  # Average of left and above
        for i in range(channels):
            out[i] = (out[i] + (up[i] >> 1)) & 0xFF
        for i in range(channels, len(out)):
            out[i] = (out[i] + ((out[i - channels] + up[i]) >> 1)) & 0xFF
    elif kind == 4:  # Paeth of left a, above b, upper left c: |p-a| = |b-c|, |p-b| = |a-c|
        for i in range(channels):
            out[i] = (out[i] + up[i]) & 0xFF
        for i in range(channels, len(out)):
            a, b, c = out[i - channels], up[i], up[i - channels]
            pa = b - c if b > c else c - b
            pb = a - c if a > c else c - a
            pc = abs(a + b - c - c)
            out[i] = (out[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
    else:
        raise ValueError(f"bad PNG filter {kind}")
    return np.frombuffer(bytes(out), dtype=np.uint8)


def picture_match(page, desktop, text_boxes, margin=6):
    """The share of compared pixels that are identical in the two RGB pictures, and their count.

    Compared: every pixel that either picture draws in a colour other than the background
    silver (a blank scene must not count as a match), except where either has text: the
    page's text boxes, widened by `margin` and to twice their width to the right (text starts
    at the box's left; the desktop's font is another, possibly wider one).
    """
    if page.shape != desktop.shape:
        raise AssertionError(f"the pictures differ in size: page {page.shape}, desktop {desktop.shape}")
    drawn = np.any(page != SILVER, axis=2) | np.any(desktop != SILVER, axis=2)
    for x, y, width, height in text_boxes:
        drawn[max(0, y - margin):max(0, y + height + margin), max(0, x - margin):max(0, x + 2 * width + margin)] = False
    compared = int(drawn.sum())
    if compared == 0:
        return 0.0, 0
    same = np.all(page == desktop, axis=2) & drawn
    return float(same.sum()) / compared, compared


@contextlib.contextmanager
def served_page(engine="chromium"):
    """A server, a browser and a Page on it, for scripts such as the bench."""
    server = SiteServer()
    browser = None
    try:
        browser = make_browser(engine)
        yield Page(browser, server.url)
    finally:
        if browser is not None:
            browser.quit()
        server.close()
