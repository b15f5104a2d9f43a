"""The page takes its limits from the module, which has them from the library: the speed bar's
range and start, and the picture's size, which must be the desktop's."""


def test_speed_bar_and_canvas_follow_the_modules_limits(page, vok_sim):
    page.open()
    limits = page.call("return (await window.vokSim.vocabulary()).limits;")
    bar = page.js("const bar = document.getElementById('speed'); return [bar.min, bar.max, bar.value];")
    assert bar == [str(limits["speed"]["max"]), str(limits["speed"]["min"]), str(limits["speed"]["start"])]
    height, width, _ = vok_sim.picture(1, stop_at_frame=1).shape
    assert limits["picture"] == {"width": width, "height": height}
    canvas = page.js("const c = document.getElementById('picture');"
                     "return [c.width, c.height, c.getBoundingClientRect().width, c.getBoundingClientRect().height];")
    assert canvas == [width, height, width, height], "the canvas is not the picture's size, pixel for pixel"
