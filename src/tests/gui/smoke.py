#!/usr/bin/env python3
"""Drives the real program through WebKitWebDriver (W3C WebDriver over HTTP on loopback).

Checks that the three embedded pages load with their scripts, styles and fonts, that an
unknown command is rejected with the shell's text, and that the content security policy
blocks a remote script, an inline script and fetches. Saves a screenshot of the main
window and prints the start-up time and the memory of the process tree.
"""
import os
import signal
import struct
import sys
import time
import zlib

from guitest import WebDriver, check, children, comm, failures

EXE, OUT = sys.argv[1], sys.argv[2]


def tree(pid):
    result = [pid]
    for child in children(pid):
        result += tree(child)
    return result


def start_time_epoch(pid):
    with open(f"/proc/{pid}/stat") as f:
        stat = f.read()
    ticks = int(stat[stat.rfind(")") + 2:].split()[19])
    with open("/proc/stat") as f:
        btime = next(int(line.split()[1]) for line in f if line.startswith("btime"))
    return btime + ticks / os.sysconf("SC_CLK_TCK")


def pss_kib(pids):
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/smaps_rollup") as f:
                for line in f:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def screenshot(rect, path):
    """Crops the X server's frame buffer (an XWD file that Xvfb keeps in FBDIR) to the
    window's rectangle and writes it as a PNG."""
    with open(os.path.join(os.environ["FBDIR"], "Xvfb_screen0"), "rb") as f:
        xwd = f.read()
    header = struct.unpack(">25I", xwd[:100])
    header_size, width, height = header[0], header[4], header[5]
    bits_per_pixel, bytes_per_line, ncolors = header[11], header[12], header[19]
    if bits_per_pixel != 32:
        raise RuntimeError(f"unexpected frame buffer depth {bits_per_pixel}")
    pixels = xwd[header_size + ncolors * 12:]
    x0, y0 = max(int(rect["x"]), 0), max(int(rect["y"]), 0)
    w, h = min(int(rect["width"]), width - x0), min(int(rect["height"]), height - y0)
    rows = bytearray()
    for y in range(y0, y0 + h):
        line = pixels[(y * bytes_per_line) + x0 * 4:(y * bytes_per_line) + (x0 + w) * 4]
        rows.append(0)
        for i in range(0, len(line), 4):  # little-endian BGRX
            rows += bytes((line[i + 2], line[i + 1], line[i]))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)
    return w, h


