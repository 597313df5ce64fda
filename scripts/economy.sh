#!/usr/bin/env bash
# The economy plot: the built-in player plays 30 levels headless (--autoplay 30) on a fresh data folder, and
# docs/economy.png shows per level the money at its end, the cheapest next food and the race's payout.
# Prints the same figures as a table. Installs python3-matplotlib (Debian) the first time.
#   scripts/economy.sh [PROGRAM] [LEVELS]   PROGRAM defaults to the release build, built when missing
set -euo pipefail
cd "$(dirname "$0")/.."
PROGRAM="${1:-build/release/app/snacksprint}"
LEVELS="${2:-30}"
# Debian's own interpreter, which python3-matplotlib serves (another python3 may come first on PATH).
PY=python3
if [ -x /usr/bin/python3 ]; then PY=/usr/bin/python3; fi
if ! "$PY" -c 'import matplotlib' 2>/dev/null; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: python3-matplotlib"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq python3-matplotlib
fi
if [ ! -x "$PROGRAM" ]; then
  cmake --preset release
  cmake --build --preset release -j"${JOBS:-8}" --target snacksprint
fi
mkdir -p docs
"$PY" scripts/economy.py "$PROGRAM" assets --levels "$LEVELS" --table --plot docs/economy.png
echo "economy: docs/economy.png"
