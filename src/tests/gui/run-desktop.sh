#!/usr/bin/env bash
# Runs desktop.py (start-up, single instance, tray, exit), viewhost.py (the program and
# its view host), roundtrip.py (a page calls real commands), c_locale.py (cards and time
# fields under LANG=C.UTF-8), popup.py (a card in the pop-up) and popup_motion.py (cards
# coming and going, with and without a compositing manager, light and dark) against the
# real program under a private X server and session bus.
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
