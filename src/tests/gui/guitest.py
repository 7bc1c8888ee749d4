"""What the process tests share: the ok/FAIL report, a private home, the program's windows
and tray menu as X and D-Bus show them, and a WebKitWebDriver session on loopback."""
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

failures = []


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what, flush=True)
    if not cond:
        failures.append(what)


def finish():
    sys.exit(1 if failures else 0)


def wait_for(pred, timeout=60.0):
    end = time.time() + timeout
    while time.time() < end:
        if pred():
            return True
        time.sleep(0.1)
    return False


class Home:
    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="ilvane-desktop-")
        self.env = dict(os.environ)
        for k, sub in (("HOME", ""), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                       ("XDG_CACHE_HOME", "cache"), ("XDG_RUNTIME_DIR", "run")):
            path = os.path.join(self.root, sub)
            os.makedirs(path, mode=0o700, exist_ok=True)
            self.env[k] = path
        self.data = os.path.join(self.root, "data", "app.ilvane.reminders")
        # A desktop without a language: times are written as the pages write them then (en-US).
        for k in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_TIME"):
            self.env.pop(k, None)
        self.env["LANG"] = "C.UTF-8"

    def file(self, name):
        return os.path.join(self.data, name)

    exe = None  # the program under test

    def start(self, *args):
        # To a file: a pipe nobody reads would stall the program and its view host.
        with open(os.path.join(self.root, "program.log"), "ab") as log:
            return subprocess.Popen([self.exe, *args], env=self.env, stdout=log, stderr=subprocess.STDOUT)

    def cleanup(self):
        shutil.rmtree(self.root, ignore_errors=True)


def viewable_windows(title):
    """The program's windows with this title that are on screen, as (width, height).
    The tray's fallback icon window may carry the same title: only the application's
    own class counts."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    out = []
    for wid in re.findall(r'(0x[0-9a-f]+) "' + re.escape(title) + r'": \("app\.ilvane\.reminders" "app\.ilvane\.reminders"\)', tree):
        info = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True).stdout
        if "IsViewable" in info:
            size = re.search(r"Width: (\d+)\s+Height: (\d+)", info)
            out.append((int(size.group(1)), int(size.group(2))) if size else (0, 0))
    return out


def main_window_viewable():
    return bool(viewable_windows("Ilvane"))


def bus(*args):
    r = subprocess.run(["gdbus", "call", "--session", "--dest", "app.ilvane.reminders", *args],
                       capture_output=True, text=True, timeout=10)
    return r.stdout if r.returncode == 0 else None


def menu_path():
    root = "/org/ayatana/NotificationItem"
    r = subprocess.run(["gdbus", "introspect", "--session", "--dest", "app.ilvane.reminders",
                        "--object-path", root], capture_output=True, text=True)
    for node in re.findall(r"node (\w+)", r.stdout):
        return f"{root}/{node}/Menu"
    return None


def menu_items(path):
    out = bus("--object-path", path, "--method", "com.canonical.dbusmenu.GetLayout", "--", "0", "-1", "@as []")
    if out is None:
        return {}
    items = {}
    for ident, props in re.findall(r"\((\d+), \{([^}]*)\}", out):
        label = re.search(r"'label': <'((?:[^'\\]|\\.)*)'>", props)
        if label:
            items[label.group(1)] = int(ident)
    return items


def click(path, ident):
    return bus("--object-path", path, "--method", "com.canonical.dbusmenu.Event", "--",
               str(ident), "clicked", "<0>", "0") is not None


def stop(proc):
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
    try:
        return proc.wait(timeout=20)
    except subprocess.TimeoutExpired:
        proc.kill()
        return None


def children(pid):
    """Processes whose parent is pid (read from /proc)."""
    out = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    stat = f.read()
            except OSError:
                continue
            if int(stat[stat.rfind(")") + 2:].split()[1]) == pid:
                out.append(int(entry))
    return out


def descendants(pid):
    out = []
    for child in children(pid):
        out += [child] + descendants(child)
    return out


def comm(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except OSError:
        return ""


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class WebDriver:
    """WebKitWebDriver on a free loopback port, speaking W3C WebDriver over HTTP."""

    def __init__(self, env=None):
        self.port = free_port()
        self.base = f"http://127.0.0.1:{self.port}"
        self.process = subprocess.Popen(["WebKitWebDriver", f"--port={self.port}"], env=env,
                                        stdout=subprocess.DEVNULL)
        for _ in range(100):
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=0.2).close()
                break
            except OSError:
                time.sleep(0.05)
        self.session = None

    def request(self, method, path, body=None, timeout=60):
        data = None if body is None else json.dumps(body).encode()
        req = urllib.request.Request(self.base + path, data=data, method=method,
                                     headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(req, timeout=timeout) as r:
                return json.loads(r.read() or b"null")["value"]
        except urllib.error.HTTPError as e:
            raise RuntimeError(f"{method} {path}: {e.code} {e.read()[:400]!r}")

    def start(self, exe):
        """Starts the program under automation; returns the session path."""
        value = self.request("POST", "/session", {"capabilities": {"alwaysMatch": {
            "webkitgtk:browserOptions": {"binary": exe, "args": ["--automation"]}}}})
        self.session = f"/session/{value['sessionId']}"
        return self.session

    def preview_card(self, title):
        """Asks the main page for a preview card with this title and makes the pop-up's
        page the current one; its handle, or None."""
        queued = self.run_async("""const [title, done] = arguments;
            window.ilvane.invoke('preview_notification', {gradientId: 'mint', title,
                                 body: 'A short walk around the room', icon: 'footprints', category: 'Movement · Preview'})
              .then(v => done({ok: v}), e => done({error: e.message}));""", title)
        check(queued == {"ok": None}, f"preview_notification answers ({queued})")
        handle = poll(lambda: self.switch_to_page("Ilvane notification"), lambda h: h is not None)
        check(handle is not None, "the pop-up window's page is reachable")
        return handle

    def wait_for_bridge(self):
        """Waits until the page has loaded and the program's bridge is in it."""
        self.run_async("""const done = arguments[0];
           const poll = () => document.readyState === 'complete' && window.ilvane ? done(true) : setTimeout(poll, 20);
           poll();""")

    def switch_to_page(self, title):
        """Makes the window whose page has this title the current one; its handle, or None."""
        for handle in self.request("GET", self.session + "/window/handles"):
            self.request("POST", self.session + "/window", {"handle": handle})
            if self.request("POST", self.session + "/execute/sync", {"script": "return document.title", "args": []}) == title:
                return handle
        return None

    def run_async(self, script, *args):
        return self.request("POST", self.session + "/execute/async", {"script": script, "args": list(args)})

    def close(self):
        if self.session:
            try:
                self.request("DELETE", self.session)
            except (OSError, RuntimeError):
                pass  # the program may already be gone
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()


def poll(read, until, timeout=10.0):
    """Reads until the value satisfies `until`; returns the last value read."""
    end = time.monotonic() + timeout
    value = read()
    while not until(value) and time.monotonic() < end:
        time.sleep(0.1)
        value = read()
    return value


def private_env(prefix, base=None):
    """The environment with a fresh home and XDG folders of its own."""
    home = tempfile.mkdtemp(prefix=prefix)
    os.makedirs(f"{home}/run", mode=0o700)
    env = dict(base if base is not None else os.environ)
    env.update(HOME=home, XDG_CONFIG_HOME=f"{home}/config", XDG_DATA_HOME=f"{home}/data",
               XDG_CACHE_HOME=f"{home}/cache", XDG_RUNTIME_DIR=f"{home}/run")
    return env
