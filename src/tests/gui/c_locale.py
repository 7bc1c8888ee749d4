#!/usr/bin/env python3
"""The real program under LANG=C.UTF-8, the language of many minimal systems, which the
web view reports as one Intl refuses: a daily reminder fires, and its card in the pop-up
draws its title, its answers and its next time on another day; and the editor's time field
takes "0713" as 7:13. With ILVANE_SHOTS naming a folder, the card and the editor (light
and dark) are saved there as PNGs."""
import os
import subprocess
import sys

from guitest import WebDriver, check, finish, poll, private_env

EXE = sys.argv[1]
TITLE = "Water the plants"
SHOTS = os.environ.get("ILVANE_SHOTS")

# Nothing from the machine's own language settings reaches the program.
env = private_env("ilvane-locale-", {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "LANGUAGE"})
env["LANG"] = "C.UTF-8"
driver = WebDriver(env)


def sync(script, *args):
    return driver.request("POST", S + "/execute/sync", {"script": script, "args": list(args)})


def shot(name):
    """The window the session is on, cut from the screen."""
    if not SHOTS:
        return
    os.makedirs(SHOTS, exist_ok=True)
    rect = driver.request("GET", S + "/window/rect")
    geometry = f"{rect['width']}x{rect['height']}+{rect['x']}+{rect['y']}"
    subprocess.run(["import", "-window", "root", "-crop", geometry, f"{SHOTS}/{name}.png"], check=False)


def set_theme(theme):
    run("""const [theme, done] = arguments;
        window.ilvane.invoke('get_settings')
          .then(s => window.ilvane.invoke('update_settings', {settings: {...s, theme}}))
          .then(() => done(true), e => done(e.message));""", theme)


try:
    S = driver.start(EXE)
    run = driver.run_async
    driver.wait_for_bridge()
    main = driver.request("GET", S + "/window")
    language = sync("return navigator.language")
    print(f"     the page's language is {language!r}", flush=True)

    # A daily reminder at the next whole minute at least 5 s away: once it has fired, its
    # next time is tomorrow, on another day.
    saved = run("""const [title, done] = arguments;
        const at = new Date(Date.now() + 65000);
        const hhmm = String(at.getHours()).padStart(2, '0') + ':' + String(at.getMinutes()).padStart(2, '0');
        window.ilvane.invoke('save_reminder', {input: {title, recurrenceType: 'daily', scheduledTimes: [hhmm]}})
          .then(r => done({id: r.id}), e => done({error: e.message}));""", TITLE)
    check("id" in saved, f"the reminder is saved ({saved})")

    # The pop-up's window is made only shortly before its first card is due.
    handle = poll(lambda: driver.switch_to_page("Ilvane notification"), lambda h: h is not None, timeout=180)
    check(handle is not None, "the pop-up window's page is reachable")
    if handle:
        def card():
            return sync("""const card = document.querySelector('[role=article]');
                return card && {label: card.getAttribute('aria-label'),
                                title: card.querySelector('h2') && card.querySelector('h2').textContent,
                                buttons: [...card.querySelectorAll('button')].map(b => b.getAttribute('aria-label') || b.textContent),
                                settled: document.getAnimations().every(a => a.playState !== 'running'),
                                visible: document.visibilityState === 'visible'};""")

        shown = poll(card, lambda c: c is not None and c["visible"] and c["settled"], timeout=120)
        check(shown is not None and shown["title"] == TITLE,
              f"the fired reminder's card draws its title under the C language ({shown})")
        check(shown is not None and "Done" in shown["buttons"] and "Snooze 10 min" in shown["buttons"],
              f"the card draws its answers ({shown and shown['buttons']})")
        if shown:
            sync("document.querySelector('.ncard-snooze-more').click()")
            foot = poll(lambda: sync("const n = document.querySelector('.ncard-next'); return n && n.textContent;"),
                        lambda t: t is not None)
            check(foot is not None and foot.startswith("Next ") and not foot.startswith("Next at "),
                  f"its next label names another day ({foot!r})")
            for theme in ("light", "dark"):
                driver.request("POST", S + "/window", {"handle": main})
                set_theme(theme)
                driver.request("POST", S + "/window", {"handle": handle})
                poll(lambda: sync("return document.documentElement.dataset.theme"), lambda t: t == theme)
                poll(card, lambda c: c is not None and c["settled"])
                shot(f"popup-c-locale-{theme}")
            sync("document.querySelector('.ncard-back').click()")
            sync("document.querySelector('.ncard-primary').click()")
            gone = poll(lambda: sync("return document.visibilityState"), lambda v: v != "visible")
            check(gone != "visible", "Done takes the card away and the pop-up hides")

    # The editor's time field as a person under this language types in it: past the
    # first-run greetings, a new reminder's first time.
    driver.request("POST", S + "/window", {"handle": main})
    run("""const done = arguments[0];
        localStorage.setItem('ilvane-tour', 'done');
        window.ilvane.invoke('get_settings')
          .then(s => window.ilvane.invoke('update_settings', {settings: {...s, welcomeShown: true, usageChoice: 'off', onboarded: true}}))
          .then(() => done(true), e => done(e.message));""")
    poll(lambda: sync("return document.querySelector('[role=dialog]') === null"), lambda gone: gone)
    sync("window.dispatchEvent(new KeyboardEvent('keydown', {key: 'n', ctrlKey: true, bubbles: true}))")
    found = poll(lambda: driver.request("POST", S + "/elements", {"using": "css selector", "value": "[aria-label='Time 1']"}),
                 lambda found: len(found) > 0)
    if found:
        field = next(iter(found[0].values()))
        sync("document.querySelector(\"[aria-label='Time 1']\").focus()")
        driver.request("POST", S + f"/element/{field}/value", {"text": "0713"})
        # The digits fill the hour, then the minutes; the half of the day stays what the
        # field held, which depends on the time of day the new reminder starts from.
        typed = poll(lambda: sync("return document.querySelector(\"[aria-label='Time 1']\").value"),
                     lambda v: v in ("7:13 AM", "7:13 PM"))
        check(typed in ("7:13 AM", "7:13 PM"), f"typing 0713 in the time field gives 7:13 ({typed!r})")
        sync("document.querySelector(\"[aria-label='Time 1']\").scrollIntoView({block: 'center'})")
        for theme in ("light", "dark"):
            set_theme(theme)
            poll(lambda: sync("return document.documentElement.dataset.theme"), lambda t: t == theme)
            poll(lambda: sync("return document.getAnimations().every(a => a.playState !== 'running')"), lambda v: v)
            shot(f"editor-time-field-c-locale-{theme}")
    else:
        check(False, "the editor opens with its time field")
finally:
    driver.close()
finish()
