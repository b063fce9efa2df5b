#!/usr/bin/python3
"""A loopback HTTPS service for the online client's tests. Standard library only.

At start it makes, with the openssl command in a temporary folder, a test CA and a leaf
certificate for the compiled service hosts, and a second CA with its own leaf (the "foreign"
port, whose certificate the client must refuse). It listens on 127.0.0.1 on two free ports and
prints one JSON line: {"port", "foreign_port", "ca"}.

It is driven by JSON lines on standard input, each answered by one line on standard output:
  {"op": "route", "host": h, "path": p, "replies": [reply, ...]}: the n-th hit of host and path
      gets the n-th reply (the last one repeats);
  {"op": "hits", "host": h, "path": p}: {"hits": [ms, ...]}, the times of the hits in
      milliseconds since the start;
  {"op": "release", "name": n}: lets every reply held under that name go out, now and later;
  {"op": "clear"}: forgets every route and hit, and releases every held reply.
A reply: "status", "headers" ([[name, value], ...]), "body" (text), "body_b64" (bytes, in
base64) or "body_size" (that many "x"), "chunks" (chunk sizes: a chunked body of "x"), "delay_ms" (before the answer), "stall_ms"
(after the headers and the first "stall_after" bytes of the body), "close_after" (bytes of the body sent before the
connection is closed), "content_length" (a stated length of its own), "hold" (a name: the reply
waits until that name is released).
End of input stops it. Every wait in it is bounded.
"""
import base64
import http.server
import json
import os
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time

HOSTS = ["lrclib.net", "musicbrainz.org", "coverartarchive.org", "archive.org", "*.archive.org",
         "www.wikidata.org", "wikipedia.org", "*.wikipedia.org", "commons.wikimedia.org",
         "upload.wikimedia.org", "pelmark.app"]
LONGEST_WAIT_S = 60.0
START = time.monotonic()
STOPPING = threading.Event()


def openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=60)


