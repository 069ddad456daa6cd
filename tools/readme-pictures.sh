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

# The page (./dev web builds it), served from the loopback address and shot by headless chromium
# as a visitor's browser shows it: the 60-day plot that the link's key script reaches.
if [ -f build-web/site/index.html ] && command -v chromium >/dev/null; then
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  python3 -m http.server --bind 127.0.0.1 "$port" --directory build-web/site >/dev/null 2>&1 &
  server=$!
  trap 'kill "$server" 2>/dev/null; rm -rf "$tmp"' EXIT
  sleep 1
  sandbox=()
  [ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
  chromium --headless "${sandbox[@]}" --disable-gpu --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$tmp/profile" --hide-scrollbars \
    --screenshot="$tmp/page.png" --window-size=1024,840 --virtual-time-budget=15000 \
    "http://127.0.0.1:$port/#keys={Enter}7{Enter}{Enter}D" >/dev/null 2>&1
  "$convert" "$tmp/page.png" -strip docs/web-plot60.png
  echo "wrote docs/web-plot60.png"
else
  echo "docs/web-plot60.png left as it is: build the page first (./dev web)"
fi
