#!/usr/bin/env python3
"""The pop-up under a compositing manager: after a card's entry animation, nothing it
painted on the way in is left around it. The window is transparent there, so beyond the
reach of the card's shadow what shows must be what the screen showed before the pop-up
came: no ghost edges beside the card, no dark band below it.
   popup_composited.py PATH/TO/ilvane light|dark [SCREENSHOT.png]"""
import os
import re
import subprocess
import sys
import time

from guitest import WebDriver, check, finish, poll, private_env

EXE = sys.argv[1]
THEME = sys.argv[2]
SHOT = sys.argv[3] if len(sys.argv) > 3 else None
TITLE = "Stretch your legs"

helpers = [subprocess.Popen([name], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
           for name in ("openbox", "xcompmgr")]
env = private_env("ilvane-popup-cm-")
driver = WebDriver(env)


def popup_window():
    """(id, x, y, width, height) of the shown pop-up window, or None."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    for wid in re.findall(r'(0x[0-9a-f]+) "Ilvane reminder"', tree):
        info = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True).stdout
        if "IsViewable" not in info:
            continue
        field = lambda name: int(re.search(name + r":\s+(-?\d+)", info).group(1))
        return wid, field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")
    return None


def grab():
    """The whole screen as the compositor shows it: (width, bytes of r, g, b)."""
    width = int(re.search(r"Width:\s+(\d+)", subprocess.run(["xwininfo", "-root"], capture_output=True,
                                                             text=True).stdout).group(1))
    return width, subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], capture_output=True).stdout


def pixel(shot, x, y):
    width, raw = shot
    i = (y * width + x) * 3
    return tuple(raw[i:i + 3])


# The card's two shadows (0.45 and 0.14 opaque at most) may darken what is behind to no
# less than this share of it; a shadow painted over itself frame after frame goes darker.
SHADOW_FLOOR = 0.55 * 0.86

# How far the card's shadow reaches beyond its box (offset plus blur less spread), with a
# pixel to spare for rounding.
REACH_SIDE, REACH_TOP, REACH_BELOW = 11, 3, 19


try:
    S = driver.start(EXE)
    driver.wait_for_bridge()
    run = driver.run_async
    themed = run("""const [theme, done] = arguments;
        window.ilvane.invoke('get_settings')
          .then(s => window.ilvane.invoke('update_settings', {settings: {...s, theme}}))
          .then(s => done(s.theme), e => done(e.message));""", THEME)
    check(themed == THEME, f"the theme is {THEME} ({themed})")
    # The main window is put out of the way, so that what lies behind the pop-up holds
    # still while the card comes in.
    subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Ilvane", "windowminimize", "--sync", "%@"])
    time.sleep(0.5)
    behind = grab()
    handle = driver.preview_card(TITLE)
    if handle:
        def page_state():
            return driver.request("POST", S + "/execute/sync", {"script": """
                const card = document.querySelector('.notify-card');
                const r = card && card.getBoundingClientRect();
                return {card: r && [r.left, r.top, r.right, r.bottom].map(Math.round),
                        opaque: document.documentElement.hasAttribute('data-opaque'),
                        settled: document.getAnimations().every(a => a.playState !== 'running')};""",
                "args": []})

        state = poll(page_state, lambda s: s["card"] and s["settled"] and not s["opaque"], timeout=20)
        check(state["card"] and not state["opaque"], f"the card is drawn in a transparent window ({state})")
        win = poll(popup_window, lambda w: w is not None)
        # The last frame may still be on its way to the screen.
        time.sleep(0.5)
        shown = grab()
        _, x, y, w, h = win
        if SHOT:
            subprocess.run(["import", "-window", "root", "-crop", f"{w + 80}x{h + 80}+{x - 40}+{y - 40}", SHOT])
        left, top, right, bottom = state["card"]
        beside, below, overdrawn = [], [], []
        for r in range(h):
            for c in range(w):
                a, b = pixel(behind, x + c, y + r), pixel(shown, x + c, y + r)
                if left <= c < right and top <= r < bottom:
                    continue
                if left - REACH_SIDE <= c < right + REACH_SIDE and top - REACH_TOP <= r < bottom + REACH_BELOW:
                    if any(v < SHADOW_FLOOR * u - 4 for u, v in zip(a, b)):
                        overdrawn.append((c, r, b, a))
                    continue
                if max(abs(u - v) for u, v in zip(a, b)) > 6:
                    (below if r >= bottom else beside).append((c, r, b, a))
        check(not beside, f"nothing is left beside the card after it came in ({len(beside)} pixels, e.g. {beside[:3]})")
        check(not below, f"no band is left below the card's shadow ({len(below)} pixels, e.g. {below[:3]})")
        check(not overdrawn, f"the card's shadow is no darker than one shadow ({len(overdrawn)} pixels, e.g. {overdrawn[:3]})")
finally:
    driver.close()
    for p in helpers:
        p.terminate()
        p.wait()
finish()
