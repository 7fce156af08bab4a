#!/usr/bin/python3
"""libswell's update in both WebAssembly modules in headless Chromium
(web/bench.js run in the page), one line per figure:
"chromium MODULE OCTAVES MICROSECONDS".

    bench_chromium.py --site build/wasm/site
"""
import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from browser_session import browser, open_page, serve  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True, type=Path)
    args = parser.parse_args()
    with serve(str(args.site)) as base, browser() as driver:
        driver.set_script_timeout(300)
        for module in ("simd", "plain"):
            error = open_page(driver, f"{base}index.html?frames=0&module={module}")
            if error:
                raise SystemExit(f"bench_chromium: the page reported: {error}")
            name = driver.execute_script("return document.body.dataset.module")
            figures = driver.execute_async_script("""
                const done = arguments[arguments.length - 1];
                const script = document.createElement('script');
                script.src = 'bench.js';
                script.onload = () => done(window.swellBench.measure(window.swellWasm, () => performance.now()));
                script.onerror = () => done(null);
                document.head.append(script);""")
            if not figures:
                raise SystemExit("bench_chromium: bench.js could not be loaded")
            for f in figures:
                print(f"chromium {name} {f['octaves']} {f['us']:.2f}", flush=True)


if __name__ == "__main__":
    main()
