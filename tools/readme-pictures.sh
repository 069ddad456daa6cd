#!/usr/bin/env bash
# Regenerates the README's pictures from the demo data with the replay tool: the 52-week plot at
# the end of 1987, the 60-day plot around the crash of 1987-10-19, and the 52-week plot with the
# demo's 10-week average laid over it (F2). They are shown at 4:3, as the window shows them: the
# raw frame scaled up without smoothing to four times its height, then smoothly to 960 x 720
# (ImageMagick's convert). A PrintScreen keeps the raw frame; these are for reading.
set -euo pipefail
cd "$(dirname "$0")/.."
convert=/usr/bin/convert
[ -x "$convert" ] || convert=$(command -v convert) || { echo "readme-pictures.sh needs ImageMagick's convert" >&2; exit 1; }
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target velmorance-replay demo-data >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
shoot() {  # shoot KEYS OUTPUT
  build/velmorance-replay --demo --keys "$1" --out "$tmp/shot" >/dev/null
  "$convert" "$tmp/shot/last.png" -sample 200%x400% -resize '960x720!' -strip "$2"
  rm -rf "$tmp/shot"
  echo "wrote $2"
}
# Title key, year 7 of the list (1987), help key, then the display and the moves.
shoot ' 7{Enter} W' docs/plot52.png
shoot ' 7{Enter} D{Up}{Up}' docs/plot60.png
shoot ' 7{Enter} W{F2}83{Enter}wAVG10.DAT{Enter}' docs/userfile.png
