#!/usr/bin/env bash
# Lays every rendered picture out at the sizes the pages show it, once on the light canvas and
# once on the dark one, with its name under it, for a look by eye before committing new art.
# Writes build/pictures/contact-sheet.png (1x) and contact-sheet@2x.png (what a 2x screen sees).
# Needs dwebp (webp) and rsvg-convert (librsvg2-bin); run render.sh first.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
out="$root/build/pictures"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

illustrations=(all-done browse-ideas cant-start favourites-empty first-launch none-on nothing-done
  nothing-planned nothing-scheduled search-empty type-empty)
focus=(focus-ready focus-running focus-paused focus-short-break focus-long-break)
status=(status-missed status-none-done status-paused status-quiet status-use-again)
# Each icon sits in a chip of the colour a card would give it.
icons=(icon-bell:#FFE68F icon-coffee:#FFD4B5 icon-droplet:#C2E7FF icon-eye:#CAD8FF
  icon-footprints:#FFB8AE icon-heart:#FFCADF icon-leaf:#D0F2C8 icon-person-standing:#DDD4FF
  icon-phone:#CAD8FF icon-receipt:#EEE3D0 icon-sparkles:#FFE68F icon-target:#FFB8AE
  icon-utensils:#FFD4B5)

uri() {
  local f="$here/webp/$1.webp"
  [ -f "$f" ] || { echo "contact-sheet.sh: $f is missing; run render.sh" >&2; exit 1; }
  dwebp -quiet "$f" -o "$tmp/$1.png"
  printf 'data:image/png;base64,%s' "$(base64 -w0 "$tmp/$1.png")"
}

label() { # x y text, in the panel's ink
  printf '<text x="%s" y="%s" text-anchor="middle" font-family="DejaVu Sans" font-size="10" fill="%s">%s</text>\n' "$1" "$2" "$ink" "$3"
}

img() { # name x y w h
  printf '<image href="%s" x="%s" y="%s" width="%s" height="%s"/>\n' "$(uri "$1")" "$2" "$3" "$4" "$5"
}

panel() { # y canvas ink
  local y0=$1 canvas=$2 ink=$3 x y i n c
  printf '<g><rect x="0" y="%s" width="1060" height="700" fill="%s"/>\n' "$y0" "$canvas"
  i=0
  for n in "${illustrations[@]}"; do
    x=$((20 + (i % 6) * 170)); y=$((y0 + 20 + (i / 6) * 150))
    img "$n" "$x" "$y" 150 120; label $((x + 75)) $((y + 134)) "$n"
    i=$((i + 1))
  done
  i=0
  for n in "${focus[@]}"; do
    x=$((20 + i * 200)); y=$((y0 + 330))
    img "$n" "$x" $((y + 28)) 64 56
    img "$n" $((x + 80)) "$y" 96 84
    label $((x + 88)) $((y + 100)) "$n"
    i=$((i + 1))
  done
  i=0
  for n in "${status[@]}"; do
    x=$((20 + i * 200)); y=$((y0 + 460))
    img "$n" "$x" "$y" 48 48
    img "$n" $((x + 60)) $((y + 8)) 40 40
    img "$n" $((x + 112)) $((y + 28)) 20 20
    label $((x + 66)) $((y + 66)) "$n"
    i=$((i + 1))
  done
  i=0
  for c in "${icons[@]}"; do
    n=${c%%:*}; x=$((20 + i * 79)); y=$((y0 + 560))
    printf '<rect x="%s" y="%s" width="44" height="44" rx="14" fill="%s"/>\n' "$x" "$y" "${c#*:}"
    img "$n" $((x + 8)) $((y + 8)) 28 28
    img "$n" $((x + 2)) $((y + 56)) 40 40
    printf '<text x="%s" y="%s" text-anchor="middle" font-family="DejaVu Sans" font-size="8" fill="%s">%s</text>\n' \
      $((x + 22)) $((y + 110)) "$ink" "${n#icon-}"
    i=$((i + 1))
  done
  printf '</g>\n'
}

{
  printf '<svg xmlns="http://www.w3.org/2000/svg" width="1060" height="1400" viewBox="0 0 1060 1400">\n'
  panel 0 "#f1efea" "#17161a"
  panel 700 "#0b0b0d" "#f5f5f7"
  printf '</svg>\n'
} >"$tmp/sheet.svg"

rsvg-convert "$tmp/sheet.svg" -o "$out/contact-sheet.png"
rsvg-convert -z 2 "$tmp/sheet.svg" -o "$out/contact-sheet@2x.png"
echo "$out/contact-sheet.png"
