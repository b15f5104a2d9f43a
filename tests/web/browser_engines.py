"""The three browsers the page's tests run in, driven alike (see Engine) whatever drives each:
Chromium through selenium and chromedriver (headless), Firefox ESR through firefox_bridge.mjs
(puppeteer-core over WebDriver BiDi, headless), and WebKitGTK's MiniBrowser through
WebKitWebDriver on an Xvfb display of its own. Used by page_driver.Page; tests use Page.
"""

import base64
import json
import os
import pathlib
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.request

REPO = pathlib.Path(__file__).resolve().parents[2]

ENGINES = ("chromium", "firefox", "webkit")
DEFAULT_VIEWPORT = (1400, 1100)  # CSS pixels: the page's window look with room to spare

# What each engine can do here, for Page.skip_unless. A test needing one that its engine lacks
# skips with its reason; nothing else skips.
#   console: the browser's own log (failed loads, errors the page does not catch) can be read.
#   touch:   a tap or touch drag through the driver reaches the page as touch input.
#   sound:   an AudioContext runs (these machines have no sound device).
CAPABILITIES = {
    "chromium": {"console", "touch", "sound"},
    "firefox": {"console", "touch"},
    "webkit": {"sound"},  # its driver's touch actions arrive as a mouse's
}

CAPABILITY_NAMES = ("console", "touch", "sound")

# Key names for Page.press: KeyboardEvent.key values. One printable character is itself.
KEYS = ("ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Enter", "Tab", "Escape", "Backspace",
        "Delete", "Home", "End", "PageUp", "PageDown", "Space")


def selected_engines(text):
    """The engines a comma-separated list names ("all" or empty: every engine), in its order."""
    names = [name.strip().lower() for name in (text or "").split(",") if name.strip()]
    if not names or names == ["all"]:
        return list(ENGINES)
    unknown = [name for name in names if name not in ENGINES]
    if unknown:
        raise ValueError(f"engine: no engine {', '.join(unknown)}; choose from {', '.join(ENGINES)}")
    return list(dict.fromkeys(names))


class Engine:
    """One browser, driven the same way whatever drives it underneath.

    Script bodies are WebDriver's: a function body that reads `arguments` and returns a value
    (execute), or calls its last argument with one (execute_async). Coordinates are CSS pixels
    of the viewport. `downloads` is the folder, made at launch, where the browser saves what
    the page downloads, under the page's names and without asking.
    """

    name = None
    downloads = None

    @property
    def capabilities(self):
        return CAPABILITIES[self.name]

    def get(self, url):
        raise NotImplementedError

    def execute(self, script, *args):
        raise NotImplementedError

    def execute_async(self, script, *args):
        raise NotImplementedError

    def console_errors(self):
        """The browser's own error entries since the last call (none where it cannot tell)."""
        return []

    def set_viewport(self, width, height):
        raise NotImplementedError

    def screenshot_png(self):
        raise NotImplementedError

    def press_keys(self, keys):
        raise NotImplementedError

    def type_text(self, text):
        raise NotImplementedError

    def click_at(self, x, y):
        raise NotImplementedError

    def drag(self, points, pointer="mouse"):
        raise NotImplementedError

    def set_files(self, element_id, paths):
        """Chooses these files in the page's <input type="file">, as its dialog would."""
        raise NotImplementedError

    def quit(self):
        raise NotImplementedError


