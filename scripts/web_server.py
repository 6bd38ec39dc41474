#!/usr/bin/env python3
"""Serves the web build (build/web/) as a phone gets it from a host: the Brotli or gzip copy
that scripts/web wrote beside each file when the browser takes it, with its type, and with a
validator, so a revisit (or the service worker's install) costs a 304, not the file again.

    scripts/web_server.py [--bind ADDR] [--port N] [DIRECTORY]

Python's standard library only. GET and HEAD; anything outside DIRECTORY is not found.
"""
import argparse
import email.utils
import http.server
import os
import socket
import sys
import threading
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".ttf": "font/ttf",
    ".txt": "text/plain; charset=utf-8",
}
# The copies scripts/web writes, best first, as (Content-Encoding, file suffix).
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The content codings an Accept-Encoding header allows (q > 0)."""
    codings = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = 1.0
        for param in params.split(";"):
            key, _, value = param.strip().partition("=")
            if key == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            codings.add(name.strip().lower())
    return codings


class Counted:
    """The connection's writer, adding what it sends to the server's `sent` (what travelled)."""

    def __init__(self, inner, server):
        self.inner, self.server = inner, server

    def write(self, data):
        with self.server.lock:
            self.server.sent += len(data)
        return self.inner.write(data)

    def __getattr__(self, name):
        return getattr(self.inner, name)


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    quiet = False
    protocol_version = "HTTP/1.1"

    def setup(self):
        super().setup()
        self.wfile = Counted(self.wfile, self.server)
        with self.server.lock:
            self.server.connections.add(self.connection)

    def finish(self):
        with self.server.lock:
            self.server.connections.discard(self.connection)
        super().finish()

    def log_message(self, fmt, *args):
        if not self.quiet:
            sys.stderr.write("web: " + (fmt % args) + "\n")

    def resolve(self):
        """The file the request names inside the root, or None."""
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path.endswith("/"):
            path += "index.html"
        full = os.path.realpath(os.path.join(self.root, path.lstrip("/")))
        if os.path.commonpath([full, self.root]) != self.root or not os.path.isfile(full):
            return None
        return full

    def do_HEAD(self):
        self.answer(body=False)

    def do_GET(self):
        self.answer(body=True)

    def answer(self, body):
        full = self.resolve()
        if full is None:
            self.send_error(404, "Not found")
            return
        send, coding = full, None
        codings = accepted(self.headers.get("Accept-Encoding"))
        for name, suffix in ENCODINGS:
            if name in codings and os.path.isfile(full + suffix):
                send, coding = full + suffix, name
                break
        stat = os.stat(send)
        etag = f'"{stat.st_mtime_ns:x}-{stat.st_size:x}{"-" + coding if coding else ""}"'
        headers = {
            "Content-Type": TYPES.get(os.path.splitext(full)[1], "application/octet-stream"),
            # Always asked again (a 304 when unchanged): the service worker keeps the game offline,
            # and a new build must reach it on the next visit.
            "Cache-Control": "no-cache",
            "ETag": etag,
            "Last-Modified": email.utils.formatdate(stat.st_mtime, usegmt=True),
            "Vary": "Accept-Encoding",
            "X-Content-Type-Options": "nosniff",
        }
        if coding:
            headers["Content-Encoding"] = coding
        if etag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            for key in ("Cache-Control", "ETag", "Vary"):
                self.send_header(key, headers[key])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_response(200)
        for key, value in headers.items():
            self.send_header(key, value)
        self.send_header("Content-Length", str(stat.st_size))
        self.end_headers()
        if body:
            with open(send, "rb") as f:
                while chunk := f.read(1 << 16):
                    self.wfile.write(chunk)


def make(directory, bind, port, quiet):
    handler = type("BuildHandler", (Handler,), {"root": os.path.realpath(directory), "quiet": quiet})
    server = http.server.ThreadingHTTPServer((bind, port), handler)
    server.daemon_threads = True
    server.sent, server.lock, server.connections = 0, threading.Lock(), set()
    return server


def stop(server):
    """Stops serving and drops the connections a browser keeps open, as a network cut would."""
    server.shutdown()
    server.server_close()
    with server.lock:
        live = list(server.connections)
    for connection in live:
        try:
            connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def start(directory, bind="127.0.0.1", port=0, quiet=True):
    """Serves `directory` from a background thread; returns the server (server_address, sent
    bytes, shutdown and server_close)."""
    server = make(directory, bind, port, quiet)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("directory", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "build", "web"))
    options = parser.parse_args()
    server = make(options.directory, options.bind, options.port, quiet=False)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
