#!/usr/bin/env python3
"""What an install put under its prefix: exactly the expected files, in their places,
with their modes, and the desktop entry pointing at the installed program and icon.
  check_layout.py PREFIX FILE_LIST [--view-host] [--root-owned]
FILE_LIST names the installed files one a line (absolute paths), as `find` or `dpkg -L`
print them; directories in it are skipped."""
import gzip
import os
import shlex
import stat
import struct
import sys

APP_ID = "app.ilvane.reminders"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)

failures = []


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what, flush=True)
    if not cond:
        failures.append(what)


def expected_files(view_host):
    files = {"bin/ilvane": 0o755,
             f"share/applications/{APP_ID}.desktop": 0o644,
             f"share/icons/hicolor/scalable/apps/{APP_ID}.svg": 0o644,
             f"share/metainfo/{APP_ID}.metainfo.xml": 0o644,
             "share/man/man1/ilvane.1.gz": 0o644}
    for n in ICON_SIZES:
        files[f"share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png"] = 0o644
    if view_host:
        files["libexec/ilvane/ilvane-view"] = 0o755
    return files


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def desktop_entry(path):
    values = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if "=" in line and not line.startswith("#"):
                key, value = line.rstrip("\n").split("=", 1)
                values[key] = value
    return values


def exec_argv(value):
    # The entry's string rule first (\\ is one backslash), then the quoting rule, which
    # is close enough to the shell's for the paths we write.
    return shlex.split(value.replace("\\\\", "\\").replace("%%", "%"))


def main():
    prefix, listing = sys.argv[1].rstrip("/"), sys.argv[2]
    view_host = "--view-host" in sys.argv[3:]
    root_owned = "--root-owned" in sys.argv[3:]
    with open(listing) as f:
        listed = [line.strip() for line in f if line.strip()]
    installed = {os.path.relpath(p, prefix) for p in listed if not os.path.isdir(p) or os.path.islink(p)}
    expected = expected_files(view_host)
    check(installed == set(expected),
          f"the install holds exactly the expected files (missing {sorted(set(expected) - installed)}, "
          f"unexpected {sorted(installed - set(expected))})")

    for rel, mode in sorted(expected.items()):
        path = os.path.join(prefix, rel)
        if not os.path.isfile(path) or os.path.islink(path):
            check(False, f"{rel} is a file")
            continue
        st = os.stat(path)
        check(stat.S_IMODE(st.st_mode) == mode, f"{rel} has mode {mode:o} (got {stat.S_IMODE(st.st_mode):o})")
        if root_owned:
            check(st.st_uid == 0 and st.st_gid == 0, f"{rel} belongs to root")

    for n in ICON_SIZES:
        path = os.path.join(prefix, f"share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png")
        if os.path.isfile(path):
            check(png_size(path) == (n, n), f"the {n}x{n} icon is a PNG of that size (got {png_size(path)})")

    man = os.path.join(prefix, "share/man/man1/ilvane.1.gz")
    if os.path.isfile(man):
        text = gzip.open(man, "rt", encoding="utf-8").read()
        check(text.startswith(".TH ILVANE 1") and "--minimized" in text.replace("\\-", "-"),
              "the man page is compressed troff naming --minimized")

    entry_path = os.path.join(prefix, f"share/applications/{APP_ID}.desktop")
    if os.path.isfile(entry_path):
        entry = desktop_entry(entry_path)
        argv = exec_argv(entry.get("Exec", ""))
        check(argv == [os.path.join(prefix, "bin/ilvane")], f"Exec starts the installed program (got {argv})")
        check(entry.get("Icon") == APP_ID and entry.get("StartupWMClass") == APP_ID,
              "the icon and the window class are the application id")

    if failures:
        print(f"{len(failures)} check(s) failed", flush=True)
        sys.exit(1)


main()