class SeleniumEngine(Engine):
    """Chromium and WebKit: W3C WebDriver through python3-selenium."""

    def __init__(self, driver):
        self.driver = driver
        driver.set_script_timeout(600)  # the page's own waits end sooner, with a reason

    def get(self, url):
        self.driver.get(url)

    def execute(self, script, *args):
        return self.driver.execute_script(script, *args)

    def execute_async(self, script, *args):
        return self.driver.execute_async_script(script, *args)

    def screenshot_png(self):
        return self.driver.get_screenshot_as_png()

    def set_files(self, element_id, paths):
        from selenium.webdriver.common.by import By
        from selenium.webdriver.remote.file_detector import UselessFileDetector
        # The paths as they are: the browser runs on this machine (no upload to a remote driver,
        # which WebKit's does not take).
        self.driver.file_detector = UselessFileDetector()
        self.driver.find_element(By.ID, element_id).send_keys("\n".join(str(path) for path in paths))

    def _actions(self, pointer="mouse"):
        from selenium.webdriver.common.actions import interaction
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        from selenium.webdriver.common.actions.pointer_input import PointerInput
        kind = {"mouse": interaction.POINTER_MOUSE, "touch": interaction.POINTER_TOUCH}[pointer]
        return ActionBuilder(self.driver, mouse=PointerInput(kind, pointer), duration=0)

    def press_keys(self, keys):
        from selenium.webdriver.common.keys import Keys
        spelled = {"ArrowUp": Keys.ARROW_UP, "ArrowDown": Keys.ARROW_DOWN, "ArrowLeft": Keys.ARROW_LEFT,
                   "ArrowRight": Keys.ARROW_RIGHT, "Enter": Keys.ENTER, "Tab": Keys.TAB, "Escape": Keys.ESCAPE,
                   "Backspace": Keys.BACKSPACE, "Delete": Keys.DELETE, "Home": Keys.HOME, "End": Keys.END,
                   "PageUp": Keys.PAGE_UP, "PageDown": Keys.PAGE_DOWN, "Space": Keys.SPACE}
        actions = self._actions()
        for key in keys:
            actions.key_action.key_down(spelled.get(key, key)).key_up(spelled.get(key, key))
        actions.perform()

    def type_text(self, text):
        actions = self._actions()
        for character in text:
            actions.key_action.key_down(character).key_up(character)
        actions.perform()

    def click_at(self, x, y):
        actions = self._actions()
        actions.pointer_action.move_to_location(round(x), round(y)).pointer_down().pointer_up()
        actions.perform()

    def drag(self, points, pointer="mouse"):
        actions = self._actions(pointer)
        (x, y), rest = points[0], points[1:]
        actions.pointer_action.move_to_location(round(x), round(y)).pointer_down()
        for x, y in rest:
            actions.pointer_action.move_to_location(round(x), round(y))
        actions.pointer_action.pointer_up()
        actions.perform()

    def quit(self):
        self.driver.quit()


class Chromium(SeleniumEngine):
    name = "chromium"

    def __init__(self):
        from selenium import webdriver
        from selenium.webdriver.chrome.options import Options
        from selenium.webdriver.chrome.service import Service

        options = Options()
        for argument in ("--headless=new", "--no-sandbox", "--window-size=1600,1400", "--mute-audio",
                         "--disable-dev-shm-usage"):
            options.add_argument(argument)
        options.binary_location = "/usr/bin/chromium"
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="vok-chromium-"))
        self.downloads = self.folder / "downloads"
        self.downloads.mkdir()
        try:
            super().__init__(webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options))
            # Headless Chromium refuses downloads until told where to put them.
            self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                        {"behavior": "allow", "downloadPath": str(self.downloads)})
        except BaseException:
            self.quit()
            raise

    def console_errors(self):
        return [entry["message"] for entry in self.driver.get_log("browser") if entry.get("level") == "SEVERE"]

    def set_viewport(self, width, height):
        # A desktop viewport of exactly this size (no phone emulation: every engine alike).
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})

    def quit(self):
        try:
            if getattr(self, "driver", None) is not None:
                super().quit()
        finally:
            shutil.rmtree(self.folder, ignore_errors=True)


