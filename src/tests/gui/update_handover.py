#!/usr/bin/env python3
"""An update's hand-over with the view host running, in a prefix of its own: the files are
put in place as an install leaves them (the program renamed over itself, the new host
staged beside the old one), the new version is started with --after-update and the old
one ends as an install ends it. Then exactly one program runs, with at most one host:
its own, from the plain name that the staged host now has; the old host ended with the
old program."""
import os
import shutil
import subprocess
import sys
import tempfile

from guitest import Home, check, children, click, comm, finish, menu_items, menu_path, stop, wait_for

BUILD_EXE = sys.argv[1]
VERSION = "1.1.0"  # the version these binaries carry: the staged host is the new version's


def processes(name, prefix):
    """Processes with this name whose executable lies under prefix (deleted ones too)."""
    out = []
    for entry in os.listdir("/proc"):
        if entry.isdigit() and comm(int(entry)) == name:
            try:
                exe = os.readlink(f"/proc/{entry}/exe")
            except OSError:
                continue
            if exe.startswith(prefix):
                out.append(int(entry))
    return out


def running(pid):
    """An ended host whose parent has gone may linger as a zombie until whoever adopted it
    reaps it; that one has ended all the same."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
    except (OSError, IndexError):
        return False
    return state not in ("Z", "X")


def hosts_of(pid):
    return [p for p in children(pid) if comm(p) == "ilvane-view"]


def put_atomically(source, target):
    """Copies source beside target and renames it over it, as an install writes a file."""
    temp = target + ".tmp"
    shutil.copy2(source, temp)
    os.replace(temp, target)


prefix = tempfile.mkdtemp(prefix="ilvane-update-")
bindir = os.path.join(prefix, "bin")
os.makedirs(bindir)
program_file = os.path.join(bindir, "ilvane")
host_file = os.path.join(bindir, "ilvane-view")
# Beside the program in a build folder; in libexec when installed from the package.
build_host = next(p for p in (os.path.join(os.path.dirname(BUILD_EXE), "ilvane-view"),
                              os.path.join(os.path.dirname(BUILD_EXE), "..", "libexec", "ilvane", "ilvane-view"))
                  if os.path.exists(p) or p.endswith(os.path.join("libexec", "ilvane", "ilvane-view")))
shutil.copy2(BUILD_EXE, program_file)
shutil.copy2(build_host, host_file)

Home.exe = program_file
home = Home()
old = new = None
try:
    old = home.start()
    check(wait_for(lambda: menu_path() is not None and hosts_of(old.pid)), "the old version runs with its view host")
    old_hosts = hosts_of(old.pid)
    old_host_inode = os.stat(f"/proc/{old_hosts[0]}/exe").st_ino if old_hosts else None

    # What a successful install leaves: the new host staged under its version's name,
    # then the program renamed over itself.
    staged = os.path.join(bindir, f"ilvane-view-{VERSION}")
    put_atomically(build_host, staged)
    put_atomically(BUILD_EXE, program_file)

    new = home.start(f"--after-update={old.pid}")
    path = menu_path()
    items = menu_items(path) if path else {}
    check("Quit Ilvane" in items, "the old version's tray menu is still served")
    # The install's end is the program's own exit with status 0, as Quit Ilvane's is.
    click(path, items.get("Quit Ilvane", -1))
    try:
        code = old.wait(timeout=30)
    except subprocess.TimeoutExpired:
        code = None
    check(code == 0, f"the old version ends with status 0 (got {code})")

    def settled():
        programs = processes("ilvane", prefix)
        hosts = processes("ilvane-view", prefix)
        return programs == [new.pid] and len(hosts) == 1 and hosts == hosts_of(new.pid)

    check(wait_for(settled, timeout=60), f"one program, the new one, with one host of its own "
          f"(programs {processes('ilvane', prefix)}, hosts {processes('ilvane-view', prefix)}, new {new.pid})")
    check(not any(running(h) and comm(h) == "ilvane-view" for h in old_hosts),
          "the old host ended with the old program")
    new_hosts = hosts_of(new.pid)
    if new_hosts:
        exe = os.readlink(f"/proc/{new_hosts[0]}/exe")
        check(exe == host_file, f"the new host runs under the plain name ({exe})")
        check(os.stat(f"/proc/{new_hosts[0]}/exe").st_ino != old_host_inode, "... and is the staged file, not the old")
    check(not os.path.exists(staged), "no staged host is left")
    check(new.poll() is None, "the new version keeps running")
finally:
    for p in (new, old):
        if p is not None:
            stop(p)
    home.cleanup()
    shutil.rmtree(prefix, ignore_errors=True)
finish()
