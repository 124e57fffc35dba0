#!/usr/bin/env python3
"""Serves the browser build of Tangloom on a local port.

The page needs what any static host gives a WebAssembly game, and what a host should send so
that a visit after the first costs almost nothing:
- the right types (application/wasm lets the browser compile while it downloads);
- compression (gzip) of what compresses, with "Vary: Accept-Encoding";
- files whose names carry a content hash ("tangloom.0123456789ab.wasm") kept by the browser for
  a year, unasked: a new build has new names;
- everything else (the page, the service worker, the manifest) revalidated on every load, by
  ETag or Last-Modified, answered "304 Not Modified" when it has not changed;
- HEAD tells the size GET would send.

    serve.py FOLDER [--port N] [--bind ADDRESS] [--lan-address ADDRESS]
"""
import argparse
import email.utils
import errno
import gzip
import hashlib
import http.server
import os
import re
import socketserver
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".bin": "application/octet-stream",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".ico": "image/x-icon",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
}
# Already compressed: gzip would only cost time.
STORED = {".png", ".ico", ".mp3", ".ogg", ".jpg", ".webp", ".woff2"}
HASHED = re.compile(r"\.[0-9a-f]{12}\.[A-Za-z0-9]+$")
FOREVER = "public, max-age=31536000, immutable"
REVALIDATE = "no-cache"


class Variant:
    """One file as it goes out: its bytes (gzip or not), its ETag and its age."""

    def __init__(self, body, etag, mtime, encoding):
        self.body, self.etag, self.mtime, self.encoding = body, etag, mtime, encoding


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."
    variants = {}  # (path, gzip) -> (mtime, size, Variant)

    def do_GET(self):
        self.answer(send_body=True)

    def do_HEAD(self):
        self.answer(send_body=False)

    def resolve(self):
        """The file the request names inside the served folder, or None."""
        name = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        parts = [p for p in name.split("/") if p not in ("", ".")]
        if ".." in parts:
            return None
        path = os.path.join(self.root, *parts)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        return path if os.path.isfile(path) else None

    def variant(self, path, wants_gzip):
        stat = os.stat(path)
        key = (path, wants_gzip)
        known = self.variants.get(key)
        if known and known[0] == stat.st_mtime_ns and known[1] == stat.st_size:
            return known[2]
        with open(path, "rb") as source:
            body = source.read()
        tag = hashlib.sha256(body).hexdigest()[:20]
        encoding = None
        if wants_gzip:
            body = gzip.compress(body, 9, mtime=0)
            encoding = "gzip"
            tag += "-gz"
        made = Variant(body, '"' + tag + '"', stat.st_mtime, encoding)
        self.variants[key] = (stat.st_mtime_ns, stat.st_size, made)
        return made

    def answer(self, send_body):
        path = self.resolve()
        if path is None:
            body = b"not found\n"
            self.send_response(404)
            self.send_header("Content-Type", "text/plain; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", REVALIDATE)
            self.end_headers()
            if send_body:
                self.wfile.write(body)
            return
        extension = os.path.splitext(path)[1]
        compressible = extension not in STORED
        wants_gzip = compressible and "gzip" in self.headers.get("Accept-Encoding", "")
        sent = self.variant(path, wants_gzip)
        hashed = HASHED.search(os.path.basename(path)) is not None
        modified = email.utils.formatdate(sent.mtime, usegmt=True)

        fresh = False
        if "If-None-Match" in self.headers:
            fresh = sent.etag in [t.strip() for t in self.headers["If-None-Match"].split(",")] \
                or self.headers["If-None-Match"].strip() == "*"
        elif "If-Modified-Since" in self.headers:
            since = email.utils.parsedate_to_datetime(self.headers["If-Modified-Since"])
            fresh = since is not None and int(sent.mtime) <= since.timestamp()

        self.send_response(304 if fresh else 200)
        self.send_header("Cache-Control", FOREVER if hashed else REVALIDATE)
        self.send_header("ETag", sent.etag)
        self.send_header("Last-Modified", modified)
        if compressible:
            self.send_header("Vary", "Accept-Encoding")
        if fresh:
            self.end_headers()
            return
        self.send_header("Content-Type", TYPES.get(extension, "application/octet-stream"))
        if sent.encoding:
            self.send_header("Content-Encoding", sent.encoding)
        self.send_header("Content-Length", str(len(sent.body)))
        self.end_headers()
        if send_body:
            self.wfile.write(sent.body)

    def log_message(self, format, *args):
        if os.environ.get("TANGLOOM_SERVE_LOG"):
            super().log_message(format, *args)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    # No SO_REUSEADDR: a port another server listens on must be refused, not shared.
    allow_reuse_address = False


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8080, help="0 picks a free port")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--lan-address", default="",
                        help="this machine's address on the network, said for a phone")
    args = parser.parse_args()
    Handler.root = os.path.abspath(args.folder)
    # Bound before anything is said: an address is only printed once it really serves.
    try:
        server = Server((args.bind, args.port), Handler)
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            sys.stderr.write(
                f"tangloom: port {args.port} is taken (another server listens there); choose "
                f"another, e.g. TANGLOOM_WEB_PORT={args.port + 1} ./tangloom web "
                f"(or serve.py --port {args.port + 1})\n")
        else:
            sys.stderr.write(f"tangloom: cannot serve on {args.bind}:{args.port}: {error}\n")
        return 1
    with server:
        port = server.server_address[1]
        host = "localhost" if args.bind in ("127.0.0.1", "0.0.0.0") else args.bind
        print(f"http://{host}:{port}/", flush=True)
        if args.lan_address:
            sys.stderr.write(f"tangloom: serving the browser build (Ctrl-C stops); a phone on "
                             f"this network opens http://{args.lan_address}:{port}/\n")
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
