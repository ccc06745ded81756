#!/usr/bin/env bash
# Renders the panel's SVG icon into data/bridge-panel.ico for the Windows build, which has no
# SVG renderer. Run again after the SVG changes; the result is committed.
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in rsvg-convert:librsvg2-bin icotool:icoutils; do
  command -v "${tool%%:*}" >/dev/null || { echo "needs ${tool%%:*} (apt-get install ${tool#*:})" >&2; exit 1; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
sizes=(16 20 24 32 40 48 64)
for size in "${sizes[@]}" 256; do
  rsvg-convert -w "$size" -h "$size" data/bridge-panel.svg -o "$scratch/$size.png"
done
# The large one stays PNG inside the icon, as Windows expects.
icotool -c -o data/bridge-panel.ico $(printf "$scratch/%s.png " "${sizes[@]}") --raw="$scratch/256.png"
