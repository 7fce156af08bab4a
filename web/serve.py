#!/usr/bin/env python3
"""Serves the built page (build/wasm/site) on 127.0.0.1.

    serve.py SITE [--port N]

With no port the system picks a free one. Prints the page's address and
serves until interrupted. The tests use serve() for the same server.
"""
import argparse
import contextlib
import functools
import http.server
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    # The types a browser insists on: wasm streaming compilation needs
    # application/wasm, module scripts a JavaScript type.
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".glsl": "text/plain",
    }

    def log_message(self, *args):
        pass


def make_server(folder, port=0):
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=folder))


@contextlib.contextmanager
def serve(folder):
    """Serves `folder` on a port the system picks, on a thread; yields the base URL."""
    server = make_server(folder)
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
