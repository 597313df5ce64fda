#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and play.
# Safe to run again: packages already present are skipped.
#   --web  also installs the browser build's tools (emscripten, chromium, node) and builds SDL2 and Bullet
#          for the browser from Debian's source packages into build/web-deps (done once, then kept).
#   --fuzz also installs the fuzz build's tools (clang 14 with libFuzzer; fonttools, which cuts small
#          seed fonts from the system's fonts).
set -euo pipefail
cd "$(dirname "$0")/.."

WEB=0
FUZZ=0
for arg in "$@"; do
  case "$arg" in
    --web) WEB=1 ;;
    --fuzz) FUZZ=1 ;;
    *) echo "usage: $0 [--web] [--fuzz]" >&2; exit 2 ;;
  esac
done

PACKAGES=(
  build-essential cmake pkg-config ninja-build
  libsdl2-dev libbullet-dev libsqlite3-dev nlohmann-json3-dev libglm-dev libstb-dev libcli11-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libegl-dev libgles-dev libegl1-mesa-dev libgl1-mesa-dri libgl-dev
  fonts-dejavu-core xvfb xauth
  strace python3
)
if [ "$WEB" -eq 1 ]; then
  # dpkg-dev unpacks the source packages; the browser test drives Debian's chromium from node; brotli and
  # fonttools (its subsetter) make the build small on the wire.
  PACKAGES+=(emscripten chromium dpkg-dev xz-utils brotli fonttools)
  command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1 || PACKAGES+=(nodejs npm)
fi
if [ "$FUZZ" -eq 1 ]; then
  PACKAGES+=(clang-14 libclang-rt-14-dev fonttools)
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

if [ "$WEB" -eq 1 ]; then
  ./scripts/web-deps.sh
fi
