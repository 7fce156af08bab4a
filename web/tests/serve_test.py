#!/usr/bin/env python3
"""The page's server (web/serve.py) against requests a browser would not send.

    serve_test.py

Every request gets an answer (or its connection is closed), a silent
connection is dropped, and no file is served through a link that leaves the
folder. Needs nothing but Python.
"""
import os
import socket
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from serve import serve  # noqa: E402

IDLE = 1  # seconds, for the tests' servers


def status_of(base, raw_path):
    """The status line's code for GET raw_path (sent as it is), or None when
    the connection closes without an answer."""
    host, port = base[len("http://"):].rstrip("/").split(":")
    with socket.create_connection((host, int(port)), timeout=10) as s:
        s.sendall(b"GET " + raw_path + b" HTTP/1.0\r\nHost: x\r\n\r\n")
        answer = b""
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            answer += chunk
    if not answer.startswith(b"HTTP/"):
        return None, answer
    head, _, body = answer.partition(b"\r\n\r\n")
    return int(head.split(b" ")[1]), body


class Server(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        root = cls.scratch.name
        cls.site = os.path.join(root, "site")
        outside = os.path.join(root, "outside")
        os.makedirs(os.path.join(cls.site, "sub"))
        os.makedirs(outside)
        for path, text in [("site/index.html", "page"), ("site/sub/inner.txt", "inner"),
                           ("outside/secret.txt", "secret")]:
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        os.symlink(os.path.join(outside, "secret.txt"), os.path.join(cls.site, "out.txt"))
        os.symlink("../../outside/secret.txt", os.path.join(cls.site, "sub", "relative-out.txt"))
        os.symlink(outside, os.path.join(cls.site, "out-folder"))
        os.symlink("sub/inner.txt", os.path.join(cls.site, "in.txt"))
        os.symlink(os.path.join(cls.site, "sub"), os.path.join(cls.site, "in-folder"))

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def test_answers(self):
        cases = [
            # (what, raw path, status, body or None)
            ("a file", b"/index.html", 200, b"page"),
            ("the folder's index", b"/", 200, b"page"),
            ("a NUL alone", b"/%00", 400, None),
            ("a NUL in a name", b"/index.html%00.png", 400, None),
            ("a NUL in a folder", b"/sub%00/inner.txt", 400, None),
            ("a byte that is no UTF-8", b"/%FF", 404, None),
            ("a lone surrogate's bytes", b"/%ED%B2%80", 404, None),
            ("a missing file", b"/missing.txt", 404, None),
            ("a climb out of the folder", b"/../outside/secret.txt", 404, None),
            ("a link to a file outside", b"/out.txt", 404, None),
            ("a relative link that climbs out", b"/sub/relative-out.txt", 404, None),
            ("a file through a linked folder outside", b"/out-folder/secret.txt", 404, None),
            ("a linked folder outside", b"/out-folder/", 404, None),
            ("a link to a file inside", b"/in.txt", 200, b"inner"),
            ("a file through a linked folder inside", b"/in-folder/inner.txt", 200, b"inner"),
        ]
        with serve(self.site, idle_seconds=IDLE) as base:
            for what, raw, status, body in cases:
                with self.subTest(what):
                    got, got_body = status_of(base, raw)
                    self.assertEqual(got, status)
                    if body is not None:
                        self.assertEqual(got_body, body)
                    self.assertNotIn(b"secret", got_body)

    def test_silent_connections_are_dropped(self):
        """Half-sent requests and connections that send nothing are closed
        after the idle time, and the threads that held them end."""
        with serve(self.site, idle_seconds=IDLE) as base:
            host, port = base[len("http://"):].rstrip("/").split(":")
            threads_before = threading.active_count()
            held = []
            for k in range(40):
                s = socket.create_connection((host, int(port)), timeout=10)
                if k % 2 == 0:
                    s.sendall(b"GET /index.html HTTP/1.1\r\nHost:")  # half a request
                held.append(s)
            started = time.monotonic()
            for s in held:
                self.assertEqual(s.recv(1024), b"")  # closed, with no answer owed
                s.close()
            self.assertLess(time.monotonic() - started, IDLE + 8)
            deadline = time.monotonic() + 10
            while threading.active_count() > threads_before and time.monotonic() < deadline:
                time.sleep(0.05)
            self.assertLessEqual(threading.active_count(), threads_before)


if __name__ == "__main__":
    unittest.main()
