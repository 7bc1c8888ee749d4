#!/usr/bin/python3
"""What the program costs a person all day, measured on the real program under Xvfb with
a window manager (openbox) and a StatusNotifier tray host, a fresh HOME for each run:
memory (PSS summed over the process tree, and per process), start to tray icon, CPU and
voluntary wake-ups per idle minute, how soon cards and the main window appear.

    bench/footprint.py build/src/ilvane [--runs 3] [--idle 60]

Prints each run's figures and then the medians. Needs xvfb, openbox, xdotool, x11-utils
and Debian's python3-gi (run with /usr/bin/python3). A program without a view host
(an older build) is measured the same way; host figures then read as absent."""
import argparse
import os
import re
import shutil
import signal
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "src", "tests", "gui"))

LINGER_MS = 5000  # the host's linger, shortened so the runs need not wait it out

WATCHER = r'''
import sys, time
from gi.repository import Gio, GLib
XML = """<node><interface name="org.kde.StatusNotifierWatcher">
<method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
<method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
<property name="RegisteredStatusNotifierItems" type="as" access="read"/>
<property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
<property name="ProtocolVersion" type="i" access="read"/>
</interface></node>"""
out = sys.argv[1]
def call(conn, sender, path, iface, method, params, inv):
    if method == "RegisterStatusNotifierItem":
        with open(out, "a") as f:
            f.write(f"{time.time()}\n")
    inv.return_value(None)
def prop(conn, sender, path, iface, name):
    return {"RegisteredStatusNotifierItems": GLib.Variant("as", []),
            "IsStatusNotifierHostRegistered": GLib.Variant("b", True),
            "ProtocolVersion": GLib.Variant("i", 0)}[name]
def acquired(conn, name):
    conn.register_object("/StatusNotifierWatcher", Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0], call, prop, None)
Gio.bus_own_name(Gio.BusType.SESSION, "org.kde.StatusNotifierWatcher", 0, acquired, None, None)
GLib.MainLoop().run()
'''


def tree(pid):
    from guitest import descendants

    return [pid] + descendants(pid)


def pss(pids):
    per = {}
    for p in pids:
        try:
            with open(f"/proc/{p}/smaps_rollup") as f:
                kb = next(int(l.split()[1]) for l in f if l.startswith("Pss:"))
        except (OSError, StopIteration):
            continue
        from guitest import comm

        name = comm(p) or "?"
        per[name] = per.get(name, 0) + kb
    return sum(per.values()) / 1024, {k: v / 1024 for k, v in sorted(per.items())}


