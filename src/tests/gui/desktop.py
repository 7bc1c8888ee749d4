#!/usr/bin/env python3
"""The real program on a private desktop: first start, single instance, minimized
starts, the tray menu over D-Bus, clean and unclean ends, a database that cannot open."""
import os
import re
import signal
import subprocess
import sys
import time

from guitest import Home, bus, check, click, failures, main_window_viewable, menu_items, menu_path, stop, wait_for

EXE = sys.argv[1]
Home.exe = EXE


def first_start_and_handover():
    home = Home()
    try:
        first = home.start()
        check(wait_for(lambda: os.path.exists(home.file("running.marker")) and os.path.exists(home.file("ilvane.db"))),
              "first start creates the data folder, the database and the marker")
        check(not os.path.exists(home.file("crash-notes.txt")), "a first start writes no note")
        check(wait_for(main_window_viewable), "the main window is shown")
        path = None
        check(wait_for(lambda: menu_path() is not None), "the tray menu is on the session bus")
        path = menu_path()
        items = wait_for(lambda: "Open Ilvane" in menu_items(path)) and menu_items(path)
        check(bool(items) and "Quit Ilvane" in items and "Pause reminders for 1 hour" in items,
              "the tray menu has its items")

        check(first.poll() is None, "the first instance keeps running")

        # The pause items change the pause and the label.
        if items:
            click(path, items["Pause reminders for 1 hour"])
            paused = re.compile(r"Resume reminders \(paused until (1[0-2]|[1-9]):[0-5]\d [AP]M\)$")
            check(wait_for(lambda: any(paused.match(k) for k in menu_items(path))),
                  f"the pause item pauses and its label follows, with an en-US time ({list(menu_items(path))})")
            resumed = [i for k, i in menu_items(path).items() if k.startswith("Resume reminders")]
            if resumed:
                click(path, resumed[0])
            check(wait_for(lambda: "Pause reminders for 1 hour" in menu_items(path)), "choosing it again resumes")
            click(path, menu_items(path).get("Quit Ilvane", -1))
            try:
                code = first.wait(timeout=20)
            except subprocess.TimeoutExpired:
                code = None
            check(code == 0, f"Quit Ilvane ends the program with status 0 (got {code})")
            check(not os.path.exists(home.file("running.marker")), "quitting deletes the marker")
        stop(first)
    finally:
        home.cleanup()


def minimized_starts():
    home = Home()
    try:
        proc = home.start("--minimized")
        check(wait_for(lambda: menu_path() is not None), "a minimized start builds the tray")
        time.sleep(1.5)
        check(not main_window_viewable(), "--minimized keeps the main window hidden")
        # A second launch, minimized too, hands over: the first shows its main window.
        second = home.start("--minimized")
        try:
            code = second.wait(timeout=15)
        except subprocess.TimeoutExpired:
            second.kill()
            code = None
        check(code == 0, f"a second launch ends at once with status 0 (got {code})")
        check(wait_for(main_window_viewable), "the first instance shows its main window after the hand-over")
        check(proc.poll() is None, "the first instance keeps running")
        check(stop(proc) == 0, "SIGTERM ends with status 0")
        check(not os.path.exists(home.file("running.marker")), "SIGTERM deletes the marker")
        wal = home.file("ilvane.db-wal")
        check(not os.path.exists(wal) or os.path.getsize(wal) == 0, "the write-ahead log is left empty")
        subprocess.run(["sqlite3", home.file("ilvane.db"),
                        "UPDATE settings SET value='true' WHERE key='startMinimized'"], capture_output=True)
        proc = home.start()
        check(wait_for(lambda: menu_path() is not None), "a start with startMinimized builds the tray")
        time.sleep(1.5)
        stored = subprocess.run(["sqlite3", home.file("ilvane.db"), "SELECT value FROM settings WHERE key='startMinimized'"],
                                capture_output=True, text=True).stdout.strip()
        check(stored == "true", f"the startMinimized row reads true (got {stored!r})")
        check(not main_window_viewable(), "startMinimized keeps the main window hidden")
        # The tray host's left click on the icon (StatusNotifierItem.Activate) opens it.
        item = menu_path()[: -len("/Menu")]
        answered = bus("--object-path", item, "--method", "org.kde.StatusNotifierItem.Activate", "--", "10", "10")
        check(answered is not None, "the tray icon answers Activate")
        check(wait_for(main_window_viewable), "a left click on the tray icon shows the main window")
        check(stop(proc) == 0, "SIGTERM ends with status 0 again")
    finally:
        home.cleanup()


def unclean_end_and_bad_database():
    home = Home()
    try:
        proc = home.start("--minimized")
        check(wait_for(lambda: os.path.exists(home.file("running.marker"))), "the marker is written")
        time.sleep(1.0)
        old = open(home.file("running.marker")).read().strip()
        proc.kill()
        proc.wait()
        proc = home.start("--minimized")
        check(wait_for(lambda: os.path.exists(home.file("crash-notes.txt"))), "kill -9 then a start writes a note")
        wait_for(lambda: menu_path() is not None)
        notes = open(home.file("crash-notes.txt")).read()
        check(notes.count("did not close normally") == 1, "exactly one unclean-exit note")
        check(f"   Last run: {old}\n" in notes, "the note quotes the old marker")
        proc.send_signal(signal.SIGINT)
        check(proc.wait(timeout=20) == 0, "SIGINT ends with status 0")
    finally:
        home.cleanup()

    home = Home()
    try:
        os.makedirs(home.file("ilvane.db"))  # a folder where the database belongs
        proc = home.start("--minimized")
        try:
            code = proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            proc.kill()
            code = None
        check(code not in (0, None), f"a database that cannot open ends the start (status {code})")
        notes = open(home.file("crash-notes.txt")).read() if os.path.exists(home.file("crash-notes.txt")) else ""
        check("Failed to setup app: database: " in notes, "the crash note names the database step")
        check(os.path.exists(home.file("running.marker")), "the marker stays after a failed start")
    finally:
        home.cleanup()


first_start_and_handover()
minimized_starts()
unclean_end_and_bad_database()
if failures:
    print(f"{len(failures)} check(s) failed", flush=True)
    sys.exit(1)
print("all checks passed")
