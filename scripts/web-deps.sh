#!/usr/bin/env bash
# Builds SDL2 and Bullet for the browser (Debian's emscripten ships no ports of its own) from Debian's
# source packages, into the sysroot build/web-deps/sysroot that the `web` preset links against.
# Called by `install-deps.sh --web`; does nothing once the libraries are there.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD/build/web-deps"
SYSROOT="$ROOT/sysroot"
JOBS="${JOBS:-4}"

# Header-only libraries come from the system's packages; the toolchain looks only inside its sysroot.
link_headers() {
  mkdir -p "$SYSROOT/include/system"
  for h in nlohmann glm CLI stb; do ln -sfn "/usr/include/$h" "$SYSROOT/include/system/$h"; done
}

if [ -f "$SYSROOT/lib/libSDL2.a" ] && [ -f "$SYSROOT/lib/libBulletDynamics.a" ]; then
  link_headers
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# apt-get source needs a deb-src line: the same archives as the binary packages.
if ! apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -q '^Sources$'; then
  SRC_LIST=/etc/apt/sources.list.d/snacksprint-deb-src.sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $SUDO tee "$SRC_LIST" >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list 2>/dev/null | sed 's/^deb /deb-src /' |
      $SUDO tee /etc/apt/sources.list.d/snacksprint-deb-src.list >/dev/null
  fi
  $SUDO apt-get update -qq
fi

mkdir -p "$ROOT/src"
cd "$ROOT/src"
if ! ls -d SDL2-*/ >/dev/null 2>&1 || ! ls -d bullet*/ >/dev/null 2>&1; then
  apt-get source -qq --download-only libsdl2 bullet
  for dsc in libsdl2_*.dsc bullet_*.dsc; do dpkg-source --no-check -q -x "$dsc" >/dev/null; done
fi
SDL_SRC="$(ls -d "$ROOT"/src/libsdl2-*/ | head -n1)"
BULLET_SRC="$(ls -d "$ROOT"/src/bullet-*/ | head -n1)"

echo "Building SDL2 for the browser from $(basename "$SDL_SRC")"
emcmake cmake -S "$SDL_SRC" -B "$ROOT/sdl2-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$SYSROOT" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >/dev/null
cmake --build "$ROOT/sdl2-build" -j "$JOBS" >/dev/null
cmake --install "$ROOT/sdl2-build" >/dev/null

echo "Building Bullet for the browser from $(basename "$BULLET_SRC")"
emcmake cmake -S "$BULLET_SRC" -B "$ROOT/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$SYSROOT" -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
  -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF >/dev/null
cmake --build "$ROOT/bullet-build" -j "$JOBS" --target LinearMath BulletCollision BulletDynamics >/dev/null
mkdir -p "$SYSROOT/lib" "$SYSROOT/include/bullet"
find "$ROOT/bullet-build" -name 'libLinearMath.a' -o -name 'libBulletCollision.a' -o -name 'libBulletDynamics.a' |
  xargs -I{} cp {} "$SYSROOT/lib/"
(cd "$BULLET_SRC/src" && find . -name '*.h' -print0 | tar -cf - --null -T -) | tar -xf - -C "$SYSROOT/include/bullet"
link_headers
echo "Browser libraries ready in $SYSROOT"
