"""The page in a real browser: a static server on 127.0.0.1 and Debian's
Chromium, headless, driven by Selenium through /usr/bin/chromedriver.

Shared by the browser tests, the benchmark and the screenshot. Nothing here is
looked up on the network: the driver is the installed one and Chromium starts
with its background networking off.
"""
import contextlib
import os
import shutil
import sys
import tempfile
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from serve import serve  # noqa: E402,F401  (the page's own server)


def chromium_binary():
    """Chromium from $SWELL_CHROMIUM or PATH."""
    explicit = os.environ.get("SWELL_CHROMIUM")
    found = explicit or shutil.which("chromium") or shutil.which("chromium-browser")
    if not found:
        raise RuntimeError("no chromium on PATH (or set SWELL_CHROMIUM)")
    return found


@contextlib.contextmanager
def browser(width=1400, height=1000, extra_flags=()):
    """Headless Chromium with WebGL2 on SwiftShader."""
    profile = tempfile.mkdtemp(prefix="swell-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = chromium_binary()
    for flag in ("--headless=new", "--disable-dev-shm-usage", "--enable-unsafe-swiftshader",
                 "--use-angle=swiftshader", "--disable-gpu-driver-bug-workarounds",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--disable-quic", "--no-first-run", "--force-device-scale-factor=1",
                 f"--window-size={width},{height}", f"--user-data-dir={profile}", *extra_flags):
        options.add_argument(flag)
    # Chromium refuses to start as root with its sandbox; users are not root.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    service = Service(executable_path=os.environ.get("SWELL_CHROMEDRIVER", "/usr/bin/chromedriver"))
    driver = webdriver.Chrome(service=service, options=options)
    try:
        yield driver
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


def open_page(driver, url, timeout=120):
    """Loads the page and waits for body[data-ready] or body[data-error];
    returns the error text or None."""
    driver.get(url)
    WebDriverWait(driver, timeout).until(
        lambda d: d.execute_script("return !!(document.body && (document.body.dataset.ready || document.body.dataset.error))"))
    return driver.execute_script("return document.body.dataset.error || null")
