#!/usr/bin/python3
"""The tuning page in headless Chromium against the native build.

For a default and a tuned set of options, in the page's scripted mode:
  - every level of both textures (window.swellTexels) equals libswell's for
    the same options and clock schedule, with the SIMD128 and the plain module;
  - the #water canvas agrees with swell-preview's shaded.png within a mean
    absolute difference of 3 of 255 per channel;
  - the #setup text equals swell-preview --setup's output.
And the page itself: every control reachable by Tab and labelled, a tuning
typed in lands in the URL and a link to it brings it back, the plain module
where wasm SIMD is missing, a clear error where WebGL2 is.

  browser_test.py --site build/wasm/site --native build/native [--screenshot PNG]

Prints one line per check and "N passed, N failed"; exits 1 on a failure.
"""
import argparse
import base64
import re
import subprocess
import sys
import traceback
import urllib.parse
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from browser_session import browser, open_page, serve  # noqa: E402
import native  # noqa: E402

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

MAX_MEAN_DIFFERENCE = 3.0  # of 255, per channel

OPTION_SETS = {
    "default": {"frames": 90, "fps": 30, "width": 480, "height": 270},
    "tuned": {"frames": 90, "fps": 30, "width": 480, "height": 270, "octaves": 12, "falloff": 0.6,
              "speed": 3.5, "multiplier": 1.4,
              "set": ["Sun strength=6", "Noise scale=0.5", "Projector elevation=4.5", "water colour Green=0.4",
                      "Sun location horizontal=0.7"]},
}


class Results:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, name, fn):
        try:
            detail = fn()
            self.passed += 1
            print(f"PASS {name}" + (f": {detail}" if detail else ""), flush=True)
        except Exception as error:  # a failed check names itself and goes on
            self.failed += 1
            print(f"FAIL {name}: {error}", flush=True)
            if not isinstance(error, AssertionError):
                traceback.print_exc()


def page_query(options, module=None):
    pairs = [(k, str(options[k])) for k in native.TUNING_KEYS + ("frames", "fps", "width", "height", "paused-at")
             if k in options]
    pairs += [("set", s) for s in options.get("set", [])]
    if module:
        pairs.append(("module", module))
    return "index.html?" + urllib.parse.urlencode(pairs, quote_via=urllib.parse.quote)


def canvas_pixels(driver):
    """The #water canvas as (width, height, RGB bytes), read through a 2D canvas."""
    width, height, data = driver.execute_script("""
        const water = document.getElementById('water');
        const copy = document.createElement('canvas');
        copy.width = water.width; copy.height = water.height;
        const context = copy.getContext('2d');
        context.drawImage(water, 0, 0);
        const rgba = context.getImageData(0, 0, copy.width, copy.height).data;
        let text = '';
        for (let i = 0; i < rgba.length; i += 0x8000)
          text += String.fromCharCode.apply(null, rgba.subarray(i, i + 0x8000));
        return [copy.width, copy.height, btoa(text)];""")
    rgba = base64.b64decode(data)
    rgb = bytearray()
    for i in range(0, len(rgba), 4):
        rgb += rgba[i:i + 3]
    return width, height, bytes(rgb)


def page_texels(driver):
    levels = driver.execute_script("""
        const out = [];
        for (let t = 0; t < 2; ++t) for (let l = 0; l < 8; ++l) out.push(Array.from(window.swellTexels(t, l)));
        return out;""")
    return {(t, level): levels[t * native.LEVELS + level] for t in range(2) for level in range(native.LEVELS)}


def compare_texels(page, expected):
    for key in sorted(expected):
        got, want = page[key], expected[key]
        assert len(got) == len(want), f"texture {key[0]} level {key[1]}: {len(got)} texels, not {len(want)}"
        for i, (a, b) in enumerate(zip(got, want)):
            assert a == b, (f"texture {key[0]} level {key[1]} texel {i} (row {i // (native.SIDE >> key[1])}): "
                            f"page {a}, libswell {b}")
    distinct = len(set(expected[(0, 0)]))
    assert distinct > 100, f"the reference's level 0 has only {distinct} distinct texels: no water to compare"
    return f"16 levels equal, {distinct} distinct texels in texture 0 level 0"


def compare_pictures(page, preview):
    (pw, ph, prgb), (qw, qh, qrgb) = page, preview
    assert (pw, ph) == (qw, qh), f"canvas {pw}x{ph}, shaded.png {qw}x{qh}"
    sums = [0, 0, 0]
    for i in range(0, len(prgb)):
        sums[i % 3] += abs(prgb[i] - qrgb[i])
    means = [s / (pw * ph) for s in sums]
    worst = max(means)
    assert worst <= MAX_MEAN_DIFFERENCE, f"mean absolute differences {means} (of 255) exceed {MAX_MEAN_DIFFERENCE}"
    # The comparison must see water: a flat picture would agree with anything flat.
    spread = max(qrgb[1::3]) - min(qrgb[1::3])
    assert spread > 40, f"shaded.png's green spans only {spread}: nothing to compare"
    return "mean absolute difference per channel " + ", ".join(f"{m:.2f}" for m in means)


