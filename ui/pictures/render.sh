#!/usr/bin/env bash
# Renders every picture source in src/ to webp/<name>.webp and writes webp/manifest.json with
# the SHA-256 of each source, of each output and of this script, so a unit test can tell when
# an output is older than its source. The page build only reads the committed outputs.
#
# Each picture is rendered at twice the largest size a page shows it at:
#   icon-*    80 x 80    (shown from 20 to 40 px)
#   status-*  96 x 96    (shown from 20 to 48 px)
#   focus-*   192 x 168  (64 x 56 in lists, up to 96 x 84 inside the focus ring)
#   the rest  300 x 240  (150 x 120)
# logo.svg and envelope.svg are inlined by the pages and get no WebP.
#
# Needs rsvg-convert (librsvg2-bin) and cwebp (webp). Usage: ui/pictures/render.sh [name...]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
src="$here/src"
out="$here/webp"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for tool in rsvg-convert cwebp sha256sum; do
  command -v "$tool" >/dev/null || { echo "render.sh: $tool is missing (scripts/setup installs it)" >&2; exit 1; }
done

inline_only=" logo envelope "

size_of() {
  case "$1" in
    icon-*) echo "80 80" ;;
    status-*) echo "96 96" ;;
    focus-*) echo "192 168" ;;
    *) echo "300 240" ;;
  esac
}

render() {
  local name=$1 w h
  read -r w h < <(size_of "$name")
  rsvg-convert -w "$w" -h "$h" -b none "$src/$name.svg" -o "$tmp/$name.png"
  # Lossy colour with lossless alpha and sharp chroma keeps the soft gradients small and the
  # outlines free of fringes.
  cwebp -quiet -q 90 -m 6 -sharp_yuv -alpha_q 100 -exact "$tmp/$name.png" -o "$out/$name.webp"
}

names=()
for f in "$src"/*.svg; do
  n=$(basename "$f" .svg)
  [[ $inline_only == *" $n "* ]] || names+=("$n")
done

wanted=("$@")
((${#wanted[@]})) || wanted=("${names[@]}")
mkdir -p "$out"
for n in "${wanted[@]}"; do
  [ -f "$src/$n.svg" ] || { echo "render.sh: no source $src/$n.svg" >&2; exit 1; }
  render "$n"
done

# Stale outputs of deleted sources would still be embedded: remove them.
for f in "$out"/*.webp; do
  [ -e "$f" ] || continue
  n=$(basename "$f" .webp)
  [ -f "$src/$n.svg" ] || rm -f "$f"
done

hash() { sha256sum "$1" | cut -d' ' -f1; }
{
  printf '{\n  "generator": "%s",\n  "pictures": {\n' "$(hash "$here/render.sh")"
  sep=""
  for n in "${names[@]}"; do
    read -r w h < <(size_of "$n")
    printf '%s    "%s": { "source": "%s", "webp": "%s", "width": %d, "height": %d }' \
      "$sep" "$n" "$(hash "$src/$n.svg")" "$(hash "$out/$n.webp")" "$w" "$h"
    sep=$',\n'
  done
  printf '\n  }\n}\n'
} >"$tmp/manifest.json"
mv "$tmp/manifest.json" "$out/manifest.json"
