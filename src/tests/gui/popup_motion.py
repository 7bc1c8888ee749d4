#!/usr/bin/env python3
"""Cards coming and going in the pop-up, with a compositing manager ("composited") and
without one ("plain"). With one, the window is transparent around the cards and what its
page stops covering is not reliably cleared, so whatever a card paints on its way in or
out could stay on screen; without one, the window is opaque and the page draws its own
background. After each step, beyond the reach of the cards' shadows what shows must be
what the screen showed before the pop-up came (composited) or the page's background
(plain): no ghost edges beside a card, no dark band below it, no black, no shadow darker
than one shadow. The steps: a card slides in; a second one comes and one of the two goes
(the other stays); the last one goes and a new card comes into the window that showed
the old ones.
   popup_motion.py PATH/TO/ilvane light|dark composited|plain [SCREENSHOT-PREFIX]"""
import re
import subprocess
import sys
import time

from guitest import WebDriver, check, finish, poll, private_env

EXE = sys.argv[1]
THEME = sys.argv[2]
COMPOSITED = sys.argv[3] == "composited"
SHOT = sys.argv[4] if len(sys.argv) > 4 else None

helpers = [subprocess.Popen([name], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
           for name in ("openbox", "xcompmgr")[:2 if COMPOSITED else 1]]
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
# pixel to spare for rounding; the card's corner radius.
REACH_SIDE, REACH_TOP, REACH_BELOW = 5, 3, 9
RADIUS = 22


def in_card(c, r, box):
    """Whether (c, r) lies on the card itself: inside its box and not in a corner that its
    rounding leaves uncovered (with a pixel to spare for the rounded edge)."""
    left, top, right, bottom = box
    if not (left <= c < right and top <= r < bottom):
        return False
    dx = max(left + RADIUS - c, c - (right - 1 - RADIUS), 0)
    dy = max(top + RADIUS - r, r - (bottom - 1 - RADIUS), 0)
    return dx * dx + dy * dy <= (RADIUS + 1) ** 2 or not (dx and dy)


def in_reach(c, r, box):
    left, top, right, bottom = box
    return left - REACH_SIDE <= c < right + REACH_SIDE and top - REACH_TOP <= r < bottom + REACH_BELOW


def sync(script, *args):
    return driver.request("POST", S + "/execute/sync", {"script": script, "args": list(args)})


def page_state():
    return sync("""const stack = document.querySelector('.notify-stack');
        const box = e => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom].map(Math.round); };
        return {cards: [...document.querySelectorAll('.notify-card')].map(box),
                bar: [...document.querySelectorAll('.notify-bar')].map(box),
                opaque: document.documentElement.hasAttribute('data-opaque'),
                canvas: getComputedStyle(document.body).backgroundColor,
                settled: document.getAnimations().every(a => a.playState !== 'running'),
                height: stack ? Math.ceil(stack.getBoundingClientRect().height) : 0,
                inner: window.innerHeight};""")


def settled(count):
    """Waits until `count` cards are drawn, still, in a window of their stack's height."""
    state = poll(page_state, lambda s: len(s["cards"]) == count and s["settled"] and abs(s["height"] - s["inner"]) <= 1,
                 timeout=20)
    kind = "a transparent" if COMPOSITED else "an opaque"
    check(len(state["cards"]) == count and state["opaque"] != COMPOSITED, f"{count} card(s) drawn in {kind} window ({state})")
    return state


def colour(css):
    """(r, g, b) of a computed CSS colour, as rgb() or color(srgb ...)."""
    values = [float(v) for v in re.findall(r"[\d.]+", css)[:3]]
    return tuple(round(v * 255) if css.startswith("color(") else round(v) for v in values)


def compare(behind, step, count):
    """Checks the screen around the pop-up's `count` cards against `behind`."""
    state = settled(count)
    win = poll(popup_window, lambda w: w is not None)
    # The last frame may still be on its way to the screen.
    time.sleep(0.5)
    shown = grab()
    canvas = colour(state["canvas"])
    _, x, y, w, h = win
    if SHOT:
        subprocess.run(["import", "-window", "root", "-crop", f"{w + 80}x{h + 80}+{x - 40}+{y - 40}",
                        f"{SHOT}-{step.replace(' ', '-')}.png"])
    beside, below, overdrawn = [], [], []
    for r in range(h):
        for c in range(w):
            if any(in_card(c, r, box) for box in state["cards"] + state["bar"]):
                continue
            a, b = pixel(behind, x + c, y + r) if COMPOSITED else canvas, pixel(shown, x + c, y + r)
            if any(in_reach(c, r, box) for box in state["cards"] + state["bar"]):
                if any(v < SHADOW_FLOOR * u - 4 for u, v in zip(a, b)):
                    overdrawn.append((c, r, b, a))
                continue
            if max(abs(u - v) for u, v in zip(a, b)) > 6:
                (below if r >= max(box[3] for box in state["cards"]) else beside).append((c, r, b, a))
    check(not beside, f"{step}: nothing is left beside the cards ({len(beside)} pixels, e.g. {beside[:3]})")
    check(not below, f"{step}: no band is left below the cards' shadows ({len(below)} pixels, e.g. {below[:3]})")
    check(not overdrawn, f"{step}: no shadow is darker than one shadow ({len(overdrawn)} pixels, e.g. {overdrawn[:3]})")


def press_done(title):
    sync("""const card = [...document.querySelectorAll('.notify-card')].find(c => c.querySelector('h2').textContent === arguments[0]);
        card.querySelector('.ncard-primary').click();""", title)


def preview(title):
    driver.request("POST", S + "/window", {"handle": main})
    return driver.preview_card(title)


try:
    S = driver.start(EXE)
    driver.wait_for_bridge()
    run = driver.run_async
    main = driver.request("GET", S + "/window")
    themed = run("""const [theme, done] = arguments;
        window.ilvane.invoke('get_settings')
          .then(s => window.ilvane.invoke('update_settings', {settings: {...s, theme}}))
          .then(s => done(s.theme), e => done(e.message));""", THEME)
    check(themed == THEME, f"the theme is {THEME} ({themed})")
    # The main window is put out of the way, so that what lies behind the pop-up holds
    # still while the cards come and go.
    subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Ilvane", "windowminimize", "--sync", "%@"])
    time.sleep(0.5)
    behind = grab()
    if preview("Stretch your legs"):
        compare(behind, "one card came in", 1)
        if preview("Drink some water"):
            compare(behind, "a second card came in", 2)
            # The older card sits below the newer one at a top corner: the one above goes,
            # so the one that stays moves up into its place.
            press_done("Drink some water")
            compare(behind, "one of two went", 1)
            press_done("Stretch your legs")
            check(poll(popup_window, lambda w: w is None) is None, "the pop-up hides when its last card goes")
            if preview("Roll your shoulders"):
                compare(behind, "a card came after the last went", 1)
finally:
    driver.close()
    for p in helpers:
        p.terminate()
        p.wait()
finish()
