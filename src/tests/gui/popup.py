#!/usr/bin/env python3
"""The pop-up of the real program: a preview card appears in the pop-up window with its
title, the page reports the stack's height (the window is shown at that height), and
Done takes the card away and hides the window."""
import os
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


try:
    S = driver.start(EXE)
    run = driver.run_async
    driver.wait_for_bridge()
    main = driver.request("GET", S + "/window")
    queued = run("""const [title, done] = arguments;
        window.ilvane.invoke('preview_notification', {gradientId: 'mint', title,
                             body: 'A short walk around the room', icon: 'footprints', category: 'Movement · Preview'})
          .then(v => done({ok: v}), e => done({error: e.message}));""", TITLE)
    check(queued == {"ok": None}, f"preview_notification answers ({queued})")

    handle = poll(lambda: driver.switch_to_page("Ilvane notification"), lambda h: h is not None)
    check(handle is not None, "the pop-up window's page is reachable")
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
