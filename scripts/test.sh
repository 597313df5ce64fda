#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
# Tests run headless: no display is needed (GL goes through EGL's surfaceless platform).
ctest --preset release -j "$(nproc)"
