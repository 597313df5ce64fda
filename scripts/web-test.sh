#!/usr/bin/env bash
# Builds the browser version and plays it in headless chromium (tests/web/browser-test.mjs).
# Screenshots of each step land in build/web/shots/portrait and build/web/shots/landscape.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --web
cmake --preset web
cmake --build --preset web -j "${JOBS:-$(nproc)}"
# playwright-core drives the system's chromium; it downloads no browser of its own.
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
exec node tests/web/browser-test.mjs --dir build/web/app --out build/web/shots "$@"