def check_option_sets(results, driver, base, library, preview):
    for name, options in OPTION_SETS.items():
        expected = library.texels(options)
        shaded, setup = native.run_preview(preview, options)
        for module in ("simd", "plain"):
            def texels_equal(module=module):
                error = open_page(driver, base + page_query(options, module))
                assert error is None, f"the page reported: {error}"
                got = driver.execute_script("return document.body.dataset.module")
                assert got == ("simd128" if module == "simd" else "plain"), f"the page ran the {got} module"
                return compare_texels(page_texels(driver), expected)
            results.check(f"{name}: texels of the {module} module equal libswell's", texels_equal)

        def picture():
            error = open_page(driver, base + page_query(options))
            assert error is None, f"the page reported: {error}"
            return compare_pictures(canvas_pixels(driver), shaded)
        results.check(f"{name}: the canvas agrees with swell-preview's shaded.png", picture)

        def setup_text():
            text = driver.execute_script("return document.getElementById('setup').textContent")
            assert text == setup, f"page:\n{text}\npreview --setup:\n{setup}"
            return f"{len(setup.splitlines())} lines equal"
        results.check(f"{name}: the set-up block equals swell-preview --setup", setup_text)


def check_refusals(results, driver, base):
    """Options the preview refuses are refused with its reason; a value stays
    one value whatever it holds (a NUL adds no option), and a number outside
    an entry's range, infinities and NaNs included, is refused with the
    range and the unit."""
    cases = [("frames=x", "--frames: 'x' is not a whole number"),
             ("frames=10&set=Nothing%3D1", "Nothing"),
             ("frames=10&out=here", "the page takes no option 'out'"),
             ("frames=10&setup=1", "the page takes no option 'setup'"),
             ("frames=10&colour=red", "unknown option '--colour' (--help lists the options)"),
             ("frames=10&fr%00ames=1", "'--fr\\x00ames' holds a control character"),
             ("frames=30&every=2", "the page takes no option 'every': drop it from the link"),
             ("time=3&frames=10", "--time replaces the clock schedule: give --frames or --time, not both"),
             ("time=soon", "--time: 'soon' is not a finite number"),
             ("time=3&seed=x", "--seed: 'x' is not a whole number from 0 to 4294967295"),
             ("frames=40&octaves=4%00--octaves%0012",
              "--octaves: '4\\x00--octaves\\x0012' holds a control character, which no value takes"),
             ("frames=4000%00--every%0040", "--frames: '4000\\x00--every\\x0040' holds a control character"),
             ("frames=2000000000%00--every%0010000000", "holds a control character, which no value takes"),
             ("frames=10&falloff=inf", "--falloff: \"Noise falloff\" takes -1 to 2 (ratio), not 'inf'"),
             ("frames=10&speed=-Infinity",
              "--speed: \"Animation speed\" takes -20 to 20 (base frames per second), not '-Infinity'"),
             ("frames=10&multiplier=nan", "--multiplier: \"Animation multi\" takes 0 to 4 (ratio), not 'nan'"),
             ("frames=10&set=Noise%20falloff%3DInfinity",
              "--set: \"Noise falloff\" takes -1 to 2 (ratio), not 'Infinity'"),
             ("frames=10&octaves=100", "--octaves: \"Octaves\" takes 1 to 32 (octaves), not '100'"),
             ("frames=10&set=Octaves%3D1%0A", "holds a control character")]
    for query, reason in cases:
        def refused(query=query, reason=reason):
            error = open_page(driver, base + "index.html?" + query)
            assert error is not None and reason in error, f"error {error!r}, expected one naming {reason!r}"
            ready = driver.execute_script("return document.body.dataset.ready || null")
            assert ready is None, "the page says it is ready as well"
            return error
        results.check(f"refuses ?{query}", refused)

    # In the interactive mode a refused value is left out of the link (one
    # line says so) and its control stays at its default: the value after
    # the NUL never became an option.
    interactive = [("octaves=4%00--octaves%0012", "holds a control character", "5", "8"),
                   ("falloff=inf", "\"Noise falloff\" takes -1 to 2 (ratio), not 'inf'", "1", "0.7"),
                   ("set=Sun%20strength%3D-inf", "\"Sun strength\" takes 0 to 50 (ratio), not '-inf'", "16", "12")]
    for query, reason, index, default in interactive:
        def refused_live(query=query, reason=reason, index=index, default=default):
            wait_interactive(driver, base + "index.html?" + query)
            said = driver.find_element(By.ID, "messages").text
            assert reason in said and "left out" in said, f"messages: {said!r}"
            value = driver.find_element(By.ID, f"control-{index}").get_attribute("value")
            assert value == default, f"control {index} shows {value}, not the default {default}"
            link = urllib.parse.parse_qs(urllib.parse.urlsplit(driver.current_url).query)
            assert link == {}, f"query {link}"
            return said
        results.check(f"interactive refuses ?{query}", refused_live)


