#!/usr/bin/env python3
"""Settings' "Import" in the real program opens the backup chooser: a GTK dialog titled
"Import a backup" whose filters are "Ilvane backups" (chosen) and "All files"; Cancel
closes it. The page is driven and the dialog read over the accessibility bus, as a screen
reader would (a page under WebDriver gets no file chooser: the session answers it). Light
and dark: with ILVANE_SHOTS naming a folder, the dialog is saved there as PNGs."""
import json
import os
import sqlite3
import subprocess
import sys

from guitest import Home, check, finish, main_window_viewable, menu_path, poll, stop, wait_for

Home.exe = sys.argv[1]
TITLE = "Import a backup"
SHOTS = os.environ.get("ILVANE_SHOTS")
HERE = os.path.dirname(os.path.abspath(__file__))


def a11y(*args):
    r = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "a11y_dialog.py"), *args], env=home.env,
                       capture_output=True, text=True, timeout=120)
    try:
        return json.loads(r.stdout)
    except ValueError:
        print(f"     accessibility bus: {r.stderr.strip()[-300:]}", flush=True)
        return None


def dialog_window():
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$"], env=home.env,
                       capture_output=True, text=True)
    ids = r.stdout.split()
    return ids[0] if ids else None


def shot(name):
    wid = dialog_window()
    if SHOTS and wid:
        os.makedirs(SHOTS, exist_ok=True)
        subprocess.run(["import", "-window", wid, f"{SHOTS}/{name}.png"], check=False)


home = Home()
# The accessibility bus, which the other tests leave off.
for key in ("NO_AT_BRIDGE", "GTK_A11Y"):
    home.env.pop(key, None)
try:
    first = home.start("--minimized")
    check(wait_for(lambda: os.path.exists(home.file("ilvane.db")) and menu_path() is not None), "a first start")
    stop(first)
    for theme in ("light", "dark"):
        # Past the first-run greetings, in this theme.
        with sqlite3.connect(home.file("ilvane.db")) as db:
            for key, value in (("welcomeShown", "true"), ("onboarded", "true"), ("usageChoice", '"off"'),
                               ("theme", f'"{theme}"')):
                db.execute("UPDATE settings SET value = ? WHERE key = ?", (value, key))
        program = home.start()
        try:
            check(wait_for(main_window_viewable), f"{theme}: the main window is shown")
            for name in ("Settings", "Your data", "Import"):
                check(poll(lambda: a11y("press", name), lambda pressed: pressed, timeout=60),
                      f"{theme}: {name} is pressed")
            seen = poll(lambda: a11y("dialog", TITLE), lambda d: d is not None and any(c["entries"] for c in d["combos"]),
                        timeout=60)
            check(seen is not None and seen["role"] == "file chooser",
                  f"{theme}: Import opens a file chooser titled {TITLE!r} ({seen})")
            filters = [c for c in (seen or {}).get("combos", []) if "All files" in c["entries"]]
            check(bool(filters) and filters[0]["entries"] == ["Ilvane backups", "All files"],
                  f"{theme}: it offers the backups filter, then every file ({filters})")
            check(bool(filters) and filters[0]["chosen"] == "Ilvane backups", f"{theme}: the backups filter is chosen")
            shot(f"import-chooser-{theme}")

            check(a11y("press", "Cancel", TITLE) is True, f"{theme}: Cancel is pressed")
            check(poll(dialog_window, lambda w: w is None) is None, f"{theme}: Cancel closes the chooser")
            # The page took the cancelled choice and goes on: the chooser opens again.
            check(a11y("press", "Import") is True and poll(lambda: a11y("dialog", TITLE), lambda d: d is not None,
                                                            timeout=60) is not None, f"{theme}: Import opens it again")
            a11y("press", "Cancel", TITLE)
            check(program.poll() is None, f"{theme}: the program keeps running")
        finally:
            stop(program)
finally:
    home.cleanup()
finish()
