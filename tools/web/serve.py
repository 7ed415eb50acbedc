#!/usr/bin/env python3
"""Serves the browser build (build/web) on 127.0.0.1 and prints its address.

A file with a precompressed copy beside it ("zirka.wasm.br", "zirka.wasm.gz") is sent as that
copy when the request's Accept-Encoding takes it (brotli first), with the file's own type and
the Content-Encoding and Vary headers a static host must send too.
"""
import argparse
import functools
import http.server
import os
import sys

# The types of the build's files, also used by finish.py for the offline worker.
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
}
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]


def accepted(header):
    """The content codings an Accept-Encoding header allows (q=0 refuses one)."""
    taken = set()
    for part in (header or "").split(","):
        fields = [f.strip() for f in part.split(";")]
        name = fields[0].lower()
        q = 1.0
        for f in fields[1:]:
            if f.lower().startswith("q="):
                try:
                    q = float(f[2:])
                except ValueError:
                    q = 0.0
        if name and q > 0:
            taken.add(name)
    return taken


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        self._encoding = None
        if os.path.isfile(path):
            taken = accepted(self.headers.get("Accept-Encoding"))
            for name, suffix in ENCODINGS:
                if (name in taken or "*" in taken) and os.path.isfile(path + suffix):
                    self._encoding = name
                    self._type = self.guess_type(path)
                    # The compressed copy, sent under the plain file's name and type.
                    original = self.path
                    query = original.find("?")
                    bare = original if query < 0 else original[:query]
                    if bare.endswith("/"):
                        bare += "index.html"
                    self.path = bare + suffix
                    try:
                        return super().send_head()
                    finally:
                        self.path = original
        self._type = None
        return super().send_head()

    def guess_type(self, path):
        if getattr(self, "_encoding", None) and getattr(self, "_type", None):
            return self._type
        return super().guess_type(path)

    def end_headers(self):
        if getattr(self, "_encoding", None):
            self.send_header("Content-Encoding", self._encoding)
        # Every file may come compressed or not: caches must keep the two apart.
        self.send_header("Vary", "Accept-Encoding")
        # A rebuilt game is picked up by a plain reload.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def handle(self):
        # A tab closed mid-download is no fault of the server's.
        try:
            super().handle()
        except (BrokenPipeError, ConnectionResetError):
            pass

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8080, help="0 = any free port")
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    server.verbose = not args.quiet
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
