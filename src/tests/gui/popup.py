#!/usr/bin/env python3
"""The pop-up of the real program: a preview card appears in the pop-up window with its
title, the page reports the stack's height (the window is shown at that height), the
window shows no black around the card on a screen without a compositing manager, and
Done takes the card away and hides the window."""
import os
import re
import subprocess
import sys
import tempfile

from guitest import WebDriver, check, finish, poll

EXE = sys.argv[1]
TITLE = "Stretch your legs"

home = tempfile.mkdtemp(prefix="ilvane-popup-")
env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f"{home}/config", XDG_DATA_HOME=f"{home}/data",
           XDG_CACHE_HOME=f"{home}/cache", XDG_RUNTIME_DIR=f"{home}/run")
os.makedirs(f"{home}/run", mode=0o700)
driver = WebDriver(env)


def window_pixel(title, x, y):
    """The colour (r, g, b) at (x, y) of the shown window with this title, or None."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    for wid in re.findall(r'(0x[0-9a-f]+) "' + re.escape(title) + '"', tree):
        if "IsViewable" not in subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True).stdout:
            continue
        shot = subprocess.run(["import", "-window", wid, "-crop", f"1x1+{x}+{y}", "-depth", "8", "txt:-"],
                              capture_output=True, text=True).stdout
        m = re.search(r"\((\d+),(\d+),(\d+)", shot.splitlines()[-1] if shot else "")
        return tuple(int(v) for v in m.groups()) if m else None
    return None


try:
    S = driver.start(EXE)
    driver.wait_for_bridge()
    main = driver.request("GET", S + "/window")
    handle = driver.preview_card(TITLE)
    if handle:
        def page_state():
            return driver.request("POST", S + "/execute/sync", {"script": """
                const card = document.querySelector('[role=article]');
                const stack = document.querySelector('.notify-stack');
                return {label: card && card.getAttribute('aria-label'),
                        height: stack ? Math.ceil(stack.getBoundingClientRect().height) : 0,
                        visible: document.visibilityState === 'visible',
                        settled: document.getAnimations().every(a => a.playState !== 'running'),
                        windowHeight: window.innerHeight};""", "args": []})

        shown = poll(page_state, lambda s: s["label"] and s["visible"] and abs(s["windowHeight"] - s["height"]) <= 1)
        check(shown["label"] == f"Reminder: {TITLE}", f"the preview card is drawn with its title ({shown})")
        check(shown["height"] > 0 and shown["visible"] and abs(shown["windowHeight"] - shown["height"]) <= 1,
              f"the page reports a height above 0 and the window is shown at that height ({shown})")

        # A card still sliding in is not where a click would land yet.
        poll(page_state, lambda s: s["settled"])

        # The test's X server has no compositing manager: the window cannot show through,
        # so the page is told to draw its own background and no corner comes out black.
        opaque = driver.request("POST", S + "/execute/sync", {
            "script": "return document.documentElement.hasAttribute('data-opaque')", "args": []})
        check(opaque is True, f"without a compositor the page is told its window is opaque ({opaque})")
        corner = poll(lambda: window_pixel("Ilvane reminder", 3, 3), lambda p: p is not None and sum(p) > 90)
        check(corner is not None and sum(corner) > 90, f"the pop-up's corner outside the card is not black ({corner})")
        done = driver.request("POST", S + "/element", {"using": "css selector", "value": ".ncard-primary"})
        element = next(iter(done.values()))
        driver.request("POST", S + f"/element/{element}/click", {})
        gone = poll(page_state, lambda s: s["label"] is None and not s["visible"])
        check(gone["label"] is None, f"Done takes the card away ({gone})")
        check(not gone["visible"], f"the pop-up hides once it is empty ({gone})")
    driver.request("POST", S + "/window", {"handle": main})
finally:
    driver.close()
finish()
