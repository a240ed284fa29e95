#!/usr/bin/env python3
"""A loopback server for the update scripts: manifests and archives from a folder.

  updateserver.py PORTFILE LOGFILE FOLDER

Listens on 127.0.0.1 on a free port, writes the port to PORTFILE and appends one JSON line
per request to LOGFILE ({"path", "headers", "time"}: the request's arrival, Unix seconds,
so scripts can measure the program's timings). Routes (the query string is ignored):
  /files/NAME    the file with its Content-Length
  /chunked/NAME  the file in chunks, no length announced
  /short/NAME    announces the file's length, sends half of it and closes
  /status/CODE   that status with a small body
  /hang          reads the request and never answers; when the client gives up, one more
                 line: {"event": "closed", "path", "time"}
  /seq/A/B       the file A with its Content-Length the first time, B from then on
  /redirect/REST 302 to http://127.1:PORT/REST?via=redirect (a loopback name the address
                 rule refuses), so a followed redirect shows as a request with via=redirect
  /trickle/NAME  the file with its Content-Length, one byte a second; one more line when
                 the client gives up ({"event": "closed", ...}) or all was sent
                 ({"event": "trickled", ...})
"""
import http.server
import json
import os
import socketserver
import sys
import threading
import time

port_file, log_file, folder = sys.argv[1], sys.argv[2], sys.argv[3]
seq_counts = {}
seq_lock = threading.Lock()


def record(entry):
    with open(log_file, "a", encoding="utf-8") as f:
        f.write(json.dumps(entry, ensure_ascii=False) + "\n")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        arrived = time.time()
        try:
            self.answer(arrived)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the client gave up on a body it refused: expected

    def answer(self, arrived):
        record({"path": self.path, "headers": [[k, v] for k, v in self.headers.items()],
                "time": arrived})
        route = self.path.split("?", 1)[0]
        parts = route.strip("/").split("/", 1)
        kind, arg = parts[0], (parts[1] if len(parts) > 1 else "")
        if kind == "hang":
            try:
                while self.connection.recv(4096):
                    pass
            except OSError:
                pass  # a reset is a close too
            record({"event": "closed", "path": self.path, "time": time.time()})
            self.close_connection = True
            return
        if kind == "seq":
            first, then = arg.split("/", 1)
            with seq_lock:
                seen = seq_counts.get(arg, 0)
                seq_counts[arg] = seen + 1
            kind, arg = "files", (first if seen == 0 else then)
        if kind == "redirect":
            self.send_response(302)
            self.send_header("Location", "http://127.1:%d/%s?via=redirect" % (self.server.server_address[1], arg))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if kind == "status":
            body = b"no"
            self.send_response(int(arg))
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        path = os.path.join(folder, os.path.basename(arg))
        if not os.path.isfile(path):
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        size = os.path.getsize(path)
        with open(path, "rb") as f:
            if kind == "files":
                self.send_response(200)
                self.send_header("Content-Length", str(size))
                self.end_headers()
                while True:
                    block = f.read(1 << 20)
                    if not block:
                        break
                    self.wfile.write(block)
            elif kind == "chunked":
                self.send_response(200)
                self.send_header("Transfer-Encoding", "chunked")
                self.end_headers()
                while True:
                    block = f.read(1 << 16)
                    if not block:
                        break
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(block), block))
                self.wfile.write(b"0\r\n\r\n")
            elif kind == "trickle":
                self.send_response(200)
                self.send_header("Content-Length", str(size))
                self.end_headers()
                self.wfile.flush()
                try:
                    for b in f.read():
                        self.wfile.write(bytes([b]))
                        self.wfile.flush()
                        time.sleep(1)
                    record({"event": "trickled", "path": self.path, "time": time.time()})
                except OSError:
                    record({"event": "closed", "path": self.path, "time": time.time()})
                self.close_connection = True
            elif kind == "short":
                self.send_response(200)
                self.send_header("Content-Length", str(size))
                self.end_headers()
                self.wfile.write(f.read(size // 2))
                self.wfile.flush()
                time.sleep(0.2)
                self.close_connection = True
            else:
                self.send_response(404)
                self.send_header("Content-Length", "0")
                self.end_headers()

    def log_message(self, *args):
        pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # a client that hangs up early is part of the tests


server = Server(("127.0.0.1", 0), Handler)
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.replace(port_file + ".tmp", port_file)
server.serve_forever()
