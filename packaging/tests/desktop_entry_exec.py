#!/usr/bin/env python3
"""The installed desktop entry's Exec line for prefixes with the characters the desktop
entry rules give a meaning to: each becomes one quoted argument naming PREFIX/bin/ilvane
(the same quoting as the launch-at-login entry), and the entry stays valid.
  desktop_entry_exec.py SOURCE_DIR WORK_DIR"""
import os
import shutil
import subprocess
import sys

source, work = sys.argv[1], sys.argv[2]
packaging = os.path.join(source, "packaging")
failures = []
os.makedirs(work, exist_ok=True)

# prefix -> the Exec value expected
cases = [
    ("/usr", '"/usr/bin/ilvane"'),
    ("/home/a b/.local", '"/home/a b/.local/bin/ilvane"'),
    ("/tmp/100%", '"/tmp/100%%/bin/ilvane"'),
    ("/tmp/$HOME/`id`", '"/tmp/\\\\$HOME/\\\\`id\\\\`/bin/ilvane"'),
    ('/tmp/q"uote', '"/tmp/q\\\\"uote/bin/ilvane"'),
]
for i, (prefix, expected) in enumerate(cases):
    stage = os.path.join(work, f"stage{i}")
    shutil.rmtree(stage, ignore_errors=True)
    out = os.path.join(work, f"entry{i}", "app.ilvane.reminders.desktop")
    run = subprocess.run(["cmake", f"-DCMAKE_INSTALL_PREFIX={prefix}", "-DILVANE_BINDIR=bin",
                          "-DILVANE_APPLICATIONS_DIR=share/applications",
                          f"-DILVANE_DESKTOP_IN={packaging}/app.ilvane.reminders.desktop.in",
                          f"-DILVANE_DESKTOP_OUT={out}", "-P", f"{packaging}/desktop-entry.cmake"],
                         env=dict(os.environ, DESTDIR=stage), capture_output=True, text=True)
    installed = stage + prefix + "/share/applications/app.ilvane.reminders.desktop"
    if run.returncode != 0 or not os.path.isfile(installed):
        failures.append(f"{prefix}: not installed ({run.stderr.strip()})")
        continue
    lines = open(installed, encoding="utf-8").read().splitlines()
    execs = [line[len("Exec="):] for line in lines if line.startswith("Exec=")]
    if execs != [expected]:
        failures.append(f"{prefix}: Exec {execs}, expected {expected}")
    valid = subprocess.run(["desktop-file-validate", installed], capture_output=True, text=True)
    if valid.returncode != 0 or valid.stdout.strip():
        failures.append(f"{prefix}: desktop-file-validate says {valid.stdout.strip()}")

for f in failures:
    print("FAIL " + f)
print(f"{len(cases) - len(failures)} of {len(cases)} prefixes give the expected entry")
sys.exit(1 if failures else 0)
