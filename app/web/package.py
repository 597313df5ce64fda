#!/usr/bin/env python3
"""Packs the linked browser build for serving: copies the manifest and icons beside it, writes the service
worker with the list of the build's files and a cache name carrying their content hash, and puts brotli
and gzip copies beside every file that compresses.
    package.py BUILD_DIR WEB_SOURCE_DIR
"""
import hashlib
import json
import shutil
import subprocess
import sys
from pathlib import Path

BUILD = ['snacksprint.html', 'snacksprint.js', 'snacksprint.wasm', 'snacksprint.data']
COPIED = ['manifest.webmanifest', 'icon/icon-192.png', 'icon/icon-512.png', 'icon/favicon.ico']
# PNG pictures are compressed already; everything else is worth a smaller copy.
UNCOMPRESSED = ('.png', '.ico')


def main():
    out, web = Path(sys.argv[1]), Path(sys.argv[2])
    for name in COPIED:
        shutil.copyfile(web / name, out / Path(name).name)
    files = BUILD + [Path(name).name for name in COPIED]

    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b'\0' + (out / name).read_bytes())
    for name in files:
        compress(out / name)
    # The worker goes last, whole: a browser that finds it new finds every file it names ready.
    worker = (web / 'sw.js').read_text()
    worker = worker.replace('@BUILD_HASH@', digest.hexdigest()[:16]).replace('@BUILD_FILES@', json.dumps(files))
    staged = out / 'sw.js.new'
    staged.write_text(worker)
    compress(staged)
    for suffix in ('.br', '.gz', ''):
        (out / f'sw.js.new{suffix}').replace(out / f'sw.js{suffix}')


def compress(path):
    if path.name.endswith(UNCOMPRESSED):
        return
    subprocess.run(['brotli', '-q', '11', '-f', '-k', '-n', str(path)], check=True)
    with open(f'{path}.gz', 'wb') as gz:
        subprocess.run(['gzip', '-9', '-n', '-c', str(path)], check=True, stdout=gz)


if __name__ == '__main__':
    main()
