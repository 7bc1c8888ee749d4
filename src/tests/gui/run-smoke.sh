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

exec unshare --net --map-root-user bash -c '
  ip link set lo up
  exec dbus-run-session -- xvfb-run -a -s "-screen 0 1440x900x24" python3 "$0/smoke.py" "$1" "$2"
' "$here" "$exe" "$out"
