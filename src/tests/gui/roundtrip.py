#!/usr/bin/env python3
"""A page of the real program calls real commands through the bridge: a reply, the
dispatcher's error text for a bad argument, and kivra://data-changed after a save."""
import json
import os
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

EXE = sys.argv[1]
failures = []


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what, flush=True)
    if not cond:
        failures.append(what)


with socket.socket() as s:
    s.bind(("127.0.0.1", 0))
    PORT = s.getsockname()[1]
BASE = f"http://127.0.0.1:{PORT}"


def request(method, path, body=None):
    data = None if body is None else json.dumps(body).encode()
    req = urllib.request.Request(BASE + path, data=data, method=method, headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(req, timeout=60) as r:
        return json.loads(r.read() or b"null")["value"]


home = tempfile.mkdtemp(prefix="ilvane-roundtrip-")
env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f"{home}/config", XDG_DATA_HOME=f"{home}/data",
           XDG_CACHE_HOME=f"{home}/cache", XDG_RUNTIME_DIR=f"{home}/run")
os.makedirs(f"{home}/run", mode=0o700)
driver = subprocess.Popen(["WebKitWebDriver", f"--port={PORT}"], env=env, stdout=subprocess.DEVNULL)
try:
    for _ in range(100):
        try:
            socket.create_connection(("127.0.0.1", PORT), timeout=0.2).close()
            break
        except OSError:
            time.sleep(0.05)
    sid = request("POST", "/session", {"capabilities": {"alwaysMatch": {
        "webkitgtk:browserOptions": {"binary": EXE, "args": ["--automation"]}}}})["sessionId"]

    def run(script):
        return request("POST", f"/session/{sid}/execute/async", {"script": script, "args": []})

    run("""const done = arguments[0];
           const poll = () => document.readyState === 'complete' && window.ilvane ? done(true) : setTimeout(poll, 20);
           poll();""")
    listed = run("""const done = arguments[0];
        window.ilvane.invoke('list_categories', {}).then(v => done({ok: v}), e => done({error: e.message}));""")
    cats = listed.get("ok")
    check(isinstance(cats, list) and len(cats) > 0 and "name" in cats[0], f"list_categories answers ({str(listed)[:120]})")
    bad = run("""const done = arguments[0];
        window.ilvane.invoke('delete_reminder', {id: 'seven'}).then(v => done({ok: v}), e => done({error: e.message}));""")
    check(bad.get("error", "").startswith("invalid args `id` for command `delete_reminder`: "), f"a bad argument is rejected with the dispatcher's text ({bad})")
    changed = run("""const done = arguments[0];
        let seen = false;
        window.ilvane.listen('kivra://data-changed', () => { seen = true; });
        window.ilvane.invoke('save_reminder', {input: {title: 'Stretch', recurrenceType: 'daily',
                                                       scheduledTimes: ['09:00']}})
          .then(v => setTimeout(() => done({saved: v, seen}), 500), e => done({error: e.message}));""")
    check(changed.get("seen") is True and changed.get("saved") is not None,
          f"saving a reminder answers and announces kivra://data-changed ({str(changed)[:160]})")
    try:
        request("DELETE", f"/session/{sid}")
    except OSError:
        pass  # the program may already be gone
finally:
    driver.terminate()
    driver.wait(timeout=20)
if failures:
    sys.exit(1)
print("all checks passed")
