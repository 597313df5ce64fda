#!/usr/bin/env bash
# Installs what the browser build needs, builds it, and serves the game on 127.0.0.1.
#   scripts/web.sh [PORT]      (default 8080; Ctrl-C stops the server)
set -euo pipefail
cd "$(dirname "$0")/.."
PORT="${1:-8080}"
./scripts/install-deps.sh --web
cmake --preset web
cmake --build --preset web -j "${JOBS:-$(nproc)}"
echo "Snack Sprint is served at http://127.0.0.1:${PORT}/snacksprint.html"
exec python3 scripts/web-serve.py build/web/app "$PORT" 127.0.0.1
