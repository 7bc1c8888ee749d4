#!/usr/bin/python3
"""The program as the accessibility bus shows it, for process tests. Run with Debian's
Python (python3-gi and gir1.2-atspi-2.0).
    a11y_dialog.py press NAME [WINDOW]
                                presses the first button whose name starts with NAME
                                (in the window with that title); prints true, or false
                                when there is none
    a11y_dialog.py dialog TITLE prints, as JSON, the window with this title: its role and,
                                for each combo box in it, the chosen entry and the
                                entries offered; or null when there is none"""
import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

APP = "app.ilvane.reminders"


def children(node):
    out = []
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            out.append(child)
    return out


def walk(node, depth=0):
    if depth > 40:
        return
    yield node
    for child in children(node):
        yield from walk(child, depth + 1)


def windows():
    for app in children(Atspi.get_desktop(0)):
        if app.get_name() == APP:
            yield from children(app)


def press(name, title=None):
    for window in windows():
        if title is not None and window.get_name() != title:
            continue
        for node in walk(window):
            if node.get_role() == Atspi.Role.PUSH_BUTTON and (node.get_name() or "").startswith(name):
                action = node.get_action_iface()
                return bool(action and action.do_action(0))
    return False


def combo(node):
    entries = [item.get_name() for item in walk(node) if item.get_role() == Atspi.Role.MENU_ITEM]
    return {"chosen": node.get_name(), "entries": entries}


def dialog(title):
    for window in windows():
        if window.get_name() == title:
            combos = [combo(n) for n in walk(window) if n.get_role() == Atspi.Role.COMBO_BOX]
            return {"role": window.get_role_name(), "combos": combos}
    return None


if sys.argv[1] == "press":
    print(json.dumps(press(*sys.argv[2:4])))
else:
    print(json.dumps(dialog(sys.argv[2])))