def wait_interactive(driver, url):
    driver.get(url)
    WebDriverWait(driver, 60).until(lambda d: d.execute_script(
        "return !!(document.body.dataset.module || document.body.dataset.error)"))
    WebDriverWait(driver, 30).until(lambda d: d.find_element(By.ID, "cost").text.startswith("update"))


def check_interactive(results, driver, base, screenshot, preview):
    def labelled_and_reachable():
        wait_interactive(driver, base + "index.html")
        controls = driver.execute_script("""
            return Array.from(document.querySelectorAll('input, select, button')).map(e => {
              const label = (e.labels && e.labels.length ? e.labels[0].textContent : '') ||
                            e.getAttribute('aria-label') || (e.tagName === 'BUTTON' ? e.textContent : '');
              return [e.id || e.getAttribute('aria-label'), label.trim()];
            });""")
        errors = driver.execute_script(
            "return Array.from(document.querySelectorAll('#messages .error')).map(e => e.textContent)")
        assert not errors, f"the page says: {errors}"
        assert len(controls) >= 30, f"only {len(controls)} controls"
        unlabelled = [c for c, label in controls if not label]
        assert not unlabelled, f"controls without a label: {unlabelled}"
        driver.execute_script("document.activeElement && document.activeElement.blur(); window.scrollTo(0, 0)")
        body = driver.find_element(By.TAG_NAME, "body")
        reached = set()
        for _ in range(len(controls) + 10):
            body.send_keys(Keys.TAB) if not reached else driver.switch_to.active_element.send_keys(Keys.TAB)
            reached.add(driver.execute_script(
                "const e = document.activeElement; return e.id || e.getAttribute('aria-label')"))
        missed = [c for c, _ in controls if c not in reached]
        assert not missed, f"not reached by Tab: {missed}"
        return f"{len(controls)} controls, each labelled and reached by Tab"
    results.check("interactive: every control labelled and reachable by keyboard", labelled_and_reachable)

    def typed_tuning_in_link():
        wait_interactive(driver, base + "index.html")
        box = driver.find_element(By.ID, "control-16")  # Sun strength
        box.send_keys(Keys.CONTROL, "a")
        box.send_keys("7.5", Keys.TAB)
        # The table's Octaves entry is Noiseinit's octaves argument: the link
        # and the set-up block give it as the argument.
        octaves = driver.find_element(By.ID, "control-5")
        octaves.send_keys(Keys.CONTROL, "a")
        octaves.send_keys("11", Keys.TAB)
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(driver.current_url).query)
        assert query.get("octaves") == ["11"] and query.get("set") == ["Sun strength=7.5"], f"query {query}"
        setup = driver.find_element(By.ID, "setup").text
        assert setup.startswith("// Noiseinit(128, 0, 11, 0.7, 2, 1.25);"), setup
        assert "0.26, 7.5}" in setup, setup
        link = driver.current_url
        # A part of a link the preview would refuse with what came before it
        # (an argument and its entry both given) is left out with the
        # preview's reason; the page starts from the rest.
        wait_interactive(driver, base + "index.html?octaves=12&set=Octaves%3D9")
        said = driver.find_element(By.ID, "messages").text
        assert "two values" in said and "left out" in said, f"messages: {said!r}"
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(driver.current_url).query)
        assert query == {"octaves": ["12"]}, f"query {query}"
        wait_interactive(driver, link)
        assert driver.find_element(By.ID, "control-16").get_attribute("value") == "7.5"
        assert driver.find_element(By.ID, "control-5").get_attribute("value") == "11"
        assert driver.find_element(By.ID, "setup").text == setup, "the link gives another set-up block"
        return urllib.parse.unquote(urllib.parse.urlsplit(link).query)
    results.check("interactive: a typed tuning is kept in the link, and the link brings it back", typed_tuning_in_link)

    def controls_are_the_description():
        # The entries as swell-preview --help lists them from their
        # descriptions: number, name, kind, default, range and unit.
        listing = subprocess.run([str(preview), "--help"], capture_output=True, text=True, check=True).stdout
        row = re.compile(r"^  ([ \d]\d) (.{31}) (\S+) +(\S+) +(.+?)(  \(--\w+\))?$")
        entries = [m.groups() for m in map(row.match, listing.splitlines()) if m]
        assert len(entries) == 24, f"{len(entries)} entries in swell-preview --help"
        wait_interactive(driver, base + "index.html")
        others = driver.find_element(By.CSS_SELECTOR, "fieldset.others").text
        drawn = 0
        for number, name, kind, default, range_text, _ in entries:
            index, name = int(number), name.rstrip()
            found = driver.find_elements(By.ID, f"control-{index}")
            if not found:
                assert f"#{index} {name}" in others, f"entry {index} is neither a control nor listed: {others!r}"
                continue
            drawn += 1
            label = driver.find_element(By.CSS_SELECTOR, f"label[for='control-{index}']").text
            assert label.startswith(f"#{index} {name}"), f"control {index} is labelled {label!r}"
            hint = driver.find_element(By.ID, f"control-{index}-hint").text
            tail = f"({kind}, default {default})" if kind == "bool" else f"({kind}, default {default}, {range_text})"
            assert hint.endswith(tail), f"entry {index}: hint {hint!r}, expected it to end {tail!r}"
            if kind != "bool":
                low, high = re.match(r"(\S+) to (\S+) ", range_text).groups()
                box = found[0]
                assert float(box.get_attribute("min")) == float(low) and float(box.get_attribute("max")) == float(high), \
                    f"entry {index}: the box takes {box.get_attribute('min')} to {box.get_attribute('max')}"
        # Each value once: one control per entry, and none for the four
        # arguments apart from their entries.
        ids = driver.execute_script("return Array.from(document.querySelectorAll('input[id]')).map(e => e.id)")
        assert len(ids) == len(set(ids)), f"a control twice: {ids}"
        for key in ("octaves", "falloff", "speed", "multiplier"):
            assert f"control-{key}" not in ids, f"{key} has a control of its own beside its entry"
        # The page's own controls (the size, the wind and the camera) name
        # their unit once, in the range: "... (default 0, -3.1416 to 3.1416
        # (radians))", never "radians ... (radians)".
        for key in ("size", "wind-direction", "wind-speed", "yaw", "distance"):
            hint = driver.find_element(By.ID, f"control-{key}-hint").text
            unit = re.search(r"\d to \S+ \(([^()]+)\)\)$", hint)
            assert unit and hint.count(unit.group(1)) == 1, f"{key}: the hint {hint!r} names its unit twice or not at all"
        return f"{drawn} entries as controls, {24 - drawn} listed, each as its description says"
    results.check("interactive: the controls are the entries' descriptions, each value once", controls_are_the_description)

    def typed_value_out_of_range():
        wait_interactive(driver, base + "index.html?set=Sun%20strength%3D7.5")
        before = driver.current_url
        cases = [("5", "100", "\"Octaves\" takes 1 to 32 (octaves), not '100'", "8"),
                 ("1", "-5", "\"Noise falloff\" takes -1 to 2 (ratio), not '-5'", "0.7"),
                 ("13", "2", "\"Sun location vertical\" takes 0 to 1.5708 (radians from the zenith), not '2'", "1.09"),
                 ("size", "5000", "\"size\" takes 1 to 1024 (vertices per side), not '5000'", "128")]
        said = []
        for index, typed, refusal, kept in cases:
            box = driver.find_element(By.ID, f"control-{index}")
            box.send_keys(Keys.CONTROL, "a")
            box.send_keys(typed, Keys.TAB)
            shown = driver.find_element(By.ID, f"control-{index}-refusal").text
            assert shown == refusal, f"control {index} says {shown!r}, not {refusal!r}"
            assert box.get_attribute("aria-invalid") == "true", f"control {index} is not marked invalid"
            assert box.get_attribute("value") == kept, f"control {index} shows {box.get_attribute('value')}"
            assert driver.current_url == before, f"the link changed to {driver.current_url}"
            said.append(shown)
        # A value in range is taken and the refusal goes.
        box = driver.find_element(By.ID, "control-5")
        box.send_keys(Keys.CONTROL, "a")
        box.send_keys("12", Keys.TAB)
        assert driver.find_element(By.ID, "control-5-refusal").text == ""
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(driver.current_url).query)
        assert query.get("octaves") == ["12"], f"query {query}"
        return "; ".join(said)
    results.check("interactive: a value typed out of range is refused at the control with its range and unit",
                  typed_value_out_of_range)

    if screenshot:
        def take_screenshot():
            wait_interactive(driver, base + "index.html")
            # A second of animation, so that the cost line shows its full mean.
            WebDriverWait(driver, 30).until(lambda d: "last 30" in d.find_element(By.ID, "cost").text)
            Path(screenshot).parent.mkdir(parents=True, exist_ok=True)
            assert driver.save_screenshot(str(screenshot))
            return str(screenshot)
        results.check("screenshot of the page", take_screenshot)


