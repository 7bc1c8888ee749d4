#!/usr/bin/env bash
# Runs desktop.py (start-up, single instance, tray, exit), viewhost.py (the program and
# its view host), roundtrip.py (a page calls real commands), c_locale.py (cards and time
# fields under LANG=C.UTF-8), popup.py (a card in the pop-up), popup_motion.py (cards
# coming and going, with and without a compositing manager, light and dark), chooser.py
# (the backup import's file chooser, read over the accessibility bus) and
# update_handover.py (an update's hand-over with the view host running) against the real
# program under a private X server and session bus.
#   run-desktop.sh PATH/TO/ilvane
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export NO_AT_BRIDGE=1 GTK_A11Y=none
unset WAYLAND_DISPLAY DISPLAY
dbus-run-session -- xvfb-run -a -s "-screen 0 1440x900x24" python3 "$here/desktop.py" "$1"
dbus-run-session -- xvfb-run -a -s "-screen 0 1440x900x24" python3 "$here/viewhost.py" "$1"
dbus-run-session -- xvfb-run -a -s "-screen 0 1440x900x24" python3 "$here/roundtrip.py" "$1"
dbus-run-session -- xvfb-run -a -s "-screen 0 1440x900x24" python3 "$here/c_locale.py" "$1"
dbus-run-session -- xvfb-run -a -s "-screen 0 1440x900x24" python3 "$here/popup.py" "$1"
for theme in light dark; do
  for screen in composited plain; do
    dbus-run-session -- xvfb-run -a -s "-screen 0 1440x900x24" python3 "$here/popup_motion.py" "$1" "$theme" "$screen"
  done
done
# The accessibility bus puts its socket in the runtime folder (else in ~/.cache, shared by
# every session of this user): one of its own, so sessions side by side never meet.
a11y_runtime=$(mktemp -d)
trap 'rm -rf "$a11y_runtime"' EXIT
XDG_RUNTIME_DIR=$a11y_runtime dbus-run-session -- xvfb-run -a -s "-screen 0 1440x900x24" python3 "$here/chooser.py" "$1"
dbus-run-session -- xvfb-run -a -s "-screen 0 1440x900x24" python3 "$here/update_handover.py" "$1"
