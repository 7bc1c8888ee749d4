#!/usr/bin/env python3
"""A page of the real program calls real commands through the bridge: a reply, the
dispatcher's error text for a bad argument, and kivra://data-changed after a save."""
import os
import sys
import tempfile

from guitest import WebDriver, check, finish

EXE = sys.argv[1]

home = tempfile.mkdtemp(prefix="ilvane-roundtrip-")
env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f"{home}/config", XDG_DATA_HOME=f"{home}/data",
           XDG_CACHE_HOME=f"{home}/cache", XDG_RUNTIME_DIR=f"{home}/run")
os.makedirs(f"{home}/run", mode=0o700)
driver = WebDriver(env)
try:
    driver.start(EXE)

    run = driver.run_async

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
finally:
    driver.close()
finish()