# Links an artist may be sent: each leaves the page whole (controls, block
# and canvas), names in one line what it left out, and Reset clears it.
HOSTILE_LINKS = [
    ("fps=30&every=2&out=here", ["'fps=30'", "'every=2'", "'out=here'", "scripted mode", "drop it"]),
    ("width=100&height=50", ["'width=100'", "'height=50'", "run option"]),
    ("octaves=abc", ["'octaves=abc'", "'abc'"]),
    ("octaves=4&octaves=6", ["'octaves=4'", "given again"]),
    ("nosuch=1&wind-speed=2", ["'nosuch=1'", "unknown option '--nosuch'"]),
    ("x" * 3000 + "=1", ["x" * 40 + "... (3000 characters)=1'"]),
    ("set=" + urllib.parse.quote("<img src=x onerror=alert(1)>=1"), ["<img src=x onerror=alert(1)>", "unknown parameter"]),
    ("seed=-1", ["'seed=-1'"]),
    ("distance=0&yaw=inf", ["'distance=0'", "'yaw=inf'"]),
    ("paused-at=soon", ["'paused-at=soon'"]),
    ("set=Octaves%3D9&octaves=12", ["two values"]),
    ("octaves=" + "9" * 500, ["(500 characters)"]),
    ("set=Noise%20strength%3D1%00", ["'set=Noise strength=1", "control character"]),
]


