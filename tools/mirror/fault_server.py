#!/usr/bin/env python3
"""A mirror server that misbehaves on purpose, for the download tests.

It serves the files under --root on 127.0.0.1 (a free port unless --port is given), and prints
"port <n>" as its first line. The first path segment picks how it answers:

  /ok/<file>          the file
  /404/<file>         404 Not Found            /500/<file>   500 Internal Server Error
  /html/<file>        200 with an HTML error page instead of the file
  /stall/<file>       headers and half the body, then nothing more
  /truncate/<file>    Content-Length of the whole file, half the body, then the connection closes
  /slowfirst/<file>   nothing at all for 5 s, then the file
  /nolength/<file>    the file without Content-Length, closed at the end
  /nolengthslow/<file> the file without Content-Length, a little every 0.5 s
  /wrong/<file>       as many bytes as the file has, but other bytes
  /chunked/<file>     the file in chunked encoding, a sixteenth every 0.25 s
  /cutoff/<file>      half the file without Content-Length, then the connection closes
  /trickle/<file>     Content-Length of the whole file, then one byte every 0.5 s
  /endless/<file>     the file over and over without Content-Length, until the client leaves

A mode ending in "-once" (/404-once/...) misbehaves on the first request for that address only.
GET /counts answers a JSON object: request path -> number of requests. The server stops when
its standard input closes or after --lifetime seconds, whichever comes first.
"""
import argparse
import http.server
import json
import os
import sys
import threading
import time

COUNTS = {}
SEEN = set()
LOCK = threading.Lock()
STOP = threading.Event()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."

    def log_message(self, fmt, *args):  # quiet: tests read /counts instead
        pass

    def body_of(self, rel):
        path = os.path.realpath(os.path.join(self.root, rel))
        if not path.startswith(os.path.realpath(self.root) + os.sep) or not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def send_plain(self, code, body, length=True, ctype="application/octet-stream"):
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        if length:
            self.send_header("Content-Length", str(len(body)))
        else:
            self.send_header("Connection", "close")
        self.end_headers()

    def wait(self, seconds):
        STOP.wait(seconds)

    def dribble(self, pieces, pause):
        for piece in pieces:
            self.wfile.write(piece)
            self.wfile.flush()
            self.wait(pause)
            if STOP.is_set():
                break

    def do_GET(self):
        with LOCK:
            COUNTS[self.path] = COUNTS.get(self.path, 0) + 1
        if self.path == "/counts":
            with LOCK:
                body = json.dumps(COUNTS).encode()
            self.send_plain(200, body, ctype="application/json")
            self.wfile.write(body)
            return
        parts = self.path.lstrip("/").split("/", 1)
        mode, rel = (parts[0], parts[1]) if len(parts) == 2 else ("", "")
        if mode.endswith("-once"):
            mode = mode[: -len("-once")]
            with LOCK:
                first = self.path not in SEEN
                SEEN.add(self.path)
            if not first:
                mode = "ok"
        body = self.body_of(rel)
        if body is None or mode == "404":
            msg = b"not found"
            self.send_plain(404, msg, ctype="text/plain")
            self.wfile.write(msg)
            return
        if mode == "500":
            msg = b"server error"
            self.send_plain(500, msg, ctype="text/plain")
            self.wfile.write(msg)
        elif mode == "html":
            page = b"<html><body><h1>Service unavailable</h1></body></html>"
            self.send_plain(200, page, ctype="text/html")
            self.wfile.write(page)
        elif mode == "stall":
            self.send_plain(200, body)
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            self.wait(30)
            self.close_connection = True
        elif mode == "truncate":
            self.send_plain(200, body)
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            self.close_connection = True
        elif mode == "slowfirst":
            self.wait(5)
            self.send_plain(200, body)
            self.wfile.write(body)
        elif mode == "nolength":
            self.send_plain(200, body, length=False)
            self.wfile.write(body)
            self.close_connection = True
        elif mode == "nolengthslow":
            self.send_plain(200, body, length=False)
            step = max(1, len(body) // 20)
            self.dribble((body[at : at + step] for at in range(0, len(body), step)), 0.5)
            self.close_connection = True
        elif mode == "chunked":
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            step = max(1, (len(body) + 15) // 16)
            pieces = (body[at : at + step] for at in range(0, len(body), step))
            self.dribble((b"%x\r\n%s\r\n" % (len(p), p) for p in pieces), 0.25)
            self.wfile.write(b"0\r\n\r\n")
        elif mode == "cutoff":
            self.send_plain(200, body, length=False)
            self.wfile.write(body[: len(body) // 2])
            self.close_connection = True
        elif mode == "trickle":
            self.send_plain(200, body)
            self.dribble((body[at : at + 1] for at in range(len(body))), 0.5)
            self.close_connection = True
        elif mode == "endless":
            self.send_plain(200, body, length=False)
            while not STOP.is_set():
                self.wfile.write(body)
            self.close_connection = True
        elif mode == "wrong":
            self.send_plain(200, body)
            self.wfile.write(bytes((b ^ 0x5A) for b in body))
        else:
            self.send_plain(200, body)
            self.wfile.write(body)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):  # a client that hung up is no error here
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--lifetime", type=float, default=600.0)
    args = parser.parse_args()
    Handler.root = args.root
    server = Server(("127.0.0.1", args.port), Handler)
    print("port %d" % server.server_address[1], flush=True)

    def watch_stdin():
        try:
            while sys.stdin.buffer.read(4096):
                pass
        except Exception:
            pass
        STOP.set()

    threading.Thread(target=watch_stdin, daemon=True).start()
    threading.Thread(target=lambda: (STOP.wait(args.lifetime), STOP.set()), daemon=True).start()
    threading.Thread(target=server.serve_forever, daemon=True).start()
    STOP.wait()
    server.shutdown()


if __name__ == "__main__":
    main()
