#!/usr/bin/python3
"""What the program costs a person all day, measured on the real program under Xvfb with
a window manager (openbox) and a StatusNotifier tray host, a fresh HOME for each run:
memory (PSS summed over the process tree, and per process), start to tray icon, CPU and
voluntary wake-ups per idle minute, how soon cards and the main window appear, and what
is left after the main window was opened and closed many times.

    bench/footprint.py build/src/ilvane                       # 3 runs, medians, the goals
    bench/footprint.py build/src/ilvane --before OLD/ilvane   # the same steps on both, side by side
    bench/footprint.py build/src/ilvane --smoke               # one short run: every step works

An older build without a view host (no ilvane-view beside it) is measured the same way.
Needs xvfb, openbox and Debian's python3-gi (run with /usr/bin/python3); scripts/setup
installs them. The figures are only as quiet as the machine: run it on an idle one."""
import argparse
import os
import sqlite3
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "src", "tests", "gui"))

# The windows' class: the application id, or the program's name in an older build.
CLASSES = ("app.ilvane.reminders", "ilvane", "Ilvane")
DRAWN_COLOURS = 32  # a view showing only its background has one colour

# (key, what the goal table calls it, goal, unit, lower is better)
ROWS = [
    ("tray_mb", "tray only, between cards (after the linger time)", 30, "MB"),
    ("start_ms", "start → tray icon", 250, "ms"),
    ("idle_cpu_ms", "CPU per idle minute, tray only", 50, "ms"),
    ("idle_wakeups", "voluntary wake-ups per idle minute, tray only", 60, ""),
    ("due_card_s", "a due card on screen after its due time (pre-started host)", 0.3, "s"),
    ("cold_card_s", "a card on screen with no pre-start, host cold", 1.5, "s"),
    ("main_mapped_s", "main window from the tray, host cold → window mapped", None, "s"),
    ("main_drawn_s", "main window from the tray, host cold → page drawn", 1.2, "s"),
    ("main_mb", "main window open, PSS", 200, "MB"),
    ("cycles_mb", "{cycles} cycles of open and close the main window, then linger: PSS", 32, "MB"),
]
PER_PROCESS = [("tray_per", "tray only"), ("main_per", "main window open"), ("cycles_per", "after the cycles")]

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


class StepFailed(Exception):
    pass


def tree(pid):
    from guitest import descendants

    return [pid] + descendants(pid)


def pss(pids):
    """PSS in MB summed over the processes, and per process name."""
    from guitest import comm

    per = {}
    for p in pids:
        try:
            with open(f"/proc/{p}/smaps_rollup") as f:
                kb = next(int(line.split()[1]) for line in f if line.startswith("Pss:"))
        except (OSError, StopIteration):
            continue
        name = comm(p) or "?"
        per[name] = per.get(name, 0) + kb / 1024
    return sum(per.values()), dict(sorted(per.items()))


