#!/usr/bin/env bash
# Renders the bundle icons from the logo the pages show (needs rsvg-convert, package librsvg2-bin).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
logo=../../ui/pictures/src/logo.svg
rsvg-convert -w 32 -h 32 -b none "$logo" -o 32x32.png
rsvg-convert -w 128 -h 128 -b none "$logo" -o 128x128.png
rsvg-convert -w 256 -h 256 -b none "$logo" -o 128x128@2x.png
