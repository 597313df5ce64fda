#!/usr/bin/env python3
"""Cuts the game's fonts to the characters it can show: printable ASCII (every digit, letter and sign a
number or a name needs) and any other character written in the game's data files or its code. A
character the font lacks is left out by the subsetter, as the full font would show it blank.
    subset-fonts.py OUT_DIR SOURCE_ROOT FONT...
"""
import subprocess
import sys
from pathlib import Path


def main():
    out, root, fonts = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3:]
    chars = {chr(c) for c in range(0x20, 0x7F)}
    sources = list((root / 'assets').rglob('*.json')) + list((root / 'game').rglob('*.cpp')) + \
        list((root / 'game').rglob('*.h'))
    for path in sources:
        chars.update(c for c in path.read_text(encoding='utf-8', errors='ignore') if ord(c) > 0x7F)
    out.mkdir(parents=True, exist_ok=True)
    unicodes = ','.join(f'U+{ord(c):04X}' for c in sorted(chars))
    for font in fonts:
        subprocess.run(['pyftsubset', font, f'--unicodes={unicodes}', f'--output-file={out / Path(font).name}',
                        '--no-hinting', '--desubroutinize', '--layout-features=kern'], check=True)


if __name__ == '__main__':
    main()
