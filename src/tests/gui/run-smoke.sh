#!/usr/bin/env bash
# Runs the real program under a private X server and session bus, with the network cut
# (a network namespace with only loopback, which the WebDriver connection needs), and
# drives it with WebKitWebDriver: smoke.py does the checks.
#   run-smoke.sh PATH/TO/ilvane OUTPUT_DIR
set -euo pipefail
exe=$1
out=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mkdir -p "$out"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/run" && chmod 700 "$home/run"

export HOME=$home XDG_RUNTIME_DIR=$home/run XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data \
  XDG_CACHE_HOME=$home/cache NO_AT_BRIDGE=1 GTK_A11Y=none
unset WAYLAND_DISPLAY DISPLAY

export FBDIR=$home/fb
mkdir -p "$FBDIR"
# The pages exist on disk only in the source tree and the build's page output: hide both
# from the program, so everything it shows must come from the table inside it.
ui_src=$(cd "$here/../../../ui" && pwd)
ui_dist=$(dirname "$exe")/ui-dist
exec unshare --net --mount --map-root-user bash -c '
  ip link set lo up
  mount -t tmpfs none "$3" && mount -t tmpfs none "$4"
  exec dbus-run-session -- xvfb-run -a -s "-screen 0 1440x900x24 -fbdir $FBDIR" python3 "$0/smoke.py" "$1" "$2"
' "$here" "$exe" "$out" "$ui_src" "$ui_dist"
