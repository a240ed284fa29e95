#!/usr/bin/env python3
"""A loopback HTTP server for the end-to-end scripts: records every request it receives.

  httpsink.py PORTFILE LOGFILE [answer|hang]

Listens on 127.0.0.1 on a free port, writes the port to PORTFILE, and appends one JSON
line per event to LOGFILE: {"event": "request", "method", "path", "headers" (in order),
"body"} when a request has been read whole, and, in hang mode, {"event": "closed"} when
the client gives up on a request that is never answered; each with "time", Unix seconds.
"""
import http.server
import json
import socketserver
import sys
import time

port_file, log_file = sys.argv[1], sys.argv[2]
mode = sys.argv[3] if len(sys.argv) > 3 else "answer"


def record(entry):
    entry["time"] = time.time()
    with open(log_file, "a", encoding="utf-8") as f:
        f.write(json.dumps(entry, ensure_ascii=False) + "\n")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def handle_any(self):
        length = int(self.headers.get("Content-Length", "0") or "0")
        body = self.rfile.read(length) if length > 0 else b""
        record({
            "event": "request",
            "method": self.command,
            "path": self.path,
            "headers": [[k, v] for k, v in self.headers.items()],
            "body": body.decode("utf-8", errors="replace"),
            "body_hex": body.hex(),
        })
        if mode == "hang":
            # Never answer; wait for the client to close the connection.
            while self.connection.recv(4096):
                pass
            record({"event": "closed"})
            self.close_connection = True
            return
        self.send_response(204)
        self.send_header("Content-Length", "0")
        self.end_headers()

    do_POST = handle_any
    do_GET = handle_any

    def log_message(self, *args):
        pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


server = Server(("127.0.0.1", 0), Handler)
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
import os
os.replace(port_file + ".tmp", port_file)
server.serve_forever()
