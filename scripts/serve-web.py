#!/usr/bin/env python3
"""Serves the web build (build/web/) as a plain static file server, with no special headers:
the page is made to run from any host. Prints the address to open; --lan serves on every
address of the machine, for a phone on the same network."""
import argparse
import functools
import http.server
import socket


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        # A rebuilt game shows at the next reload.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def lan_address():
    # The address a route to the outside would leave from; nothing is sent.
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        try:
            s.connect(("192.0.2.1", 9))
            return s.getsockname()[0]
        except OSError:
            return None


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--lan", action="store_true", help="serve on the local network too")
    args = parser.parse_args()
    host = "0.0.0.0" if args.lan else "127.0.0.1"
    handler = functools.partial(Handler, directory=args.folder)
    with http.server.ThreadingHTTPServer((host, args.port), handler) as server:
        port = server.server_address[1]
        print(f"Shatter Range: open http://127.0.0.1:{port}/ in a browser", flush=True)
        if args.lan:
            address = lan_address()
            if address:
                print(f"On a phone on the same network: http://{address}:{port}/ (plain HTTP on "
                      "a local address: the game plays, fullscreen may be refused)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
