"""A loopback HTTPS endpoint for the usage tests: records each POST as one JSON line.

Usage: https_sink.py CERT KEY LOG. Prints "PORT" once listening; stops by itself after 60 s.
"""
import http.server
import json
import ssl
import sys
import threading


class Sink(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        with open(sys.argv[3], "a", encoding="utf-8") as log:
            log.write(json.dumps({"path": self.path,
                                  "type": self.headers.get("Content-Type"),
                                  "body": body.decode("utf-8")}) + "\n")
        self.send_response(204)
        self.end_headers()

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Sink)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(sys.argv[1], sys.argv[2])
server.socket = context.wrap_socket(server.socket, server_side=True)
threading.Timer(60, server.shutdown).start()
print(server.server_address[1], flush=True)
server.serve_forever()
