#!/usr/bin/env bash
# Draws the page's app icons (web/icons/icon-192.png, icon-512.png) from the program's own
# screen: the 60-day plot of October 1987 on the demo data, as velmorance-replay captures it,
# cut to the square around the crash and scaled. Run after a native build:
#   tools/make-icons.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$build/velmorance-replay" --dir "$build/demo" --keys " 7{Enter} D{Up}{Up}" --out "$out" >/dev/null
for size in 192 512; do
  convert "$out/last.png" -crop 276x276+290+0 +repage -filter Triangle -resize "${size}x${size}" \
    -strip "web/icons/icon-$size.png"
done
echo "web/icons/icon-192.png and web/icons/icon-512.png drawn"
