#!/usr/bin/env bash
# Draws the browser app's icons with the game itself: the scene app/web/icon/AppIcon.json (the game's own
# doughnut and coin art) rendered headless at 512, 192 and 32 px into app/web/icon/, the 32 px one also as
# favicon.ico. Run after changing that scene or the art; the pictures are committed.
#   scripts/web-icons.sh [GAME]     (default build/release/app/snacksprint)
set -euo pipefail
cd "$(dirname "$0")/.."
GAME="${1:-build/release/app/snacksprint}"
OUT=app/web/icon
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
# The game's assets as they are, with the icon scene beside its scenes.
cp -rs "$PWD/assets/." "$WORK/assets/"
cp "$OUT/AppIcon.json" "$WORK/assets/Scenes/AppIcon.json"
for size in 512 192 32; do
  "$GAME" --assets "$WORK/assets" --data-dir "$WORK/data" --scene Scenes/AppIcon --headless --frames 2 \
    --size "${size}x${size}" --screenshot "$OUT/icon-$size.png" 2>/dev/null
done
# An .ico may hold a PNG as it is: a six-byte header and one sixteen-byte entry in front of it.
python3 - "$OUT/icon-32.png" "$OUT/favicon.ico" <<'PY'
import struct, sys
png = open(sys.argv[1], 'rb').read()
head = struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', 32, 32, 0, 0, 1, 32, len(png), 22)
open(sys.argv[2], 'wb').write(head + png)
PY
rm "$OUT/icon-32.png"
ls -l "$OUT"
