#!/usr/bin/python3
"""The tuning page's first picture after navigation in headless Chromium on
the local server: the milliseconds from the start of the navigation to the
frame after the interactive page's first drawn frame, for 5 loads of
index.html, and a Markdown table of their median, fastest and slowest.

    bench_first_picture.py --site build/wasm/site [--loads 5]
"""
import argparse
import statistics
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from browser_session import browser, serve  # noqa: E402

from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True, type=Path)
    parser.add_argument("--loads", type=int, default=5)
    args = parser.parse_args()
    times = []
    with serve(str(args.site)) as base, browser() as driver:
        for _ in range(args.loads):
            driver.get("about:blank")
            driver.get(f"{base}index.html")
            WebDriverWait(driver, 60).until(lambda d: d.execute_script(
                "return window.swellFirstPicture !== undefined || !!document.body.dataset.error"))
            error = driver.execute_script("return document.body.dataset.error || null")
            if error:
                raise SystemExit(f"bench_first_picture: the page reported: {error}")
            times.append(driver.execute_script("return window.swellFirstPicture"))
    print("first picture after navigation (ms): " + ", ".join(f"{t:.0f}" for t in times))
    print()
    print("| loads | median | fastest | slowest |")
    print("|---|---|---|---|")
    print(f"| {len(times)} | {statistics.median(times):.0f} | {min(times):.0f} | {max(times):.0f} |")


if __name__ == "__main__":
    main()
