"""The page without the server: after one visit its service worker keeps the whole site, so a
run and a study play with the server stopped; a new build replaces the kept one on the next
visit. The site can be installed as an app: its manifest names it, its icons and its start."""

import json

import page_driver
from test_runs import assert_same_run

# Resolves once the service worker controls the page; to the names of the site's caches
# and the paths (from the site's folder) of what they keep.
CONTROLLED = """
const [timeout] = arguments; const end = performance.now() + timeout;
if (!('serviceWorker' in navigator)) throw new Error('this browser has no service workers');
while (!navigator.serviceWorker.controller && performance.now() < end)
  await new Promise((resolve) => setTimeout(resolve, 20));
if (!navigator.serviceWorker.controller) throw new Error('no service worker took the page over');
const site = new URL('./', location.href).href;
const names = (await caches.keys()).filter((name) => name.startsWith('vok-sim-site-'));
const kept = [];
for (const name of names) {
  for (const request of await (await caches.open(name)).keys()) kept.push(request.url.slice(site.length));
}
return {names, kept};
"""


def controlled(page, timeout=60):
    return page.call(CONTROLLED, timeout * 1000)


def site_files(site):
    """The paths of the served site, the service worker's own script aside (never kept)."""
    return sorted(str(path.relative_to(site.root)) for path in site.root.rglob("*")
                  if path.is_file() and path.name != "sw.js")


def visit_then_stop_the_server(page, server):
    """A first visit that leaves the whole site kept, then the server stopped (the page
    fixture serves it again after the test)."""
    page.open()
    kept = controlled(page)
    assert len(kept["names"]) == 1, f"not one kept build: {kept['names']}"
    missing = sorted(set(site_files(server) + [""]) - set(kept["kept"]))
    assert not missing, f"not kept for offline visits: {missing}"
    server.stop()


def test_the_page_plays_a_run_with_the_server_stopped(page, server, vok_sim):
    visit_then_stop_the_server(page, server)
    page.open("seed=5&speed=0&start")
    page.wait_state("done")
    assert len(page.figures_table()) > 10, "the run ended without its figures"
    assert_same_run(page.run(5), vok_sim.run_json(5))


def test_the_page_plays_a_study_with_the_server_stopped(page, server, vok_sim):
    # The study's workers load the module themselves: they too must find it kept.
    visit_then_stop_the_server(page, server)
    page.open()
    assert page.batch(60, 3, threads=2) == vok_sim.batch_json(60, 3)


def test_a_new_build_replaces_the_kept_one_on_the_next_visit(page):
    site = page_driver.SiteServer(instant_probes=True)  # a site of its own, changed below
    try:
        page.base_url = site.url
        page.open()
        first = controlled(page)["names"]
        # What build-web.sh makes of a new build: other files, and so another hash in sw.js.
        index = site.root / "index.html"
        index.write_text(index.read_text().replace("</body>", "<!-- a later build -->\n</body>"))
        worker = site.root / "sw.js"
        text = worker.read_text()
        hash_start = text.index("hash: '") + len("hash: '")
        worker.write_text(text[:hash_start] + "later" + text[text.index("'", hash_start):])

        page.open()  # the browser looks for a new sw.js on every visit
        names = page.call(
            "const [timeout] = arguments; const end = performance.now() + timeout;"
            "let names = await caches.keys();"
            "while (!(names.length === 1 && names[0].endsWith('-later')) && performance.now() < end) {"
            "  await new Promise((resolve) => setTimeout(resolve, 20)); names = await caches.keys(); }"
            "return names;", 60000)
        assert names == ["vok-sim-site-later"], f"kept before {first}, now {names}"

        site.stop()
        page.open()
        assert "a later build" in page.js("return document.body.innerHTML;"), "offline, the old build came back"
        assert controlled(page)["names"] == ["vok-sim-site-later"]
    finally:
        site.close()


def test_the_manifest_makes_the_site_an_app(page, server):
    page.open()
    manifest = page.call("const link = document.querySelector('link[rel=manifest]');"
                         "const response = await fetch(link.href); return await response.text();")
    app = json.loads(manifest)
    assert app["name"] == "VOK_SIM_2001" and app["display"] == "standalone" and app["start_url"] == "./"
    assert app["theme_color"] == page.js("return document.querySelector('meta[name=theme-color]').content;")
    sizes = {icon["sizes"] for icon in app["icons"] if icon["type"] == "image/png"}
    assert {"192x192", "512x512"} <= sizes, sizes
    for icon in app["icons"]:
        assert (server.root / icon["src"]).is_file(), f"the manifest names a missing icon {icon['src']}"
        if icon["type"] == "image/png":
            shape = page_driver.decode_png((server.root / icon["src"]).read_bytes()).shape
            assert f"{shape[1]}x{shape[0]}" == icon["sizes"], f"{icon['src']} is {shape[1]}x{shape[0]}"
