#!/usr/bin/env python3
"""The site's local server (host/web/serve.py), run as ./tangloom web runs it: a port that is
taken is said so before any address is printed, and the answers carry what lets a browser keep
the site between visits."""
import http.client
import os
import socket
import subprocess
import sys
import tempfile
import unittest

SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "host", "web", "serve.py")


def start(folder, port):
    process = subprocess.Popen([sys.executable, SERVER, folder, "--port", str(port)],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    line = process.stdout.readline().strip()
    return process, line


class TakenPort(unittest.TestCase):
    def test_a_taken_port_is_said_with_how_to_choose_another(self):
        holder = socket.socket()
        holder.bind(("127.0.0.1", 0))
        holder.listen(1)
        port = holder.getsockname()[1]
        try:
            with tempfile.TemporaryDirectory() as folder:
                done = subprocess.run([sys.executable, SERVER, folder, "--port", str(port),
                                       "--lan-address", "192.0.2.1"],
                                      capture_output=True, text=True, timeout=30)
        finally:
            holder.close()
        self.assertNotEqual(done.returncode, 0)
        self.assertNotIn("http://", done.stdout + done.stderr, "an address was said for a port it cannot serve")
        self.assertIn(f"port {port} is taken", done.stderr)
        self.assertIn("TANGLOOM_WEB_PORT", done.stderr)
        self.assertNotIn("Traceback", done.stderr)


class CacheHeaders(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        files = {"index.html": b"<!doctype html>" + b"<p>page</p>" * 200,
                 "tangloom.0123456789ab.wasm": b"\0asm" + bytes(range(256)) * 40,
                 "icon-192.0123456789ab.png": b"\x89PNG" + bytes(300),
                 "sw.js": b"// worker\n" * 50}
        for name, data in files.items():
            with open(os.path.join(cls.folder.name, name), "wb") as f:
                f.write(data)
        cls.server, address = start(cls.folder.name, 0)
        cls.port = int(address.rstrip("/").rsplit(":", 1)[1])

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait()
        cls.folder.cleanup()

    def ask(self, method, path, headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        connection.request(method, path, headers=headers or {})
        answer = connection.getresponse()
        body = answer.read()
        connection.close()
        return answer, body

    def test_each_kind_of_file_is_kept_or_revalidated(self):
        # (path, cache life, compressed)
        cases = [("/", "no-cache", True),
                 ("/index.html", "no-cache", True),
                 ("/sw.js", "no-cache", True),
                 ("/tangloom.0123456789ab.wasm", "public, max-age=31536000, immutable", True),
                 ("/icon-192.0123456789ab.png", "public, max-age=31536000, immutable", False)]
        for path, life, compressed in cases:
            with self.subTest(path=path):
                answer, body = self.ask("GET", path, {"Accept-Encoding": "gzip"})
                self.assertEqual(answer.status, 200)
                self.assertEqual(answer.getheader("Cache-Control"), life)
                self.assertTrue(answer.getheader("ETag"))
                self.assertTrue(answer.getheader("Last-Modified"))
                self.assertEqual(answer.getheader("Content-Encoding"), "gzip" if compressed else None)
                if compressed:
                    self.assertEqual(answer.getheader("Vary"), "Accept-Encoding")
                self.assertEqual(int(answer.getheader("Content-Length")), len(body))
                # HEAD tells the size GET sends, compressed or not.
                for encoding in ("gzip", "identity"):
                    get, got = self.ask("GET", path, {"Accept-Encoding": encoding})
                    head, nothing = self.ask("HEAD", path, {"Accept-Encoding": encoding})
                    self.assertEqual(nothing, b"")
                    self.assertEqual(int(head.getheader("Content-Length")), len(got))
                    self.assertEqual(head.getheader("ETag"), get.getheader("ETag"))

    def test_an_unchanged_page_is_answered_not_modified(self):
        answer, _ = self.ask("GET", "/", {"Accept-Encoding": "gzip"})
        for headers in ({"If-None-Match": answer.getheader("ETag")},
                        {"If-Modified-Since": answer.getheader("Last-Modified")}):
            with self.subTest(headers=headers):
                again, body = self.ask("GET", "/", {"Accept-Encoding": "gzip", **headers})
                self.assertEqual(again.status, 304)
                self.assertEqual(body, b"")
        # A different version of the page is sent whole.
        changed, body = self.ask("GET", "/", {"Accept-Encoding": "gzip", "If-None-Match": '"other"'})
        self.assertEqual(changed.status, 200)
        self.assertTrue(body)

    def test_nothing_outside_the_folder_is_served(self):
        for path in ("/../serve_test.py", "/%2e%2e/etc/passwd", "/missing.js"):
            with self.subTest(path=path):
                answer, _ = self.ask("GET", path)
                self.assertEqual(answer.status, 404)


if __name__ == "__main__":
    unittest.main()
