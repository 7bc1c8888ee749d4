#!/usr/bin/env python3
"""A per-user install (cmake --install --prefix ~/.local) in a fresh home: the desktop's
launcher finds the entry by the application id and starts the installed program, and
launch at login names that program. Run under a private X server and session bus.
  user_install.py HOME"""
import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../src/tests/gui"))
from guitest import WebDriver, check, finish  # noqa: E402

HOME = sys.argv[1]
APP_ID = "app.ilvane.reminders"
EXE = os.path.join(HOME, ".local/bin/ilvane")
env = dict(os.environ, HOME=HOME, XDG_RUNTIME_DIR=os.path.join(HOME, "run"))
for k in ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"):
    env.pop(k, None)  # the defaults under HOME, as in a fresh account
os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)


def wait_for(pred, timeout=30.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = pred()
        if value:
            return value
        time.sleep(0.1)
    return None


def owner_pid():
    r = subprocess.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus",
                        "--object-path", "/org/freedesktop/DBus",
                        "--method", "org.freedesktop.DBus.GetConnectionUnixProcessID", APP_ID],
                       capture_output=True, text=True, env=env)
    m = re.search(r"uint32 (\d+)", r.stdout)
    return int(m.group(1)) if m else None


def gone(pid):
    try:
        os.kill(pid, 0)
        return False
    except ProcessLookupError:
        return True


# The launcher: by id, as an app grid or dock starts it.
# The started program inherits the launcher's output: a file, so no pipe stays open.
with open(os.path.join(HOME, "gtk-launch.log"), "w+") as log:
    launch = subprocess.run(["gtk-launch", APP_ID], stdout=log, stderr=log, env=env, timeout=30)
    log.seek(0)
    check(launch.returncode == 0, f"gtk-launch finds {APP_ID} ({log.read().strip()})")
pid = wait_for(owner_pid)
check(pid is not None, "the launched program takes its name on the session bus")
if pid:
    exe = os.readlink(f"/proc/{pid}/exe")
    check(exe == EXE, f"the launcher started the installed program ({exe})")
    check(wait_for(lambda: os.path.exists(os.path.join(HOME, ".local/share", APP_ID, "ilvane.db"))),
          "it keeps its data under ~/.local/share")
    os.kill(pid, signal.SIGTERM)
    check(wait_for(lambda: gone(pid)) is not None, "it ends on SIGTERM")

# Launch at login, switched on from the settings.
driver = WebDriver(env)
try:
    driver.start(EXE)
    answer = driver.run_async("""const done = arguments[0];
        const go = () => window.ilvane
          ? window.ilvane.invoke('update_settings', {settings: {launchAtStartup: true}})
              .then(v => done({ok: v.launchAtStartup}), e => done({error: String(e)}))
          : setTimeout(go, 20);
        go();""")
    check(answer == {"ok": True}, f"launch at login is switched on ({answer})")
    entry = os.path.join(HOME, ".config/autostart", APP_ID + ".desktop")
    check(wait_for(lambda: os.path.exists(entry)), "the autostart entry is written")
    if os.path.exists(entry):
        lines = open(entry, encoding="utf-8").read().splitlines()
        check(f'Exec="{EXE}" "--minimized"' in lines, f"it starts the installed program hidden ({lines})")
finally:
    driver.close()
finish()
