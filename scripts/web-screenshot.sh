#!/usr/bin/env bash
# Makes a screenshot of the page's window in headless Chromium at the end of a run with the
# default mixes, played at full speed: build/docs/web_page.png, or OUTPUT.png (docs/web_page.png
# refreshes the guide's). Usage: bash scripts/web-screenshot.sh [OUTPUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-build/docs/web_page.png}
mkdir -p "$(dirname "$output")"

bash scripts/install-deps.sh
bash scripts/build-web.sh build/web >/dev/null
/usr/bin/python3 - "$output" <<'PYTHON'
import io, subprocess, sys
from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.support.ui import WebDriverWait

server = subprocess.Popen([sys.executable, "-m", "http.server", "--bind", "127.0.0.1", "0", "-d", "build/web"],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
try:
    port = server.stdout.readline().split(" port ")[1].split(" ")[0]  # "Serving HTTP on ... port N ..."
    options = Options()
    for argument in ("--headless=new", "--no-sandbox", "--window-size=1160,1060", "--hide-scrollbars"):
        options.add_argument(argument)
    options.binary_location = "/usr/bin/chromium"
    driver = webdriver.Chrome(options=options)
    try:
        driver.get(f"http://127.0.0.1:{port}/?seed=12345&speed=0&start")
        # The page puts a state's picture on the canvas before it says it reached the state.
        WebDriverWait(driver, 60).until(lambda d: d.execute_script("return document.body.dataset.state") == "done")
        # Cut below the window, where the page's background is: no line of text cut in half.
        bottom = driver.execute_script(
            "return Math.ceil(document.querySelector('.window').getBoundingClientRect().bottom) + 12;")
        shot = Image.open(io.BytesIO(driver.get_screenshot_as_png()))
        scale = shot.width / driver.execute_script("return innerWidth;")
        shot.crop((0, 0, shot.width, min(shot.height, round(bottom * scale)))).save(sys.argv[1])
    finally:
        driver.quit()
finally:
    server.terminate()
PYTHON
echo "Wrote $output"
