#!/usr/bin/env python3
"""The program and its view host: a minimized start loads no WebKit and starts no web
process; a reminder due soon starts the host ahead of it and shows its card; a killed
host comes back with the card and no history row lost; after the linger time the host
and its web processes are gone; the host ends with the program."""
import os
import signal
import sqlite3
import sys
import time

from guitest import (Home, check, children, click, comm, descendants, finish, menu_items, menu_path, stop,
                     viewable_windows, wait_for)

Home.exe = sys.argv[1]
LINGER_MS = 3000
TITLE = "Drink a glass of water"


def host_of(pid):
    hosts = [p for p in children(pid) if comm(p) == "ilvane-view"]
    return hosts[0] if hosts else None


def web_processes(pid):
    return [p for p in descendants(pid) if comm(p).startswith("WebKit")]


def maps_webkit(pid):
    with open(f"/proc/{pid}/maps") as f:
        return any("libwebkit2gtk" in line or "libjavascriptcoregtk" in line for line in f)


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().split(") ")[1][0] != "Z"
    except OSError:
        return False


def card_on_screen():
    return viewable_windows("Ilvane reminder")


def rows(home):
    with sqlite3.connect(home.file("ilvane.db"), timeout=10) as db:
        return db.execute("SELECT id, status FROM reminder_history WHERE title = ?", (TITLE,)).fetchall()


home = Home()
home.env["ILVANE_VIEW_LINGER_MS"] = str(LINGER_MS)
try:
    # A first start makes the database; then one reminder is made due a few seconds
    # after the next start, with working hours out of the way.
    first = home.start("--minimized")
    check(wait_for(lambda: os.path.exists(home.file("ilvane.db")) and menu_path() is not None), "a first start")
    stop(first)
    due = int(time.time()) + 12
    with sqlite3.connect(home.file("ilvane.db")) as db:
        db.execute("UPDATE settings SET value = 'false' WHERE key = 'workingEnabled'")
        db.execute("INSERT INTO reminders (title, recurrence_type, scheduled_times, enabled, next_fire_at, created_at,"
                   " updated_at) VALUES (?, 'daily', '[\"03:00\"]', 1, ?, ?, ?)", (TITLE, due, due - 86400, due - 86400))

    program = home.start("--minimized")
    pid = program.pid
    check(wait_for(lambda: menu_path() is not None), "the program starts minimized with its tray")
    check(host_of(pid) is None and not web_processes(pid), f"no view host and no web process while minimized "
          f"({[comm(p) for p in descendants(pid)]})")
    check(not maps_webkit(pid), "the program maps no WebKit library")

    # Started a little before the card is due, so the card needs no cold start.
    check(wait_for(lambda: host_of(pid) is not None, timeout=20), "the view host starts ahead of the due card")
    check(time.time() < due, f"... before the card is due ({due - time.time():.1f} s ahead)")
    prestarted = host_of(pid)
    check(wait_for(card_on_screen, timeout=20), "the due card is on screen")
    late = time.time() - due
    print(f"measure: due card on screen {late:.2f} s after its due time", flush=True)
    # The linger time here is shorter than the lead, so a host counted idle since its start
    # would be ended at the due moment and the card would wait for a cold one.
    check(host_of(pid) == prestarted, f"the host started ahead of the card shows it ({prestarted}, {host_of(pid)})")
    # How soon is the benchmark's figure (bench/footprint.py); a busy machine may be slow
    # enough for the 1.2 s fallback to show it first, which is still right.
    size = card_on_screen()
    check(bool(size) and size[0][0] == 356 and size[0][1] >= 80, f"the pop-up has its width and a card's height {size}")
    check(wait_for(lambda: [s for _, s in rows(home)] == ["shown"]), f"one history row, shown ({rows(home)})")
    check(not maps_webkit(pid), "the program still maps no WebKit library")

    # The host dies: the card comes back in a new one, and the history stays as it was.
    host = host_of(pid)
    before = rows(home)
    os.kill(host, signal.SIGKILL)
    killed_at = time.time()
    check(wait_for(lambda: host_of(pid) not in (None, host) and card_on_screen(), timeout=10),
          "a killed view host is started again with the card")
    print(f"measure: the card is back {time.time() - killed_at:.2f} s after the kill", flush=True)
    check(program.poll() is None, "the program keeps running")
    check(rows(home) == before, f"no history row lost or added ({rows(home)})")

    path = menu_path()
    items = menu_items(path)
    click(path, items.get("Dismiss Current Reminder", -1))
    check(wait_for(lambda: not card_on_screen(), timeout=10), "dismissing from the tray hides the pop-up")
    check(wait_for(lambda: [s for _, s in rows(home)] == ["dismissed"]), f"the row records dismissed ({rows(home)})")

    # Nothing visible and nothing due: the host and its web processes go after the linger time.
    check(wait_for(lambda: host_of(pid) is None and not web_processes(pid), timeout=LINGER_MS / 1000 + 15),
          f"after the linger time no view host or web process is left ({[comm(p) for p in descendants(pid)]})")

    # A card with no pre-start (the host cold), then the program ends and takes the host along.
    click(path, items.get("Show Test Notification", -1))
    asked = time.time()
    check(wait_for(card_on_screen, timeout=20), "Show Test Notification shows a card from a cold host")
    print(f"measure: test card on screen {time.time() - asked:.2f} s after the tray asked, host cold", flush=True)
    host = host_of(pid)
    web = web_processes(pid)
    check(stop(program) == 0, "SIGTERM ends the program with status 0")
    check(wait_for(lambda: not alive(host) and not any(alive(p) for p in web), timeout=10),
          "the view host and its web processes end with the program")
finally:
    home.cleanup()
finish()