def cpu_and_wakeups(pids):
    ticks = 0
    switches = 0
    for p in pids:
        try:
            with open(f"/proc/{p}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            ticks += int(fields[11]) + int(fields[12])
            for task in os.listdir(f"/proc/{p}/task"):
                with open(f"/proc/{p}/task/{task}/status") as f:
                    switches += next(int(l.split()[1]) for l in f if l.startswith("voluntary_ctxt_switches"))
        except (OSError, StopIteration):
            continue
    return ticks * 1000 / os.sysconf("SC_CLK_TCK"), switches


def wait_for(pred, timeout):
    end = time.time() + timeout
    while time.time() < end:
        if pred():
            return True
        time.sleep(0.02)
    print(f"  (waited {timeout} s in vain)", file=sys.stderr, flush=True)
    return False


def run_once(exe, idle_s, cycles, fig):
    from guitest import Home, click, menu_items, menu_path, stop, viewable_windows

    Home.exe = exe
    home = Home()
    home.env["ILVANE_VIEW_LINGER_MS"] = str(LINGER_MS)
    stamps = os.path.join(home.root, "tray-registered")
    watcher = subprocess.Popen(["/usr/bin/python3", "-c", WATCHER, stamps])
    time.sleep(0.5)
    card = lambda: bool(viewable_windows("Ilvane reminder") or viewable_windows_old("Ilvane reminder"))
    main = lambda: bool(viewable_windows("Ilvane") or viewable_windows_old("Ilvane"))
    try:
        started = time.time()
        program = home.start("--minimized")
        wait_for(lambda: os.path.exists(stamps), 30)
        fig["start to tray icon (ms)"] = (float(open(stamps).read().split()[0]) - started) * 1000
        wait_for(lambda: menu_path() is not None, 30)
        time.sleep(5)
        fig["tray only (MB)"], fig["tray only, per process"] = pss(tree(program.pid))
        c0, w0 = cpu_and_wakeups(tree(program.pid))
        time.sleep(idle_s)
        c1, w1 = cpu_and_wakeups(tree(program.pid))
        fig["CPU per idle minute (ms)"] = (c1 - c0) * 60 / idle_s
        fig["wake-ups per idle minute"] = (w1 - w0) * 60 / idle_s

        path = menu_path()
        items = menu_items(path)
        click(path, items["Show Test Notification"])
        asked = time.time()
        wait_for(card, 20)
        fig["card, host cold (s)"] = time.time() - asked
        click(path, items["Dismiss Current Reminder"])
        wait_for(lambda: not card(), 10)
        time.sleep(LINGER_MS / 1000 + 3)

        click(path, items["Open Ilvane"])
        asked = time.time()
        wait_for(main, 20)
        fig["main window from tray, host cold (s)"] = time.time() - asked
        time.sleep(4)
        fig["main window open (MB)"], fig["main window open, per process"] = pss(tree(program.pid))

        for _ in range(cycles):
            close_main()
            wait_for(lambda: not main(), 10)
            click(path, items["Open Ilvane"])
            wait_for(main, 20)
        close_main()
        wait_for(lambda: not main(), 10)
        time.sleep(LINGER_MS / 1000 + 10)  # the close hint card goes after 6 s, then the linger
        fig[f"after {cycles} open/close and linger (MB)"], fig["after cycles, per process"] = pss(tree(program.pid))
        stop(program)

        # A due card with the host started ahead of it.
        due = int(time.time()) + 15
        with sqlite3.connect(home.file("ilvane.db")) as db:
            db.execute("UPDATE settings SET value = 'false' WHERE key = 'workingEnabled'")
            db.execute("INSERT INTO reminders (title, recurrence_type, scheduled_times, enabled, next_fire_at,"
                       " created_at, updated_at) VALUES ('Bench', 'daily', '[\"03:00\"]', 1, ?, ?, ?)",
                       (due, due - 86400, due - 86400))
        program = home.start("--minimized")
        wait_for(card, 40)
        fig["due card after its due time (s)"] = time.time() - due
        stop(program)
    finally:
        watcher.terminate()
        home.cleanup()


def viewable_windows_old(title):
    # An older build whose windows carry the program's own class.
    tree_text = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    for wid in re.findall(r'(0x[0-9a-f]+) "' + re.escape(title) + r'": \("ilvane" "Ilvane"\)', tree_text):
        if "IsViewable" in subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True).stdout:
            return True
    return False


def close_main():
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Ilvane$"], capture_output=True, text=True)
    for wid in out.stdout.split():
        subprocess.run(["xdotool", "windowclose", wid], capture_output=True)


def inside(args):
    subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    runs = []
    for i in range(args.runs):
        fig = {}
        run_once(os.path.abspath(args.exe), args.idle, args.cycles, fig)
        print(f"run {i + 1}:", flush=True)
        for k, v in fig.items():
            print(f"  {k}: " + (", ".join(f"{n} {m:.1f}" for n, m in v.items()) if isinstance(v, dict) else f"{v:.2f}"),
                  flush=True)
        runs.append(fig)
    print(f"medians of {len(runs)} runs ({args.exe}):")
    for k in runs[0]:
        if isinstance(runs[0][k], dict):
            names = sorted({n for r in runs for n in r[k]})
            print(f"  {k}: " + ", ".join(f"{n} {statistics.median(r[k].get(n, 0) for r in runs):.1f}" for n in names))
        else:
            print(f"  {k}: {statistics.median(r[k] for r in runs if k in r):.2f}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("exe")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--idle", type=float, default=60.0, help="seconds of the idle measurement")
    ap.add_argument("--cycles", type=int, default=20, help="times the main window is opened and closed")
    ap.add_argument("--inside", action="store_true", help=argparse.SUPPRESS)
    args = ap.parse_args()
    if args.inside:
        return inside(args)
    env = dict(os.environ, NO_AT_BRIDGE="1", GTK_A11Y="none")
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("DISPLAY", None)
    cmd = ["dbus-run-session", "--", "xvfb-run", "-a", "-s", "-screen 0 1440x900x24", "/usr/bin/python3",
           os.path.abspath(__file__), args.exe, "--runs", str(args.runs), "--idle", str(args.idle),
           "--cycles", str(args.cycles), "--inside"]
    return subprocess.call(cmd, env=env)


if __name__ == "__main__":
    sys.exit(main())
