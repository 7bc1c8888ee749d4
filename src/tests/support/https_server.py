"""A loopback HTTPS server for tests, with a certificate the test made for itself.

Usage: https_server.py CERT KEY ROOT. Prints the port once listening; stops by itself
after 120 s.

  GET /files/NAME[?piece=N][&nolength=1]  ROOT/NAME, written in pieces of N bytes, with
                                          or without its length announced
  GET /stall/NAME                         announces ROOT/NAME's length, sends half, stalls
  GET /redirect?to=URL                    302 to URL
  POST any path                           appended to ROOT/posts.jsonl, answered 204
"""
import http.server
import json
import os
import ssl
import sys
import threading
import time
import urllib.parse

ROOT = sys.argv[3]


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        if url.path == "/redirect":
            self.send_response(302)
            self.send_header("Location", query["to"][0])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        kind, _, name = url.path.lstrip("/").partition("/")
        path = os.path.join(ROOT, os.path.basename(name))
        if kind not in ("files", "stall") or not os.path.isfile(path):
            self.send_error(404)
            return
        with open(path, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if "nolength" not in query:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if kind == "stall":
            self.wfile.write(body[: len(body) // 2])
            time.sleep(60)
            return
        piece = int(query.get("piece", [len(body) or 1])[0])
        for start in range(0, len(body), piece):
            self.wfile.write(body[start:start + piece])

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        with open(os.path.join(ROOT, "posts.jsonl"), "a", encoding="utf-8") as log:
            log.write(json.dumps({"path": self.path,
                                  "type": self.headers.get("Content-Type"),
                                  "body": body.decode("utf-8")}) + "\n")
        self.send_response(204)
        self.end_headers()

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(sys.argv[1], sys.argv[2])
server.socket = context.wrap_socket(server.socket, server_side=True)
threading.Timer(120, server.shutdown).start()
print(server.server_address[1], flush=True)
server.serve_forever()