driver = WebDriver()
program = None
try:
    S = driver.start(EXE)
    program = next(p for p in children(driver.process.pid) if comm(p) == "ilvane")
    started = start_time_epoch(program)

    run = driver.run_async

    def wait_loaded():
        # Load finished, the page's script has rendered into its root, fonts are in.
        return run("""
          const done = arguments[arguments.length - 1];
          const ready = () => document.readyState === 'complete' &&
              document.getElementById('root') && document.getElementById('root').childElementCount > 0;
          const poll = () => ready() ? document.fonts.ready.then(() => done(true)) : setTimeout(poll, 20);
          poll();
        """)

    # --- the main page ---
    check(wait_loaded(), "main page loaded and rendered into its root")
    loaded_at = run("""
      const done = arguments[arguments.length - 1];
      const nav = performance.getEntriesByType('navigation')[0];
      done(performance.timeOrigin + nav.loadEventEnd);
    """) / 1000.0
    nav_start = run("done = arguments[arguments.length - 1]; done(performance.timeOrigin);") / 1000.0
    print(f"measure: start to main page loaded: {loaded_at - started:.2f} s "
          f"(start to navigation {nav_start - started:.2f} s, navigation to load end {loaded_at - nav_start:.2f} s)",
          flush=True)

    def page_facts():
        return run("""
          const done = arguments[arguments.length - 1];
          const root = document.getElementById('root');
          document.fonts.load('16px "Inter Variable"').then(() => done({
            url: location.href, title: document.title, rootClass: root.className,
            scripts: [...document.scripts].map(s => s.src),
            sheets: [...document.styleSheets].map(s => [s.href, s.cssRules.length]),
            fonts: document.fonts.check('16px "Inter Variable"'),
            faces: [...document.fonts].map(f => f.status),
            bridge: typeof window.ilvane === 'object' && typeof window.ilvane.invoke === 'function',
          }), e => done({error: String(e)}));
        """)

    pages = [("index.html", "Ilvane", "", "main"),
             ("notify.html", "Ilvane notification", "notify-root", "notify"),
             ("timer.html", "Ilvane focus timer", "timer-root", "timer")]
    for page, title, root_class, entry in pages:
        if page != "index.html":
            driver.request("POST", S + "/url", {"url": f"ilvane://localhost/{page}"})
            check(wait_loaded(), f"{page} loaded and rendered into its root")
        facts = page_facts()
        # The main page mirrors its screen in the address hash; the path is what was served.
        served = (facts.get("url") or "").split("#")[0]
        check(served == f"ilvane://localhost/{page}", f"{page}: served at its path ({facts.get('url')})")
        check(facts.get("title") == title, f"{page}: title {facts.get('title')!r}")
        check(facts.get("rootClass") == root_class, f"{page}: root class {facts.get('rootClass')!r}")
        check(any(f"/assets/{entry}-" in s for s in facts.get("scripts", [])), f"{page}: its entry script")
        sheets = facts.get("sheets", [])
        check(bool(sheets) and all(n > 0 for _, n in sheets), f"{page}: style sheets loaded ({len(sheets)})")
        check(facts.get("fonts") is True, f"{page}: the Inter font loaded")
        # Seven subsets are declared; the page's text needs only some of them, and none
        # may have failed to load.
        faces = facts.get("faces", [])
        check(len(faces) == 7 and "loaded" in faces and "error" not in faces, f"{page}: font faces {faces}")
        check(facts.get("bridge") is True, f"{page}: the command bridge is present")

    driver.request("POST", S + "/url", {"url": "ilvane://localhost/index.html"})
    wait_loaded()

    # --- the command channel ---
    rejected = run("""
      const done = arguments[arguments.length - 1];
      window.ilvane.invoke('list_reminderz', {}).then(
        v => done({resolved: v}),
        e => done({isError: e instanceof Error, message: e.message}));
    """)
    check(rejected.get("isError") is True and rejected.get("message") == "Command list_reminderz not found",
          f"unknown command rejected with the shell's text ({rejected})")
    not_allowed = run("""
      const done = arguments[arguments.length - 1];
      window.ilvane.invoke('shell:set-size', {width: 10}).then(
        v => done({resolved: v}), e => done({message: e.message}));
    """)
    check(not_allowed.get("message") == "Command shell:set-size not allowed",
          f"a window operation outside the pages' permissions is refused ({not_allowed})")

    # --- the content security policy ---
    csp = run("""
      const done = arguments[arguments.length - 1];
      const violations = [];
      document.addEventListener('securitypolicyviolation', e =>
        violations.push([e.effectiveDirective, e.blockedURI]));
      const outcome = {};
      const remote = document.createElement('script');
      remote.src = 'https://example.com/remote.js';
      const remoteDone = new Promise(r => { remote.onload = () => r('loaded'); remote.onerror = () => r('error'); });
      document.head.appendChild(remote);
      const inline = document.createElement('script');
      inline.textContent = 'window.__inlineRan = true;';
      document.head.appendChild(inline);
      const fetches = ['http://127.0.0.1:9/', 'https://example.com/', 'ilvane://localhost/index.html']
        .map(u => fetch(u).then(() => 'fetched', () => 'blocked'));
      Promise.all([remoteDone, ...fetches]).then(([r, ...f]) => setTimeout(() => done({
        remote: r, inlineRan: window.__inlineRan === true, fetches: f, violations,
      }), 200));
    """)
    directives = [v[0] for v in csp["violations"]]
    check(csp["remote"] == "error" and any(v[0].startswith("script-src") and "example.com" in v[1]
                                           for v in csp["violations"]),
          f"a remote script is blocked by the policy ({csp['remote']}, {csp['violations']})")
    check(not csp["inlineRan"] and any(v[1] == "inline" for v in csp["violations"]),
          "an inline script is blocked by the policy")
    check(csp["fetches"] == ["blocked"] * 3 and directives.count("connect-src") == 3,
          f"fetches to any address are blocked by the policy ({csp['fetches']})")

    # --- navigation stays inside the program's origin ---
    nav = run("""
      const done = arguments[arguments.length - 1];
      location.href = 'https://example.com/';
      setTimeout(() => done(location.href), 500);
    """)
    check((nav or "").split("#")[0] == "ilvane://localhost/index.html", f"navigation away from the program is refused ({nav})")

    # --- a screenshot of the main window, and the memory of the process tree ---
    rect = driver.request("GET", S + "/window/rect")
    shot = os.path.join(OUT, "main-window.png")
    width, height = screenshot(rect, shot)
    check((width, height) == (1120, 740), f"screenshot of the main window ({width}x{height}) saved to {shot}")
    procs = tree(program)
    print(f"measure: PSS of the process tree ({len(procs)} processes: "
          f"{', '.join(sorted(comm(p) for p in procs))}): {pss_kib(procs) / 1024:.0f} MiB", flush=True)

    # --- a clean end on SIGTERM ---
    os.kill(program, signal.SIGTERM)
    for _ in range(100):
        try:
            with open(f"/proc/{program}/stat") as f:
                state = f.read().split(") ")[1][0]
            if state == "Z":
                break
        except OSError:
            break
        time.sleep(0.05)
    else:
        check(False, "the program ends on SIGTERM")
    program = None
finally:
    if program:
        try:
            os.kill(program, signal.SIGKILL)
        except OSError:
            pass
    driver.close()

if failures:
    print(f"smoke: {len(failures)} check(s) failed", flush=True)
    sys.exit(1)
print("smoke: all checks passed", flush=True)
