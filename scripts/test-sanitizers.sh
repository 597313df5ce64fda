#!/usr/bin/env bash
# Builds the debug preset (address, leak and undefined-behaviour sanitizers) and runs the whole test
# suite under it. Run ./scripts/test.sh first on a fresh machine: it installs what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset debug
cmake --build --preset debug -j "$(nproc)"
# The preset's environment gives LeakSanitizer tests/sanitizers/lsan.supp (system libraries only).
ctest --preset debug -j "$(nproc)"
