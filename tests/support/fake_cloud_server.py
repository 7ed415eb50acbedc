#!/usr/bin/python3
"""Test helper: a small WebDAV server on 127.0.0.1 that can be told to misbehave.

It keeps files in memory under any path, answers PROPFIND (depth 0 and 1), GET, PUT (with
If-Match and If-None-Match), MKCOL and DELETE, and takes any user name and password. It prints
"PORT <n>" on its first line once it listens.

The mode (set by "GET /__mode?set=NAME", or --mode) changes how the saved game's data file
(a path ending in ".zirkasave") is served; every other request is answered as usual:
  normal     as above
  fail-once  the next GET of the data file answers 500, later ones are normal
  error500   every GET of the data file answers 500
  refuse     every request (but /__ ones) answers 401
  redirect   GET of the data file answers 302 to another server
  garbage    GET of the data file answers 200 with bytes that are no save
  truncated  GET of the data file promises more bytes than it sends, then closes
  endless    GET of the data file sends bytes until the client goes away
  silent     every request (but /__ ones) waits without an answer until the client goes away
"GET /__stats" answers JSON: requests by method, 412s sent, and the data files' sizes.
"""

import argparse
import hashlib
import json
import sys
import threading
import time
from email.utils import formatdate
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, unquote, urlparse

LOCK = threading.Lock()
FILES = {}  # path -> (bytes, mtime)
FOLDERS = set()
STATE = {"mode": "normal", "stats": {"methods": {}, "preconditionFailed": 0}}


def etag(data):
    return '"' + hashlib.sha1(data).hexdigest()[:20] + '"'


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    # --- replies

    def reply(self, status, body=b"", headers=None):
        self.send_response(status)
        for k, v in (headers or {}).items():
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if body and self.command != "HEAD":
            self.wfile.write(body)

    def body(self):
        n = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(n) if n else b""

    def path_only(self):
        return unquote(urlparse(self.path).path)

    def propentry(self, path, data=None, mtime=None):
        if data is None:
            props = "<d:resourcetype><d:collection/></d:resourcetype>"
        else:
            props = ("<d:resourcetype/><d:getcontentlength>%d</d:getcontentlength>"
                     "<d:getetag>%s</d:getetag><d:getlastmodified>%s</d:getlastmodified>"
                     % (len(data), etag(data).replace('"', "&quot;"),
                        formatdate(mtime, usegmt=True)))
        return ("<d:response><d:href>%s</d:href><d:propstat><d:prop>%s</d:prop>"
                "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>" % (path, props))

    # --- misbehaviour

    def misbehaves(self):
        """Answers a request the mode takes over; True when it did."""
        mode = STATE["mode"]
        path = self.path_only()
        if path.startswith("/__"):
            return False
        if mode == "silent":
            self.wait_for_the_client()
            return True
        if mode == "refuse":
            self.body()
            self.reply(401, b"no", {"WWW-Authenticate": 'Basic realm="fake"'})
            return True
        if self.command != "GET" or not path.endswith(".zirkasave"):
            return False
        if mode == "fail-once":
            STATE["mode"] = "normal"
            self.reply(500, b"a passing fault")
        elif mode == "error500":
            self.reply(500, b"broken")
        elif mode == "redirect":
            self.reply(302, b"", {"Location": "http://127.0.0.1:9/elsewhere.zirkasave"})
        elif mode == "garbage":
            self.reply(200, b"<html>this is not a save</html>" * 10)
        elif mode == "truncated":
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.write(b"\x1f\x8b" + b"\0" * 500)
            self.wfile.flush()
            self.close_connection = True
        elif mode == "endless":
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            chunk = b"\x1f\x8b" + bytes(range(256)) * 256
            try:
                while True:
                    self.wfile.write(chunk)
            except (BrokenPipeError, ConnectionResetError):
                pass
            self.close_connection = True
        else:
            return False
        return True

    def wait_for_the_client(self):
        self.connection.settimeout(0.5)
        while True:
            try:
                if self.connection.recv(1024) == b"":
                    break  # the client closed the connection
            except OSError as e:
                if "timed out" not in str(e):
                    break
        self.close_connection = True

    # --- methods

    def handle_any(self):
        with LOCK:
            methods = STATE["stats"]["methods"]
            methods[self.command] = methods.get(self.command, 0) + 1
        if self.misbehaves():
            return
        getattr(self, "do_" + self.command.replace("-", "_") + "_")()

    def do_GET_(self):
        url = urlparse(self.path)
        path = unquote(url.path)
        if path == "/__mode":
            STATE["mode"] = parse_qs(url.query).get("set", ["normal"])[0]
            return self.reply(200, b"ok")
        if path == "/__stats":
            with LOCK:
                stats = dict(STATE["stats"])
                stats["files"] = {p: len(d) for p, (d, _) in FILES.items()}
            return self.reply(200, json.dumps(stats).encode())
        with LOCK:
            entry = FILES.get(path)
        if entry is None:
            return self.reply(404, b"not found")
        data, mtime = entry
        self.reply(200, data, {"ETag": etag(data), "Content-Type": "application/octet-stream"})

    def do_PUT_(self):
        path = self.path_only()
        data = self.body()
        with LOCK:
            entry = FILES.get(path)
            if_match = self.headers.get("If-Match")
            if_none = self.headers.get("If-None-Match")
            if (if_none == "*" and entry is not None) or (
                    if_match is not None and (entry is None or etag(entry[0]) != if_match)):
                STATE["stats"]["preconditionFailed"] += 1
                return self.reply(412, b"precondition failed")
            FILES[path] = (data, time.time())
        self.reply(204 if entry else 201, b"", {"ETag": etag(data)})

    def do_PROPFIND_(self):
        path = self.path_only()
        self.body()
        depth = self.headers.get("Depth", "1")
        with LOCK:
            folder = path if path.endswith("/") else path + "/"
            if path in FILES:
                data, mtime = FILES[path]
                entries = [self.propentry(path, data, mtime)]
            elif folder in FOLDERS:
                entries = [self.propentry(folder)]
                if depth != "0":
                    for p, (data, mtime) in sorted(FILES.items()):
                        if p.startswith(folder) and "/" not in p[len(folder):]:
                            entries.append(self.propentry(p, data, mtime))
            else:
                return self.reply(404, b"not found")
        xml = ('<?xml version="1.0"?><d:multistatus xmlns:d="DAV:">%s</d:multistatus>'
               % "".join(entries)).encode()
        self.reply(207, xml, {"Content-Type": "application/xml"})

    def do_MKCOL_(self):
        path = self.path_only()
        with LOCK:
            FOLDERS.add(path if path.endswith("/") else path + "/")
        self.reply(201)

    def do_DELETE_(self):
        path = self.path_only()
        with LOCK:
            existed = FILES.pop(path, None) is not None
        self.reply(204 if existed else 404)

    do_GET = do_PUT = do_PROPFIND = do_MKCOL = do_DELETE = handle_any


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", default="normal")
    args = parser.parse_args()
    STATE["mode"] = args.mode
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
