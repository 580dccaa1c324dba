#!/usr/bin/env python3
"""A loopback RFC 3161 timestamp server for the tests: every POSTed request is answered by
`openssl ts -reply` with the test's TSA key.

timestamp_server.py CONFIG PORT_FILE LOG  (the port it listens on goes into PORT_FILE)
"""
import http.server
import os
import subprocess
import sys
import tempfile

config, port_file, log = sys.argv[1:4]


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        with tempfile.TemporaryDirectory() as tmp:
            with open(os.path.join(tmp, "q.tsq"), "wb") as f:
                f.write(query)
            done = subprocess.run(["openssl", "ts", "-reply", "-config", config, "-queryfile",
                                   os.path.join(tmp, "q.tsq"), "-out", os.path.join(tmp, "r.tsr")],
                                  capture_output=True)
            with open(log, "a") as f:
                f.write("%s %s status %d %s\n" % (self.path, self.headers.get("Content-Type"), done.returncode,
                                                  done.stderr.decode(errors="replace").strip()))
            if done.returncode != 0:
                self.send_error(500)
                return
            with open(os.path.join(tmp, "r.tsr"), "rb") as f:
                reply = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
with open(port_file + ".new", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(port_file + ".new", port_file)
server.serve_forever()
