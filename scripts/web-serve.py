#!/usr/bin/env python3
"""Serves the browser build as a static host should: each file's brotli (.br) or gzip (.gz) copy beside
it, when the browser accepts that encoding, with Content-Encoding set and the original's type; the page
and the service worker always revalidated, the rest by Last-Modified.
    web-serve.py DIR [PORT] [HOST]     (PORT 0 takes a free port; the first line printed names it)
"""
import email.utils
import http.server
import os
import sys
from functools import partial

ENCODINGS = (('br', '.br'), ('gzip', '.gz'))
# Asked again on every visit (with If-Modified-Since), so a new build is found at once.
REVALIDATE = ('.html', 'sw.js', '.webmanifest')


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, '.wasm': 'application/wasm',
                      '.webmanifest': 'application/manifest+json', '.data': 'application/octet-stream',
                      '.js': 'text/javascript', '.ico': 'image/x-icon'}

    def send_head(self):
        path = self.translate_path(self.path)
        if not os.path.isfile(path):
            return super().send_head()  # folders and missing files as the standard server does
        accepted = [e.strip().split(';')[0] for e in self.headers.get('Accept-Encoding', '').split(',')]
        chosen, encoding = path, None
        original = os.stat(path)
        for name, suffix in ENCODINGS:
            # A copy older than its original is left from an earlier build and never served.
            if name in accepted and os.path.isfile(path + suffix) and os.stat(path + suffix).st_mtime >= original.st_mtime:
                chosen, encoding = path + suffix, name
                break
        stat = os.stat(chosen)
        since = self.headers.get('If-Modified-Since')
        if since:
            try:
                if int(stat.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                    self.send_response(304)
                    self.end_headers()
                    return None
            except (TypeError, ValueError, IndexError, OverflowError):
                pass
        f = open(chosen, 'rb')
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Content-Length', str(os.fstat(f.fileno()).st_size))
        self.send_header('Last-Modified', self.date_time_string(int(stat.st_mtime)))
        if path.endswith(REVALIDATE):
            self.send_header('Cache-Control', 'no-cache')
        self.end_headers()
        return f


def main():
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    host = sys.argv[3] if len(sys.argv) > 3 else '127.0.0.1'
    server = http.server.ThreadingHTTPServer((host, port), partial(Handler, directory=folder))
    print(f'serving {folder} on http://{host}:{server.server_address[1]}/', flush=True)  # port 0: a free one
    server.serve_forever()


if __name__ == '__main__':
    main()