class WebKit(SeleniumEngine):
    """WebKitGTK's MiniBrowser through WebKitWebDriver, on an Xvfb display of its own."""

    name = "webkit"
    BROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
    # The MiniBrowser window's toolbar is at least 447 pixels wide, which would keep a phone's
    # viewport from being set. GTK's user style sheet shrinks it to nothing; it does not touch
    # the web content, whose controls WebKit draws itself.
    GTK_CSS = ("headerbar, toolbar, toolbar *, entry, button, label, image, box, progressbar"
               " { min-width: 0; min-height: 0; padding: 0; margin: 0; border-width: 0; font-size: 1px; }\n")

    def __init__(self):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="vok-webkit-"))
        self.display = self.service = None
        try:
            self._start()
        except BaseException:
            self._stop_processes()
            raise

    def _start(self):
        from selenium import webdriver
        from selenium.webdriver.webkitgtk.options import Options

        (self.folder / "gtk-3.0").mkdir()
        (self.folder / "gtk-3.0" / "gtk.css").write_text(self.GTK_CSS)
        # WebKitGTK saves a download without asking into the XDG download folder, read from here.
        self.downloads = self.folder / "downloads"
        self.downloads.mkdir()
        (self.folder / "user-dirs.dirs").write_text(f'XDG_DOWNLOAD_DIR="{self.downloads}"\n')
        # Xvfb picks a free display and writes its number once it accepts clients.
        read_end, write_end = os.pipe()
        self.display = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "2560x1600x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end, "rb") as numbers:
            number = numbers.readline().strip().decode()
        if not number.isdigit():
            raise RuntimeError("Xvfb did not start (is the xvfb package installed?)")
        # Xvfb has no GPU: WebKit's GL compositing would run on Mesa's software renderer there,
        # which took two fifths of the tests' CPU. Without it WebKit draws the same page itself.
        environment = dict(os.environ, DISPLAY=":" + number, XDG_CONFIG_HOME=str(self.folder),
                           WEBKIT_DISABLE_COMPOSITING_MODE="1")
        environment.pop("WAYLAND_DISPLAY", None)
        port = free_port()
        log = open(self.folder / "driver.log", "wb")
        self.service = subprocess.Popen(["/usr/bin/WebKitWebDriver", f"--port={port}"], env=environment,
                                        stdout=log, stderr=subprocess.STDOUT)
        log.close()
        url = f"http://127.0.0.1:{port}"
        wait_for_http(url + "/status", self.service, "WebKitWebDriver", self.folder / "driver.log")
        options = Options()
        options.binary_location = self.BROWSER
        options.add_argument("--automation")
        options._caps.pop("platform", None)  # selenium's own default, which it then warns is no W3C name
        super().__init__(webdriver.Remote(command_executor=url, options=options))

    def set_viewport(self, width, height):
        # Only the window can be sized; its toolbar takes what it takes, so size it by what the
        # toolbar takes now, then measure and correct should that change.
        wanted = [width, height]
        toolbar = self.execute("return [outerWidth - innerWidth, outerHeight - innerHeight];")
        window = [wanted[0] + toolbar[0], wanted[1] + toolbar[1]]
        for _ in range(3):
            self.driver.set_window_rect(width=window[0], height=window[1])
            inner = self.execute_async(
                "const [wanted, done] = [arguments[0], arguments[arguments.length - 1]];"
                "const end = performance.now() + 5000;"
                "(function poll() {"
                "  if ((innerWidth === wanted[0] && innerHeight === wanted[1]) || performance.now() > end)"
                "    done([innerWidth, innerHeight]);"
                "  else requestAnimationFrame(poll);"
                "})();", wanted)
            if inner == wanted:
                return
            window = [window[0] + wanted[0] - inner[0], window[1] + wanted[1] - inner[1]]

    def quit(self):
        try:
            self.driver.quit()
        finally:
            self._stop_processes()

    def _stop_processes(self):
        for process in (self.service, self.display):
            if process is not None:
                stop_process(process)
        shutil.rmtree(self.folder, ignore_errors=True)


class BridgeError(AssertionError):
    """The Firefox bridge failed, or a script in the page threw; the message says which."""