def link_state(driver):
    return driver.execute_script("""
        const notices = Array.from(document.querySelectorAll('#messages .link-notice')).map(e => e.textContent);
        const canvas = document.getElementById('water');
        return {notices, controls: document.querySelectorAll('#controls input').length,
                setup: document.getElementById('setup').textContent,
                canvas: canvas ? canvas.width * canvas.height : 0,
                injected: document.querySelectorAll('#messages img').length,
                errors: Array.from(document.querySelectorAll('#messages .error')).map(e => e.textContent)};""")


def check_hostile_links(results, driver, base, default_setup):
    for query, named in HOSTILE_LINKS:
        def whole(query=query, named=named):
            wait_interactive(driver, base + "index.html?" + query)
            state = link_state(driver)
            assert state["controls"] >= 30 and state["canvas"] > 0, f"the page is not whole: {state}"
            assert state["setup"].startswith("// Noiseinit("), f"block {state['setup']!r}"
            assert not state["errors"] and not state["injected"], f"the page says: {state}"
            assert len(state["notices"]) == 1, f"notices {state['notices']}"
            notice = state["notices"][0]
            assert "\n" not in notice, f"the notice is more than one line: {notice!r}"
            for part in named:
                assert part in notice, f"the notice does not name {part!r}: {notice!r}"
            driver.find_element(By.ID, "reset").click()
            after = link_state(driver)
            url = urllib.parse.urlsplit(driver.current_url)
            assert url.query == "", f"Reset left the query {url.query!r}"
            assert not after["notices"], f"Reset left the notice {after['notices']}"
            assert after["setup"] == default_setup, f"after Reset:\n{after['setup']}\ndefaults:\n{default_setup}"
            return notice[:120]
        results.check(f"hostile link ?{query[:40]}: the page is whole, says what it left out, Reset clears it", whole)

    def taken():
        query = "wind-speed=2&wind-direction=1.57&seed=5"
        wait_interactive(driver, base + "index.html?" + query)
        state = link_state(driver)
        assert not state["notices"] and not state["errors"], f"the page says: {state}"
        got = urllib.parse.parse_qs(urllib.parse.urlsplit(driver.current_url).query)
        assert got == urllib.parse.parse_qs(query), f"query {got}"
        assert "swell_create_seeded(128, 8, 0.7, 2, 1.25, clock_ms, 5)" in state["setup"], state["setup"]
        assert "float4 wind : register(c6) = {0.0007962743, 0.9999997, 2, 0}" in state["setup"], state["setup"]
        return "wind and seed taken"
    results.check("the wind and the seed of a link are taken", taken)


def set_control(driver, element_id, text):
    box = driver.find_element(By.ID, element_id)
    box.send_keys(Keys.CONTROL, "a")
    box.send_keys(text, Keys.TAB)


def scrub(driver, time):
    driver.execute_script("""
        const range = document.getElementById('time');
        range.value = String(arguments[0]);
        range.dispatchEvent(new Event('input'));""", time)


