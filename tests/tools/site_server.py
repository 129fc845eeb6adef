#!/usr/bin/env python3
"""A stand-in for the maker's web server on 127.0.0.1, for the update check's tests.

Paths:
  /version/vantrel.ver   the --version text
  /version/vantrel.news  a small news page
  /v/TEXT                TEXT (percent-decoded) as the whole body
  /big                   "3" and zero bytes, 5 MiB in all: a newer release number if read past
                         the size cap (a zero byte ends the useful part of its chunk)
  /cut                   promises 4096 bytes, sends "3" and zero bytes, 1000 in all, and closes
                         the connection: a newer release number if the cut goes unnoticed
  /trickle               one byte every 0.1 s, without end (until the server stops)
  /slow/TEXT             TEXT as the whole body, the whole answer (status line and headers
                         too) trickled out over --trickle seconds (2 when it is 0)
  /quit                  stops the server
With --trickle SECONDS the answers of the version file and the news page are trickled the
same way. With --hold SECONDS the version file's status line and headers go out at once and its
body ("3" and zero bytes, 1000 in all) only after that many seconds.
Every request line is appended to --log; with --answered-log, the path of every request whose
answer has gone out and whose connection the client has closed is appended to that file.
The server stops by itself after --lifetime seconds.
"""

import argparse
import http.server
import socket
import threading
import time
import urllib.parse

NEWS = (b"<html><head><title>Vantrel news</title></head><body>"
        b"<h1>Vantrel 3 is out</h1><p>Faster&nbsp;search &amp; a new tray menu.</p>"
        b"<ul><li>First point</li><li>Second point</li></ul></body></html>")

# A newer release than the program's own, as the first byte of a 1000-byte body.
HELD_BODY = b"3" + b"\0" * 999


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=18080)
    parser.add_argument("--version", default="3")
    parser.add_argument("--log")
    parser.add_argument("--lifetime", type=float, default=300)
    parser.add_argument("--trickle", type=float, default=0)
    parser.add_argument("--hold", type=float, default=0)
    parser.add_argument("--answered-log")
    args = parser.parse_args()
    stopping = threading.Event()

    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, *_):
            pass

        def send_body(self, body: bytes, length=None):
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(body) if length is None else length))
            self.end_headers()
            self.wfile.write(body)

        def send_trickled(self, body: bytes, seconds: float):
            answer = (b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
                      b"Content-Length: " + str(len(body)).encode() + b"\r\n\r\n" + body)
            pause = seconds / len(answer)
            try:
                for i in range(len(answer)):
                    if stopping.wait(pause):
                        return
                    self.wfile.write(answer[i:i + 1])
                    self.wfile.flush()
            except OSError:
                pass  # the client has gone
            self.close_connection = True

        def send_held(self, body: bytes, seconds: float):
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.flush()
            if stopping.wait(seconds):
                return
            try:
                self.wfile.write(body)
            except OSError:
                pass  # the client has gone
            self.close_connection = True

        def handle(self):
            super().handle()  # one request: the protocol is HTTP/1.0
            if not args.answered_log or not getattr(self, "path", None):
                return
            # Logged once the client has closed its end too: it has read all it was going to.
            try:
                self.wfile.flush()
                self.connection.shutdown(socket.SHUT_WR)
                self.connection.settimeout(30)
                while self.connection.recv(4096):
                    pass
            except OSError:
                pass  # the client has gone, or kept the connection past the bound
            with open(args.answered_log, "a") as log:
                log.write(f"{self.path}\n")

        def do_GET(self):
            if args.log:
                with open(args.log, "a") as log:
                    log.write(f"{self.path}\t{self.headers.get('User-Agent', '')}\n")
            path = self.path
            if path == "/version/vantrel.ver" and args.hold > 0:
                self.send_held(HELD_BODY, args.hold)
            elif path == "/version/vantrel.ver" and args.trickle > 0:
                self.send_trickled(args.version.encode("latin-1"), args.trickle)
            elif path == "/version/vantrel.ver":
                self.send_body(args.version.encode("latin-1"))
            elif path.startswith("/slow/"):
                self.send_trickled(urllib.parse.unquote_to_bytes(path[6:]), args.trickle or 2)
            elif path == "/version/vantrel.news" and args.trickle > 0:
                self.send_trickled(NEWS, args.trickle)
            elif path == "/version/vantrel.news":
                self.send_body(NEWS)
            elif path.startswith("/v/"):
                self.send_body(urllib.parse.unquote_to_bytes(path[3:]))
            elif path == "/big":
                self.send_body(b"3" + b"\0" * (5 * 1024 * 1024 - 1))
            elif path == "/cut":
                self.send_body(HELD_BODY, length=4096)
                self.close_connection = True
            elif path == "/trickle":
                self.send_response(200)
                self.send_header("Content-Type", "text/plain")
                self.end_headers()
                self.wfile.flush()
                try:
                    while not stopping.is_set():
                        self.wfile.write(b"3")
                        self.wfile.flush()
                        time.sleep(0.1)
                except OSError:
                    pass  # the client has gone
            elif path == "/quit":
                self.send_body(b"bye")
                stopping.set()
            else:
                self.send_error(404)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    stopping.wait(args.lifetime)
    stopping.set()
    server.shutdown()


if __name__ == "__main__":
    main()
