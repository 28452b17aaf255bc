#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when one is missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libcairo2-dev libsqlite3-dev
  nlohmann-json3-dev libcli11-dev libimgui-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth openbox
  clang-14 libclang-rt-14-dev clang-format
  emscripten nodejs chromium  # the browser game, its libraries' build and its test
  fonttools  # the page's fonts, cut to the characters the game shows
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The browser test's driver of Chromium (no browser of its own is downloaded).
if [ ! -d "$(dirname "$0")/web/node_modules/playwright-core" ]; then
  (cd "$(dirname "$0")/web" && npm ci --no-audit --no-fund --silent)
fi
