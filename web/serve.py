#!/usr/bin/env python3
"""Serves the built page (build/wasm/site) on 127.0.0.1.

    serve.py SITE [--port N]

With no port the system picks a free one. Prints the page's address and
serves until interrupted. The tests use serve() for the same server.

Every request gets an answer or its connection is closed: a path the system
cannot take (a NUL in it, say) is a 400, and a connection that sends nothing
for IDLE_SECONDS is closed, so half-sent requests hold no thread for long.
No file is served through a symbolic link that leads out of the folder (a
link to another file of the folder is served).
"""
import argparse
import contextlib
import functools
import http.server
import os
import threading

# How long a connection may stay silent, mid-request or between requests.
IDLE_SECONDS = 5


class Handler(http.server.SimpleHTTPRequestHandler):
    # The types a browser insists on: wasm streaming compilation needs
    # application/wasm, module scripts a JavaScript type.
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".glsl": "text/plain",
    }

    def __init__(self, *args, idle_seconds=IDLE_SECONDS, **kwargs):
        # The socket timeout; set before the base class handles the request.
        self.timeout = idle_seconds
        super().__init__(*args, **kwargs)

    def log_message(self, *args):
        pass

    def inside_folder(self, path):
        """Whether `path`, every link in it followed, is the folder or in it."""
        root = os.path.realpath(self.directory)
        real = os.path.realpath(path)
        return real == root or real.startswith(root + os.sep)

    def send_head(self):
        try:
            path = self.translate_path(self.path)
            if "\0" in path:
                self.send_error(http.HTTPStatus.BAD_REQUEST, "No such path")
                return None
            if not self.inside_folder(path):
                self.send_error(http.HTTPStatus.NOT_FOUND, "File not found")
                return None
            return super().send_head()
        except (OSError, ValueError):
            # A name the file system cannot take (a lone surrogate, say).
            self.send_error(http.HTTPStatus.BAD_REQUEST, "No such path")
            return None


def make_server(folder, port=0, idle_seconds=IDLE_SECONDS):
    handler = functools.partial(Handler, directory=folder, idle_seconds=idle_seconds)
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)


@contextlib.contextmanager
def serve(folder, idle_seconds=IDLE_SECONDS):
    """Serves `folder` on a port the system picks, on a thread; yields the base URL."""
    server = make_server(folder, idle_seconds=idle_seconds)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f"http://127.0.0.1:{server.server_address[1]}/"
    finally:
        server.shutdown()
        server.server_close()


def main():
    parser = argparse.ArgumentParser(description="Serves the swell tuning page on 127.0.0.1.")
    parser.add_argument("site", help="the built page, build/wasm/site")
    parser.add_argument("--port", type=int, default=0, help="the port (default: one the system picks)")
    args = parser.parse_args()
    server = make_server(args.site, args.port)
    print(f"serving the page at http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
