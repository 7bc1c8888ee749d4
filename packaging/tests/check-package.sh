#!/usr/bin/env bash
# The installs a person makes, checked as they are: a per-user cmake --install into
# ~/.local of a fresh home, then the Debian package installed with apt-get, run from
# /usr/bin and purged. Installs and purges a package: run as root on a machine where
# ilvane is not installed.
#   check-package.sh BUILD_DIR PATH/TO/ilvane_VERSION_ARCH.deb
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
deb=$(realpath "$2")
view=()
[ -e "$build/src/ilvane-view" ] && view=(--view-host)
export NO_AT_BRIDGE=1 GTK_A11Y=none
unset WAYLAND_DISPLAY DISPLAY

validate() {
  desktop-file-validate "$1/share/applications/app.ilvane.reminders.desktop"
  appstreamcli validate --no-net "$1/share/metainfo/app.ilvane.reminders.metainfo.xml"
}

if dpkg-query -W -f='${Status}' ilvane 2>/dev/null | grep -q "installed"; then
  echo "check-package: ilvane is already installed on this machine; this check would replace it" >&2
  exit 1
fi
work=$(mktemp -d)
installed=0
cleanup() {
  if ((installed)); then DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq ilvane >/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

echo "-- per-user install into ~/.local"
home=$work/user
mkdir -p "$home"
cmake --install "$build" --prefix "$home/.local" >/dev/null
find "$home/.local" >"$work/user-files"
python3 "$here/check_layout.py" "$home/.local" "$work/user-files" "${view[@]}"
validate "$home/.local"
dbus-run-session -- xvfb-run -a -s "-screen 0 1440x900x24" python3 "$here/user_install.py" "$home"

echo "-- the Debian package"
installed=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
dpkg -L ilvane >"$work/package-files"
python3 "$here/check_layout.py" /usr "$work/package-files" --root-owned "${view[@]}"
validate /usr
bash "$repo/src/tests/gui/run-desktop.sh" /usr/bin/ilvane

# A person's data, left by a run of the installed program, must outlive the package.
person=$work/person
mkdir -p "$person/run" && chmod 700 "$person/run"
HOME=$person XDG_RUNTIME_DIR=$person/run dbus-run-session -- xvfb-run -a bash -c '
  /usr/bin/ilvane --minimized & pid=$!
  for _ in $(seq 300); do [ -e "$HOME/.local/share/app.ilvane.reminders/ilvane.db" ] && break; sleep 0.1; done
  kill -TERM $pid; wait $pid'
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq ilvane >/dev/null
installed=0
left=$(while read -r f; do if [ -f "$f" ]; then echo "$f"; fi; done <"$work/package-files")
if [ -n "$left" ]; then
  echo "FAIL the purge left files behind: $left" >&2
  exit 1
fi
echo "ok   the purge removed every file of the package"
if [ ! -s "$person/.local/share/app.ilvane.reminders/ilvane.db" ]; then
  echo "FAIL the purge took the person's data folder" >&2
  exit 1
fi
echo "ok   the person's data folder is still there"