class Firefox(Engine):
    """Firefox ESR through firefox_bridge.mjs (puppeteer-core over WebDriver BiDi).

    The bridge answers each request with its id; an answer to an older request (one whose
    wait ran out) is never taken for the answer to a newer one.
    """

    name = "firefox"
    BRIDGE = pathlib.Path(__file__).resolve().parent / "firefox_bridge.mjs"
    TIMEOUT = 600  # seconds for one request; the page's own waits end sooner, with a reason

    def __init__(self):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="vok-firefox-"))
        self.downloads = self.folder / "downloads"
        self.downloads.mkdir()
        self.requests = 0
        log = open(self.folder / "bridge.log", "wb")
        self.process = subprocess.Popen(
            ["node", str(self.BRIDGE), json.dumps({"executable": "/usr/bin/firefox-esr",
                                                   "width": DEFAULT_VIEWPORT[0], "height": DEFAULT_VIEWPORT[1],
                                                   "downloads": str(self.downloads)})],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log, cwd=self.folder)
        log.close()
        try:
            hello = self._read_line(120)
        except BridgeError:
            self.quit()
            raise
        if not hello.get("ready"):
            self.quit()
            raise BridgeError(hello.get("error") or f"the Firefox bridge said {hello}")
        self.version = hello.get("version")

    def _read_line(self, timeout):
        import select
        end = time.monotonic() + timeout
        line = b""
        while not line.endswith(b"\n"):
            left = end - time.monotonic()
            if left <= 0 or not select.select([self.process.stdout], [], [], left)[0]:
                raise BridgeError(f"the Firefox bridge gave no answer within {timeout} s")
            piece = self.process.stdout.readline()
            if not piece:
                raise BridgeError("the Firefox bridge ended: " + self._log_tail())
            line += piece
        return json.loads(line)

    def _log_tail(self):
        try:
            return (self.folder / "bridge.log").read_text(errors="replace")[-2000:] or "(it wrote nothing)"
        except OSError:
            return "(no log)"

    def request(self, op, timeout=None, **fields):
        self.requests += 1
        number = self.requests
        try:
            self.process.stdin.write((json.dumps({"id": number, "op": op, **fields}) + "\n").encode())
            self.process.stdin.flush()
        except BrokenPipeError:
            raise BridgeError("the Firefox bridge ended: " + self._log_tail()) from None
        while True:
            answer = self._read_line(timeout or self.TIMEOUT)
            if answer.get("id") is not None and answer["id"] < number:
                continue  # the late answer to a request whose wait ran out
            if answer.get("id") != number:
                raise BridgeError(f"the Firefox bridge answered request {answer.get('id')} to request {number}")
            if "error" in answer:
                raise BridgeError(f"{op}: {answer['error']}")
            return answer.get("value")

    def get(self, url):
        self.request("goto", url=url)

    def execute(self, script, *args):
        return self.request("eval", script=script, args=list(args))

    def execute_async(self, script, *args):
        return self.request("evalAsync", script=script, args=list(args))

    def console_errors(self):
        return self.request("consoleErrors")

    def set_viewport(self, width, height):
        self.request("viewport", width=width, height=height)

    def screenshot_png(self):
        return base64.b64decode(self.request("screenshot"))

    def press_keys(self, keys):
        self.request("keys", keys=[" " if key == "Space" else key for key in keys])

    def type_text(self, text):
        self.request("type", text=text)

    def click_at(self, x, y):
        self.request("click", x=x, y=y)

    def drag(self, points, pointer="mouse"):
        self.request("drag", points=[list(point) for point in points], pointer=pointer)

    def set_files(self, element_id, paths):
        self.request("files", element=element_id, paths=[str(path) for path in paths])

    def quit(self):
        try:
            if self.process.poll() is None:
                self.request("close", timeout=30)
        except BridgeError:
            pass
        finally:
            try:
                self.process.stdin.close()
            except OSError:
                pass
            stop_process(self.process)
            self.process.stdout.close()
            shutil.rmtree(self.folder, ignore_errors=True)


def make_browser(engine="chromium"):
    """A started browser of this engine at the default viewport."""
    made = {"chromium": Chromium, "firefox": Firefox, "webkit": WebKit}[engine]()
    try:
        made.set_viewport(*DEFAULT_VIEWPORT)
    except BaseException:
        made.quit()
        raise
    return made


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_for_http(url, process, what, log, timeout=60):
    """Waits until `url` answers, or fails naming `what` if its process ends or the time runs out."""
    end = time.monotonic() + timeout
    while True:
        try:
            with urllib.request.urlopen(url, timeout=5):
                return
        except OSError:
            if process.poll() is not None or time.monotonic() > end:
                told = pathlib.Path(log).read_text(errors="replace")[-2000:] if pathlib.Path(log).exists() else ""
                raise RuntimeError(f"{what} did not start: {told}") from None
            time.sleep(0.05)


def stop_process(process):
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


# What each engine needs installed, and from where.
ENGINE_PIECES = {
    "chromium": [("/usr/bin/chromium", "Debian's chromium"), ("/usr/bin/chromedriver", "Debian's chromium-driver")],
    "firefox": [("/usr/bin/firefox-esr", "Debian's firefox-esr")],
    "webkit": [("/usr/bin/WebKitWebDriver", "Debian's webkit2gtk-driver"),
               ("/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser", "Debian's webkit2gtk-driver"),
               ("/usr/bin/Xvfb", "Debian's xvfb")],
}


def missing_engine_pieces(engine):
    """What this engine needs and cannot find, one line each."""
    problems = [f"{path} is missing: install {package}" for path, package in ENGINE_PIECES[engine]
                if not os.access(path, os.X_OK)]
    if engine == "firefox":
        if shutil.which("node") is None:
            problems.append("node is missing: the Firefox bridge runs on it")
        if not (REPO / "web" / "node_modules" / "puppeteer-core" / "package.json").is_file():
            problems.append("web/node_modules/puppeteer-core is missing: run `npm ci --prefix web`")
    return problems