def make_authority(folder, name):
    """A CA and a leaf for HOSTS signed by it; answers (ca file, leaf file, key file)."""
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    openssl("req", "-x509", *ec, "-keyout", f"{name}-ca.key", "-out", f"{name}-ca.pem",
            "-days", "2", "-subj", f"/CN=Zuno loopback {name} CA",
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign", cwd=folder)
    openssl("req", *ec, "-keyout", f"{name}-leaf.key", "-out", f"{name}-leaf.csr",
            "-subj", "/CN=zuno-loopback", cwd=folder)
    with open(os.path.join(folder, f"{name}.ext"), "w", encoding="ascii") as ext:
        ext.write("basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
        ext.write("subjectAltName=" + ",".join(f"DNS:{h}" for h in HOSTS) + "\n")
    openssl("x509", "-req", "-in", f"{name}-leaf.csr", "-CA", f"{name}-ca.pem",
            "-CAkey", f"{name}-ca.key", "-CAcreateserial", "-days", "2",
            "-out", f"{name}-leaf.pem", "-extfile", f"{name}.ext", cwd=folder)
    return (os.path.join(folder, f"{name}-ca.pem"), os.path.join(folder, f"{name}-leaf.pem"),
            os.path.join(folder, f"{name}-leaf.key"))


class Script:
    """Routes and hits, shared by every connection's thread."""

    def __init__(self):
        self.lock = threading.Lock()
        self.routes = {}
        self.hits = {}
        self.holds = {}

    def hold(self, name):
        with self.lock:
            return self.holds.setdefault(name, threading.Event())

    def hit(self, host, path):
        with self.lock:
            key = (host, path)
            if key not in self.routes:
                query_less = (host, path.split("?", 1)[0])
                key = query_less if query_less in self.routes else key
            times = self.hits.setdefault(key, [])
            times.append((time.monotonic() - START) * 1000.0)
            replies = self.routes.get(key)
            if not replies:
                return {"status": 404, "body": "no route"}
            return replies[min(len(times), len(replies)) - 1]


SCRIPT = Script()


def bounded_sleep(ms):
    STOPPING.wait(min(ms / 1000.0, LONGEST_WAIT_S))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = 30

    def log_message(self, *args):
        pass

    def do_GET(self):
        host = (self.headers.get("Host") or "").split(":", 1)[0].lower()
        reply = SCRIPT.hit(host, self.path)
        if reply.get("hold"):
            SCRIPT.hold(reply["hold"]).wait(LONGEST_WAIT_S)
        if reply.get("delay_ms"):
            bounded_sleep(reply["delay_ms"])
        if "body_size" in reply:
            body = b"x" * reply["body_size"]
        elif "body_b64" in reply:
            body = base64.b64decode(reply["body_b64"])
        else:
            body = reply.get("body", "").encode("utf-8")
        chunks = reply.get("chunks")
        self.send_response_only(reply.get("status", 200))
        for name, value in reply.get("headers", []):
            self.send_header(name, value)
        if chunks is not None:
            self.send_header("Transfer-Encoding", "chunked")
        else:
            self.send_header("Content-Length", str(reply.get("content_length", len(body))))
        self.end_headers()
        self.wfile.flush()
        if reply.get("stall_ms"):
            sent_first = reply.get("stall_after", 0)
            if sent_first:
                self.wfile.write(body[:sent_first])
                self.wfile.flush()
                body = body[sent_first:]
            bounded_sleep(reply["stall_ms"])
        if chunks is not None:
            for size in chunks:
                self.wfile.write(b"%x\r\n" % size + b"x" * size + b"\r\n")
                self.wfile.flush()
            self.wfile.write(b"0\r\n\r\n")
        elif "close_after" in reply:
            self.wfile.write(body[:reply["close_after"]])
            self.wfile.flush()
            self.close_connection = True
            return
        else:
            self.wfile.write(body)
        self.wfile.flush()
        if "content_length" in reply:
            self.close_connection = True


class TlsServer(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    # Many callers connect at once (the benchmark's fifty): the default backlog of 5 would
    # drop their first SYNs.
    request_queue_size = 128

    def __init__(self, context):
        super().__init__(("127.0.0.1", 0), Handler)
        self.context = context

    def finish_request(self, request, client_address):
        try:
            request.settimeout(30)
            # Headers and body go out as soon as written: no 40 ms wait for a delayed ack.
            request.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            tls = self.context.wrap_socket(request, server_side=True)
        except (OSError, ssl.SSLError):
            return
        try:
            self.RequestHandlerClass(tls, client_address, self)
        except (OSError, ssl.SSLError):
            pass
        finally:
            try:
                tls.close()
            except OSError:
                pass

    def handle_error(self, request, client_address):
        pass


def server_for(ca_leaf_key):
    _, leaf, key = ca_leaf_key
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(leaf, key)
    server = TlsServer(context)
    threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.1},
                     daemon=True).start()
    return server


def answer(line):
    command = json.loads(line)
    op = command.get("op")
    if op == "route":
        with SCRIPT.lock:
            key = (command["host"], command["path"])
            SCRIPT.routes[key] = command["replies"]
            SCRIPT.hits.pop(key, None)
        return {"ok": True}
    if op == "hits":
        with SCRIPT.lock:
            return {"hits": list(SCRIPT.hits.get((command["host"], command["path"]), []))}
    if op == "release":
        SCRIPT.hold(command["name"]).set()
        return {"ok": True}
    if op == "clear":
        with SCRIPT.lock:
            SCRIPT.routes.clear()
            SCRIPT.hits.clear()
            for event in SCRIPT.holds.values():
                event.set()
            SCRIPT.holds.clear()
        return {"ok": True}
    return {"error": f"unknown op {op!r}"}


def main():
    folder = tempfile.mkdtemp(prefix="zuno-loopback-")
    try:
        own = make_authority(folder, "own")
        foreign = make_authority(folder, "foreign")
        main_server = server_for(own)
        foreign_server = server_for(foreign)
        print(json.dumps({"port": main_server.server_address[1],
                          "foreign_port": foreign_server.server_address[1], "ca": own[0]}),
              flush=True)
        for line in sys.stdin:
            if line.strip():
                print(json.dumps(answer(line)), flush=True)
        STOPPING.set()
        main_server.shutdown()
        foreign_server.shutdown()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