def wait_frames(driver, count=3):
    driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        let left = arguments[0];
        const next = () => (--left <= 0 ? done() : requestAnimationFrame(next));
        requestAnimationFrame(next);""", count)


def check_seed_and_time(results, driver, base, library, preview):
    cases = {"seeded, sought": {"seed": 5, "time": 123.5},
             "tuned, seeded, sought": {"seed": 4000000000, "time": 40.25, "octaves": 12, "speed": 3.5,
                                       "set": ["Noise falloff=0.6"]}}
    for name, options in cases.items():
        expected = library.texels(options)
        for module in ("simd", "plain"):
            def texels(options=options, module=module, expected=expected):
                error = open_page(driver, base + page_query(options, module))
                assert error is None, f"the page reported: {error}"
                return compare_texels(page_texels(driver), expected)
            results.check(f"{name} (time= starts the scripted mode): texels of the {module} module equal libswell's",
                          texels)

    def controls_drive_the_texels():
        wait_interactive(driver, base + "index.html")
        set_control(driver, "seed", "5")
        scrub(driver, 123.5)
        wait_frames(driver)
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(driver.current_url).query)
        assert query.get("seed") == ["5"] and query.get("paused-at") == ["123.5"], f"query {query}"
        assert "123.50" in driver.find_element(By.ID, "time-shown").text
        return compare_texels(page_texels(driver), library.texels({"seed": 5, "time": 123.5}))
    results.check("interactive: the seed control and the time scrubber give libswell's seeded, sought texels",
                  controls_drive_the_texels)

    def wind_drifts_the_picture():
        options = {"seed": 5, "time": 123.5, "wind-speed": 4, "wind-direction": 0.5, "width": 960, "height": 540}
        wait_interactive(driver, base + "index.html?seed=5&paused-at=123.5")
        wait_frames(driver)
        calm = canvas_pixels(driver)
        set_control(driver, "control-wind-speed", "4")
        set_control(driver, "control-wind-direction", "0.5")
        wait_frames(driver)
        windy = canvas_pixels(driver)
        moved = sum(abs(a - b) for a, b in zip(calm[2], windy[2])) / len(calm[2])
        assert moved > 2, f"the wind moved the picture by only {moved:.2f} per channel"
        shaded, setup = native.run_preview(preview, options)
        assert driver.find_element(By.ID, "setup").get_attribute("textContent") == setup, "the block is not the preview's"
        return f"moved {moved:.1f} per channel; " + compare_pictures(windy, shaded)
    results.check("interactive: the wind drifts the picture as swell-preview --time draws it", wind_drifts_the_picture)


BLOB_FILES = """
    const done = arguments[arguments.length - 1];
    window.swellDownloads().then(async (files) => {
      const out = {};
      for (const [name, blob] of Object.entries(files)) {
        const bytes = new Uint8Array(await blob.arrayBuffer());
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        out[name] = btoa(text);
      }
      done(out);
    }, (e) => done({error: String(e)}));"""


def check_downloads(results, driver, base, preview):
    cases = {"scripted schedule": {"frames": 30, "fps": 30, "octaves": 12, "set": ["Sun strength=6"]},
             "seeded moment": {"seed": 5, "time": 123.5}}
    for name, options in cases.items():
        def equal_samples(options=options):
            want = native.preview_textures(preview, options)
            error = open_page(driver, base + page_query(options))
            assert error is None, f"the page reported: {error}"
            files = driver.execute_async_script(BLOB_FILES)
            assert "error" not in files, files.get("error")
            for file in native.TEXTURE_FILES:
                got = native.read_grey_png(base64.b64decode(files[file]))
                assert got[:3] == want[file][:3], f"{file}: {got[:3]}, the preview's {want[file][:3]}"
                differing = sum(1 for a, b in zip(got[3], want[file][3]) if a != b)
                assert differing == 0, f"{file}: {differing} samples differ from the preview's"
            assert base64.b64decode(files["shaded.png"])[:8] == b"\x89PNG\r\n\x1a\n", "the picture is no PNG"
            block = base64.b64decode(files["setup.txt"]).decode()
            assert block == driver.find_element(By.ID, "setup").get_attribute("textContent"), "setup.txt is not the block"
            return f"{len(native.TEXTURE_FILES)} images decode to the preview's samples"
        results.check(f"downloads ({name}): the textures decode to swell-preview's PNGs", equal_samples)


def check_camera(results, driver, base):
    def orbit():
        wait_interactive(driver, base + "index.html?paused-at=50")
        wait_frames(driver)
        before = canvas_pixels(driver)
        sun = [line for line in driver.find_element(By.ID, "setup").get_attribute("textContent").splitlines()
               if "sunDirection" in line]
        canvas = driver.find_element(By.ID, "water")
        ActionChains(driver).move_to_element(canvas).click_and_hold().move_by_offset(120, 40).release().perform()
        wait_frames(driver)
        after = canvas_pixels(driver)
        moved = sum(abs(a - b) for a, b in zip(before[2], after[2])) / len(before[2])
        assert moved > 2, f"the drag moved the picture by only {moved:.2f} per channel"
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(driver.current_url).query)
        assert "yaw" in query and float(query["yaw"][0]) < 1.38, f"query {query}"
        assert any(s.startswith("Projector elevation=") for s in query.get("set", [])), f"query {query}"
        block = driver.find_element(By.ID, "setup").get_attribute("textContent")
        assert f"yaw {query['yaw'][0]} radians" in block, block
        assert [line for line in block.splitlines() if "sunDirection" in line] == sun, "the sun moved with the camera"
        # The wheel and the arrow keys move it nearer or farther.
        driver.execute_script("""document.getElementById('water').dispatchEvent(
            new WheelEvent('wheel', {deltaY: 400, bubbles: true, cancelable: true}));""")
        WebDriverWait(driver, 5).until(lambda d: "distance=" in d.current_url)
        farther = float(urllib.parse.parse_qs(urllib.parse.urlsplit(driver.current_url).query)["distance"][0])
        assert farther > 40, f"the wheel gave distance {farther}"
        canvas.send_keys(Keys.ARROW_UP)
        nearer = float(urllib.parse.parse_qs(urllib.parse.urlsplit(driver.current_url).query)["distance"][0])
        assert nearer < farther, f"ArrowUp took the distance from {farther} to {nearer}"
        return f"moved {moved:.1f} per channel; yaw {query['yaw'][0]}, distance {farther} then {nearer}"
    results.check("interactive: dragging orbits the camera (picture, link and block follow; the sun stays)", orbit)

    def pinch():
        wait_interactive(driver, base + "index.html?paused-at=50")
        x, y = driver.execute_script(
            "const r = document.getElementById('water').getBoundingClientRect();"
            "return [r.left + r.width / 2, r.top + r.height / 2];")

        def touch(kind, points):
            driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
                "type": kind, "touchPoints": [{"x": px, "y": py, "id": i} for i, (px, py) in enumerate(points)]})
        touch("touchStart", [(x - 20, y), (x + 20, y)])
        for k in range(1, 6):  # two fingers spread apart: nearer
            touch("touchMove", [(x - 20 - 10 * k, y), (x + 20 + 10 * k, y)])
        touch("touchEnd", [])
        WebDriverWait(driver, 5).until(lambda d: "distance=" in d.current_url)
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(driver.current_url).query)
        nearer = float(query["distance"][0])
        assert nearer < 40, f"spreading two fingers gave distance {nearer}"
        assert "yaw" not in query, f"a pinch turned the camera: {query}"
        return f"distance 40 to {nearer}"
    results.check("interactive: a pinch brings the camera nearer", pinch)

    def paused_page_rests():
        drawn = lambda: driver.execute_script("return window.swellFramesDrawn")
        wait_interactive(driver, base + "index.html")
        running = drawn()
        wait_frames(driver, 10)
        assert drawn() >= running + 5, f"running, {drawn() - running} frames drawn in 10"
        wait_interactive(driver, base + "index.html?paused-at=50")
        WebDriverWait(driver, 10).until(lambda d: "drawn again when" in d.find_element(By.ID, "cost").text)
        resting = drawn()
        wait_frames(driver, 30)
        assert drawn() == resting, f"paused, {drawn() - resting} frames drawn in 30 with nothing changed"
        driver.find_element(By.ID, "water").send_keys(Keys.ARROW_LEFT)
        wait_frames(driver, 5)
        assert drawn() == resting + 1, f"paused, the camera turned: {drawn() - resting} frames drawn, not 1"
        return "running: frames drawn; paused: none in 30 frames, one after a turn of the camera"
    results.check("interactive: a paused page draws only when something changes", paused_page_rests)


def check_round_trip(results, driver, base, preview):
    def round_trip():
        options = {"octaves": 10, "falloff": 0.6, "wind-direction": 0.8, "wind-speed": 3, "seed": 77, "yaw": 0.5,
                   "distance": 25, "set": ["Projector elevation=5", "Sun strength=7.5"]}
        link = page_query({**options, "paused-at": 64.5})
        wait_interactive(driver, base + link)
        state = link_state(driver)
        assert not state["notices"] and not state["errors"], f"the page says: {state}"
        want = urllib.parse.parse_qs(urllib.parse.urlsplit(link).query)
        got = urllib.parse.parse_qs(urllib.parse.urlsplit(driver.current_url).query)
        assert got == want, f"the link came back as {got}, not {want}"
        _, setup = native.run_preview(preview, {**options, "frames": 0})
        assert state["setup"] == setup, f"page:\n{state['setup']}\npreview --setup:\n{setup}"
        assert driver.find_element(By.ID, "control-wind-speed").get_attribute("value") == "3"
        assert driver.find_element(By.ID, "seed").get_attribute("value") == "77"
        assert "64.50" in driver.find_element(By.ID, "time-shown").text
        # The block's long lines wrap: none runs out of its box.
        hidden = driver.execute_script(
            "const b = document.getElementById('setup'); return b.scrollWidth - b.clientWidth")
        assert hidden <= 0, f"the block hides {hidden} pixels of its lines"
        return urllib.parse.unquote(urllib.parse.urlsplit(driver.current_url).query)
    results.check("interactive: the link keeps wind, seed, time, camera and tuning, and the block is the preview's",
                  round_trip)

    def looks():
        wait_interactive(driver, base + "index.html")
        links = driver.execute_script(
            "return Array.from(document.querySelectorAll('#looks a')).map(a => [a.textContent, a.href])")
        assert len(links) >= 4, f"looks {links}"
        for name, href in links:
            wait_interactive(driver, href)
            state = link_state(driver)
            assert not state["notices"] and not state["errors"], f"{name}: the page says {state}"
            # The page writes the settings in the table's order.
            want = {k: sorted(v) for k, v in urllib.parse.parse_qs(urllib.parse.urlsplit(href).query).items()}
            got = {k: sorted(v) for k, v in urllib.parse.parse_qs(urllib.parse.urlsplit(driver.current_url).query).items()}
            assert got == want, f"{name}: the link came back as {got}, not {want}"
        return ", ".join(name for name, _ in links)
    results.check("named looks: each a link the page takes whole", looks)


def check_without_simd(results, driver, base, expected):
    """An engine whose wasm has no SIMD: the probe fails, the page says so and
    runs the plain module, with the same texels."""
    def plain_fallback():
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            const validate = WebAssembly.validate;
            WebAssembly.validate = (bytes) => {
              const b = new Uint8Array(bytes.buffer || bytes);
              for (let i = 0; i + 1 < b.length; ++i) if (b[i] === 0x7b || b[i] === 0xfd) return false;
              return validate(bytes);
            };"""})
        error = open_page(driver, base + page_query(OPTION_SETS["default"]))
        assert error is None, f"the page reported: {error}"
        got = driver.execute_script("return document.body.dataset.module")
        assert got == "plain", f"the page ran the {got} module"
        note = driver.find_element(By.ID, "messages").text
        assert "no WebAssembly SIMD" in note, f"messages: {note!r}"
        compare_texels(page_texels(driver), expected)
        return note
    results.check("without wasm SIMD: the plain module, said so, the same texels", plain_fallback)


