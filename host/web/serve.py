#!/usr/bin/env python3
"""Serves the browser build of Tangloom on a local port.

The page needs what any static host gives a WebAssembly game: the right types (application/wasm
lets the browser compile while it downloads) and compression (gzip, as a web server would send
it). Nothing is cached by the browser between builds.

    serve.py FOLDER [--port N] [--bind ADDRESS]
"""
import argparse
import gzip
import http.server
import os
import socketserver
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    compressed = {}  # path -> (mtime, gzip bytes)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1], super().guess_type(path))

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        wants_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if not wants_gzip or not os.path.isfile(path):
            return super().do_GET()
        mtime = os.path.getmtime(path)
        cached = self.compressed.get(path)
        if cached is None or cached[0] != mtime:
            with open(path, "rb") as source:
                cached = (mtime, gzip.compress(source.read(), 9))
            self.compressed[path] = cached
        body = cached[1]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, format, *args):
        if os.environ.get("TANGLOOM_SERVE_LOG"):
            super().log_message(format, *args)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8080, help="0 picks a free port")
    parser.add_argument("--bind", default="127.0.0.1")
    args = parser.parse_args()
    os.chdir(args.folder)
    with Server((args.bind, args.port), Handler) as server:
        host = "localhost" if args.bind in ("127.0.0.1", "0.0.0.0") else args.bind
        print(f"http://{host}:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