def counters(pids):
    """CPU ms per process (its live and ended threads), and voluntary context switches
    per thread: the kernel keeps no per-process sum of those a reader can see."""
    cpu = {}
    switches = {}
    tick_ms = 1000 / os.sysconf("SC_CLK_TCK")
    for p in pids:
        try:
            with open(f"/proc/{p}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            cpu[p] = (int(fields[11]) + int(fields[12])) * tick_ms
            tasks = os.listdir(f"/proc/{p}/task")
        except OSError:
            continue
        for t in tasks:
            try:
                with open(f"/proc/{p}/task/{t}/status") as f:
                    switches[int(t)] = next(int(line.split()[1]) for line in f
                                            if line.startswith("voluntary_ctxt_switches"))
            except (OSError, StopIteration):
                continue
    return cpu, switches


def idle_cost(pid, seconds):
    """CPU ms and voluntary wake-ups per minute over the tree, counted per process and per
    thread: one that starts during the span counts from zero, one that ends is lost (the
    tree is expected to stay as it is while idle)."""
    cpu0, sw0 = counters(tree(pid))
    time.sleep(seconds)
    cpu1, sw1 = counters(tree(pid))
    cpu = sum(v - cpu0.get(p, 0) for p, v in cpu1.items())
    wakeups = sum(v - sw0.get(t, 0) for t, v in sw1.items())
    return cpu * 60 / seconds, wakeups * 60 / seconds


def wait_for(pred, timeout, what):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = pred()
        if value:
            return value
        time.sleep(0.01)
    raise StepFailed(f"{what}: not within {timeout} s")


class Run:
    def __init__(self, exe, args, display):
        from guitest import Home

        Home.exe = exe
        self.exe = exe
        self.args = args
        self.x = display
        self.has_host = os.path.exists(os.path.join(os.path.dirname(exe), "ilvane-view"))
        self.home = Home()
        self.home.env["ILVANE_VIEW_LINGER_MS"] = str(args.linger)
        self.program = None
        self.fig = {}

    def windows(self, title):
        return self.x.viewable(title, CLASSES)

    def card(self):
        return self.windows("Ilvane reminder")

    def main_window(self):
        return self.windows("Ilvane")

    def main_drawn(self):
        return any(self.x.colours(w) >= DRAWN_COLOURS for w, _, _ in self.main_window())

    def host_gone(self):
        from guitest import comm

        return not any(comm(p) == "ilvane-view" for p in tree(self.program.pid))

    def settle_after_windows(self):
        """Waits out the linger time: until the host has ended (an older build has none
        and keeps its pages: a fixed wait stands in)."""
        if self.has_host:
            wait_for(self.host_gone, self.args.linger / 1000 + 60, "the view host ends after the linger time")
            time.sleep(1)
        else:
            time.sleep(self.args.linger / 1000 + 5)

    def tray(self):
        from guitest import menu_items, menu_path

        path = wait_for(menu_path, 60, "the tray menu is on the bus")
        return path, wait_for(lambda: menu_items(path), 30, "the tray menu has its items")

    def click(self, label):
        from guitest import click

        path, items = self.tray()
        if not click(path, items[label]):
            raise StepFailed(f"the tray's {label} cannot be clicked")

    def start(self, *extra):
        self.program = self.home.start("--minimized", *extra)

    def stop(self):
        from guitest import stop

        if self.program:
            stop(self.program)
            self.program = None

    def prepare(self):
        """A first start makes the database; working hours are switched off so that a
        card due in the run is not held back."""
        self.start()
        wait_for(lambda: os.path.exists(self.home.file("ilvane.db")), 60, "a first start makes the database")
        self.tray()
        self.stop()
        with sqlite3.connect(self.home.file("ilvane.db")) as db:
            db.execute("UPDATE settings SET value = 'false' WHERE key = 'workingEnabled'")

    def tray_and_idle(self, stamps):
        started = time.time()
        self.start()
        wait_for(lambda: os.path.exists(stamps), 60, "the tray icon registers")
        with open(stamps) as f:
            self.fig["start_ms"] = (float(f.read().split()[0]) - started) * 1000
        self.tray()
        self.settle_after_windows()
        self.fig["tray_mb"], self.fig["tray_per"] = pss(tree(self.program.pid))
        self.fig["idle_cpu_ms"], self.fig["idle_wakeups"] = idle_cost(self.program.pid, self.args.idle)

    def cold_card(self):
        self.click("Show Test Notification")
        asked = time.monotonic()
        wait_for(self.card, 60, "the test card shows")
        self.fig["cold_card_s"] = time.monotonic() - asked
        self.click("Dismiss Current Reminder")
        wait_for(lambda: not self.card(), 30, "the dismissed card goes")
        self.settle_after_windows()

    def main_window_cold(self):
        self.click("Open Ilvane")
        asked = time.monotonic()
        wait_for(self.main_window, 60, "the main window shows")
        self.fig["main_mapped_s"] = time.monotonic() - asked
        wait_for(self.main_drawn, 60, "the main page is drawn")
        self.fig["main_drawn_s"] = time.monotonic() - asked
        time.sleep(5)
        self.fig["main_mb"], self.fig["main_per"] = pss(tree(self.program.pid))

    def close_main(self):
        for w, _, _ in self.main_window():
            self.x.close(w)
        wait_for(lambda: not self.main_window(), 30, "the main window closes")

    def cycles(self):
        for _ in range(self.args.cycles):
            self.close_main()
            self.click("Open Ilvane")
            wait_for(self.main_window, 60, "the main window opens again")
            wait_for(self.main_drawn, 60, "the main page is drawn again")
        self.close_main()
        # The close hint card goes after 6 s; then the linger.
        wait_for(lambda: not self.card(), 30, "the close hint card goes")
        self.settle_after_windows()
        self.fig["cycles_mb"], self.fig["cycles_per"] = pss(tree(self.program.pid))

    def due_card(self):
        self.stop()
        due = int(time.time()) + 15
        with sqlite3.connect(self.home.file("ilvane.db")) as db:
            db.execute("INSERT INTO reminders (title, recurrence_type, scheduled_times, enabled, next_fire_at,"
                       " created_at, updated_at) VALUES ('Bench', 'daily', '[\"03:00\"]', 1, ?, ?, ?)",
                       (due, due - 86400, due - 86400))
        self.start()
        wait_for(self.card, 60, "the due card shows")
        self.fig["due_card_s"] = time.time() - due

    def run(self):
        watcher = None
        stamps = os.path.join(self.home.root, "tray-registered")
        try:
            self.prepare()
            watcher = subprocess.Popen(["/usr/bin/python3", "-c", WATCHER, stamps])
            time.sleep(0.5)
            for step in (lambda: self.tray_and_idle(stamps), self.cold_card, self.main_window_cold,
                         self.cycles, self.due_card):
                try:
                    step()
                except StepFailed as e:
                    print(f"  step failed: {e}", file=sys.stderr, flush=True)
                    # A later step needs a known state: start over from a tray-only program.
                    self.stop()
                    self.start()
            return self.fig
        finally:
            self.stop()
            if watcher:
                watcher.terminate()
            self.home.cleanup()


def number(v, unit):
    if v is None:
        return "—"
    if unit in ("MB", "ms", ""):
        return f"{v:.1f} {unit}".strip() if unit == "MB" else f"{v:.0f} {unit}".strip()
    return f"{v:.2f} {unit}"


def median(runs, key):
    values = [r[key] for r in runs if key in r]
    return statistics.median(values) if values else None


def median_per(runs, key):
    names = sorted({n for r in runs if key in r for n in r[key]})
    return {n: statistics.median(r[key].get(n, 0) for r in runs if key in r) for n in names}


def report(results, args):
    """results: [(label, exe, runs)]"""
    print()
    print(f"medians of {args.runs} run(s); idle {args.idle:.0f} s, linger {args.linger} ms")
    labels = [label for label, _, _ in results]
    width = max(len(r[1].format(cycles=args.cycles)) for r in ROWS) + 2
    print("figure".ljust(width) + "".join(f"{label:>14}" for label in labels) + f"{'goal':>10}  met")
    for key, name, goal, unit in ROWS:
        values = [median(runs, key) for _, _, runs in results]
        line = name.format(cycles=args.cycles).ljust(width) + "".join(f"{number(v, unit):>14}" for v in values)
        if goal is None:
            print(line)
            continue
        met = values[-1] is not None and values[-1] <= goal
        print(line + f"{'≤ ' + number(goal, unit):>10}  {'yes' if met else 'NO'}")
    for label, exe, runs in results:
        print(f"per process, {label} ({exe}):")
        for key, name in PER_PROCESS:
            per = median_per(runs, key)
            print(f"  {name}: " + (", ".join(f"{n} {v:.1f}" for n, v in per.items()) if per else "—"))


def inside(args):
    from xwindows import Display

    subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    display = Display()
    builds = [("after", args.exe)]
    if args.before:
        builds.insert(0, ("before", args.before))
    results = []
    for label, exe in builds:
        exe = os.path.abspath(exe)
        runs = []
        for i in range(args.runs):
            fig = Run(exe, args, display).run()
            print(f"{label} run {i + 1}: " + ", ".join(f"{k} {v:.2f}" for k, v in fig.items()
                                                    if not isinstance(v, dict)), flush=True)
            runs.append(fig)
        results.append((label, exe, runs))
    report(results, args)
    missing = [key for key, *_ in ROWS if any(key not in r for _, _, runs in results for r in runs)]
    if missing:
        print("not measured: " + ", ".join(missing))
        return 1
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("exe", help="the program to measure (ilvane; its view host beside it)")
    ap.add_argument("--before", help="an older build to measure with the same steps first")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--idle", type=float, default=60.0, help="seconds of the idle measurement")
    ap.add_argument("--cycles", type=int, default=20, help="times the main window is closed and opened again")
    ap.add_argument("--linger", type=int, default=5000,
                    help="the view host's linger time in ms, shortened so the runs need not wait it out")
    ap.add_argument("--smoke", action="store_true",
                    help="one short run (5 s idle, 2 cycles): every step must work; the figures mean nothing")
    ap.add_argument("--inside", action="store_true", help=argparse.SUPPRESS)
    args = ap.parse_args()
    if args.smoke:
        args.runs, args.idle, args.cycles = 1, 5.0, 2
    if args.inside:
        return inside(args)
    env = dict(os.environ, NO_AT_BRIDGE="1", GTK_A11Y="none")
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("DISPLAY", None)
    cmd = ["dbus-run-session", "--", "xvfb-run", "-a", "-s", "-screen 0 1440x900x24", "/usr/bin/python3",
           os.path.abspath(__file__), os.path.abspath(args.exe), "--runs", str(args.runs), "--idle", str(args.idle),
           "--cycles", str(args.cycles), "--linger", str(args.linger), "--inside"]
    if args.before:
        cmd += ["--before", os.path.abspath(args.before)]
    return subprocess.call(cmd, env=env)


if __name__ == "__main__":
    sys.exit(main())