def check_without_webgl2(results, site):
    def states_it():
        with serve(site) as base, browser(extra_flags=["--disable-webgl2"]) as driver:
            error = open_page(driver, base + page_query(OPTION_SETS["default"]))
            assert error is not None and "WebGL2" in error, f"error {error!r}"
            texels = driver.execute_script("return window.swellTexels(0, 0).length")
            assert texels == native.SIDE * native.SIDE, "the texels should still be there"
            return error
    results.check("without WebGL2: the page says so", states_it)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True, type=Path, help="the built page (build/wasm/site)")
    parser.add_argument("--native", required=True, type=Path, help="the native build (build/native)")
    parser.add_argument("--screenshot", type=Path, help="also save a screenshot of the page here")
    args = parser.parse_args()
    library = native.Library(args.native / "bin" / "libswell.so")
    preview = args.native / "bin" / "swell-preview"

    results = Results()
    with serve(str(args.site)) as base:
        with browser() as driver:
            check_option_sets(results, driver, base, library, preview)
            check_refusals(results, driver, base)
            check_interactive(results, driver, base, args.screenshot, preview)
            _, default_setup = native.run_preview(preview, {"frames": 0})
            check_hostile_links(results, driver, base, default_setup)
            check_seed_and_time(results, driver, base, library, preview)
            check_downloads(results, driver, base, preview)
            check_camera(results, driver, base)
            check_round_trip(results, driver, base, preview)
        with browser() as driver:
            check_without_simd(results, driver, base, library.texels(OPTION_SETS["default"]))
    check_without_webgl2(results, str(args.site))
    print(f"{results.passed} passed, {results.failed} failed")
    return 1 if results.failed else 0


if __name__ == "__main__":
    sys.exit(main())
