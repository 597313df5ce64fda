#!/usr/bin/env bash
# Builds the debug preset (address, leak and undefined-behaviour sanitizers) and runs the whole test
# suite under it. Run ./scripts/test.sh first on a fresh machine: it installs what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset debug
cmake --build --preset debug -j "$(nproc)"
# The preset's environment gives LeakSanitizer tests/sanitizers/lsan.supp (system libraries only) and
# turns off the address sanitizer's __tls_get_addr hook: in this compiler's runtime that hook takes a
# thread-local block that the GL driver's libraries allocate at an address ending in 0x010 for an old
# glibc layout, and the leak check at exit then reads a wild range and dies ("Tracer caught signal 11")
# after a test has passed.
ctest --preset debug -j "$(nproc)"
