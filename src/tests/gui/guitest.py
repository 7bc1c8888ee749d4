"""What the process tests share: the ok/FAIL report and a WebKitWebDriver session on loopback."""
import json
import os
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
