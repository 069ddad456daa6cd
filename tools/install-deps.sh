#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, when missing.
# As root it installs them; with sudo it asks sudo; otherwise it prints the one line to run.
# With --web also what the page needs: emscripten, and chromium and firefox-esr for its tests (and npm when
# node came without it).
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  clang libclang-rt-14-dev
  libncurses-dev libsdl2-dev libpng-dev zlib1g-dev libchafa-dev libcsv-dev console-setup-linux
  libhowardhinnant-date-dev tzdata  # time zones of intraday bars (libdate-tz reads /usr/share/zoneinfo)
  libglib2.0-dev  # libchafa's pkg-config file requires glib-2.0
  libgtest-dev googletest
  tmux xvfb xdotool x11-apps x11-xserver-utils numlockx xterm
  man-db imagemagick
  fontconfig libfontconfig-dev fonts-dejavu-core fonts-noto-mono fonts-liberation
)

if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten chromium firefox-esr)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $line
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo apt-get update -qq
  sudo DEBIAN_FRONTEND=noninteractive $line
else
  echo "Velmorance needs these packages. Please run as root:" >&2
  echo "  apt-get update && $line" >&2
  exit 1
fi
