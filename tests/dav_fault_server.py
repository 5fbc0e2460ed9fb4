#!/usr/bin/python3
"""A stub WebDAV server for the faults a real server will not produce on demand.

Started by a test on 127.0.0.1 with a port the system picks; prints "PORT <n>" as its first
line. With --upstream it passes every request it does not fault on to a real server (Radicale)
and its answer back, so a fault can strike in the middle of a real exchange. It is driven over
its own port under /_stub/:

  POST   /_stub/fault  JSON {"kind", "methods", "path", "after", "times", "status", "delay",
                             "forward", "user", "password"}: the one fault in force (see FAULT_KINDS)
  DELETE /_stub/fault  no fault any more
  GET    /_stub/log    JSON array of {"method", "path", "status", "auth", "scheme"} for every
                       request so far but these control requests
  DELETE /_stub/log    forget them

Python's standard library only.
"""

import argparse
import base64
import hashlib
import http.client
import http.server
import json
import select
import socket
import ssl
import sys
import threading
import time
import urllib.parse

# Headers that belong to one connection and are not passed on by the proxy.
HOP_BY_HOP = {"connection", "keep-alive", "transfer-encoding", "te", "trailer", "upgrade",
              "proxy-authorization", "proxy-authenticate", "content-length"}

FAULT_KINDS = {
    "status",               # answer "status" (401 with a Basic challenge) and a short text
    "silent",               # read the request, never answer
    "slow",                 # wait "delay" seconds, then go on as without a fault
    "redirect-loop",        # 302 to the same path with ?loop=n+1, without end
    "redirect-cross-host",  # 302 to the same path on http(s)://localhost:<port>
    "malformed-xml",        # 207 whose XML is not well formed
    "huge-xml",             # 207 with well-formed responses streamed without end; with
                            # "announce", a Content-Length of 4 GiB says so first
    "drop",                 # announce a longer body than is sent, send half, close
    "digest",               # ask for Digest (RFC 7616, MD5, qop=auth) with "user" and
                            # "password"; a right answer is passed on with Basic instead
}

DIGEST_REALM = "stub"
DIGEST_NONCE = "6f0e1b1c2d3e4f5a"

MULTISTATUS_HEAD = (b'<?xml version="1.0" encoding="utf-8"?>\n'
                    b'<d:multistatus xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav">\n')


def response_xml(number):
    return (f'<d:response><d:href>/stub/{number:012d}.ics</d:href><d:propstat><d:prop>'
            f'<d:getetag>"{number}"</d:getetag></d:prop><d:status>HTTP/1.1 200 OK</d:status>'
            f'</d:propstat></d:response>\n').encode()


class Fault:
    def __init__(self, wanted):
        self.kind = wanted.get("kind", "status")
        if self.kind not in FAULT_KINDS:
            raise ValueError(f"unknown fault kind {self.kind!r}")
        self.methods = {m.upper() for m in wanted.get("methods", [])}
        self.path = wanted.get("path", "")
        self.after = int(wanted.get("after", 0))
        self.times = wanted.get("times")
        self.status = int(wanted.get("status", 500))
        self.delay = float(wanted.get("delay", 0))
        self.announce = bool(wanted.get("announce", False))
        self.user = wanted.get("user", "")
        self.password = wanted.get("password", "")
        # "drop" and "silent": pass the request on first, so that the server did the work but
        # the client never hears of it.
        self.forward = bool(wanted.get("forward", False))
        self.seen = 0
        self.struck = 0

    def strikes(self, method, path):
        if self.methods and method not in self.methods:
            return False
        if not path.startswith(self.path):
            return False
        self.seen += 1
        if self.seen <= self.after:
            return False
        if self.times is not None and self.struck >= int(self.times):
            return False
        self.struck += 1
        return True


class State:
    def __init__(self):
        self.lock = threading.Lock()
        self.fault = None
        self.log = []


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "dav-fault-stub"

    def setup(self):
        context = self.server.tls_context
        if context is not None:
            # The handshake runs in the request's own thread, so a client that never finishes
            # it holds up no one else.
            self.request = context.wrap_socket(self.request, server_side=True)
        super().setup()

    def log_message(self, format, *args):
        pass

    def handle_one_request(self):
        try:
            super().handle_one_request()
        except (ConnectionError, ssl.SSLError, socket.timeout):
            self.close_connection = True

    # Every method goes through one handler: the stub has no opinion about what they mean.
    def __getattr__(self, name):
        if name.startswith("do_"):
            return self.handle_any
        raise AttributeError(name)

    def read_body(self):
        if self.headers.get("Transfer-Encoding", "").lower() == "chunked":
            body = b""
            while True:
                size = int(self.rfile.readline().split(b";")[0].strip() or b"0", 16)
                if size == 0:
                    while self.rfile.readline() not in (b"\r\n", b"\n", b""):
                        pass
                    return body
                body += self.rfile.read(size)
                self.rfile.readline()
        length = int(self.headers.get("Content-Length", 0) or 0)
        return self.rfile.read(length) if length else b""

    def record(self, status):
        if self.path.startswith("/_stub/"):
            return
        with self.server.state.lock:
            self.server.state.log.append(
                {"method": self.command, "path": self.path, "status": status,
                 "auth": "Authorization" in self.headers,
                 "scheme": self.headers.get("Authorization", "").split(" ", 1)[0]})

    def answer(self, status, body=b"", content_type="text/plain; charset=utf-8", headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        if body or status not in (204, 304):
            self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)
        self.record(status)

    def base_url(self, host="127.0.0.1"):
        scheme = "https" if self.server.tls_context is not None else "http"
        return f"{scheme}://{host}:{self.server.server_address[1]}"

    def handle_any(self):
        body = self.read_body()
        if self.path.startswith("/_stub/"):
            return self.control(body)
        state = self.server.state
        with state.lock:
            fault = state.fault
            strikes = fault is not None and fault.strikes(self.command, self.path)
        if not strikes:
            return self.forward(body)
        if fault.kind == "slow":
            time.sleep(fault.delay)
            return self.forward(body)
        return self.strike(fault, body)

    def strike(self, fault, body):
        kind = fault.kind
        if kind == "status":
            headers = [("WWW-Authenticate", 'Basic realm="stub"')] if fault.status == 401 else []
            return self.answer(fault.status, f"stub fault {fault.status}\n".encode(),
                               headers=headers)
        if kind == "silent":
            if fault.forward:
                self.forward(body, send=False)
            self.record(None)
            return self.hold()
        if kind == "redirect-loop":
            parts = urllib.parse.urlsplit(self.path)
            query = urllib.parse.parse_qs(parts.query)
            number = int(query.get("loop", ["0"])[0]) + 1
            target = f"{self.base_url()}{parts.path}?loop={number}"
            return self.answer(302, b"", headers=[("Location", target)])
        if kind == "redirect-cross-host":
            return self.answer(302, b"", headers=[("Location", self.base_url("localhost") + self.path)])
        if kind == "malformed-xml":
            xml = MULTISTATUS_HEAD + b"<d:response><d:href>/stub/a.ics</d:href><d:propstat>" \
                  b"<d:prop><d:getetag>\"1\"</d:getetag></d:prop></d:response>\n<d:multistatus"
            return self.answer(207, xml, "application/xml; charset=utf-8")
        if kind == "huge-xml":
            return self.stream_huge(fault.announce)
        if kind == "digest":
            if self.digest_answered(fault):
                basic = base64.b64encode(f"{fault.user}:{fault.password}".encode()).decode()
                return self.forward(body, authorization="Basic " + basic)
            challenge = (f'Digest realm="{DIGEST_REALM}", nonce="{DIGEST_NONCE}", qop="auth", '
                         'algorithm=MD5')
            return self.answer(401, b"stub wants Digest\n", headers=[("WWW-Authenticate", challenge)])
        if kind == "drop":
            status = 207
            if fault.forward:
                status, _, _ = self.forward(body, send=False)
            return self.drop(status)
        raise AssertionError(kind)

    def digest_answered(self, fault):
        header = self.headers.get("Authorization", "")
        if not header.startswith("Digest "):
            return False
        fields = dict((key.strip(), value.strip().strip('"')) for key, value in
                      (part.split("=", 1) for part in header[7:].split(",") if "=" in part))
        md5 = lambda text: hashlib.md5(text.encode()).hexdigest()
        first = md5(f"{fault.user}:{DIGEST_REALM}:{fault.password}")
        second = md5(f"{self.command}:{fields.get('uri', '')}")
        wanted = md5(f"{first}:{DIGEST_NONCE}:{fields.get('nc', '')}:{fields.get('cnonce', '')}:"
                     f"auth:{second}")
        return fields.get("username") == fault.user and fields.get("response") == wanted

    def hold(self):
        # Keeps the connection open without a word until the client gives up.
        self.close_connection = True
        while not self.server.stopping.is_set():
            readable, _, _ = select.select([self.connection], [], [], 0.2)
            if readable:
                try:
                    if not self.connection.recv(65536):
                        return
                except (OSError, ssl.SSLError):
                    return

    def stream_huge(self, announce):
        self.close_connection = True
        self.send_response(207)
        self.send_header("Content-Type", "application/xml; charset=utf-8")
        if announce:
            self.send_header("Content-Length", str(4 << 30))
        else:
            self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        self.record(207)
        # One block of responses made once and sent again and again: the stub keeps up with any
        # client however busy the machine is.
        block = b"".join(response_xml(number) for number in range(512))
        chunk = MULTISTATUS_HEAD + block
        sent = 0
        # Stops when the client closes the connection; 4 GiB is only a backstop.
        while sent < 4 << 30:
            try:
                self.wfile.write(chunk if announce else b"%x\r\n%s\r\n" % (len(chunk), chunk))
                self.wfile.flush()
            except (OSError, ssl.SSLError):
                return
            sent += len(chunk)
            chunk = block

    def drop(self, status):
        body = MULTISTATUS_HEAD + b"".join(response_xml(n) for n in range(200))
        self.close_connection = True
        try:
            self.send_response(status)
            self.send_header("Content-Type", "application/xml; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body[:len(body) // 2])
            self.wfile.flush()
            self.record(status)
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def forward(self, body, send=True, authorization=None):
        """Passes the request to the upstream server; returns (status, headers, body)."""
        upstream = self.server.upstream
        if upstream is None:
            if send:
                self.answer(404, b"no such resource on the stub\n")
            return 404, [], b""
        connection = http.client.HTTPConnection(upstream.hostname, upstream.port, timeout=120)
        headers = {name: value for name, value in self.headers.items()
                   if name.lower() not in HOP_BY_HOP and name.lower() != "host"}
        headers["Host"] = upstream.netloc
        if authorization:
            headers = {name: value for name, value in headers.items()
                       if name.lower() != "authorization"}
            headers["Authorization"] = authorization
        try:
            connection.request(self.command, self.path, body=body if body else None,
                               headers=headers)
            reply = connection.getresponse()
            reply_body = reply.read()
            reply_headers = [(n, v) for n, v in reply.getheaders() if n.lower() not in HOP_BY_HOP]
            status = reply.status
        except OSError as error:
            status, reply_headers, reply_body = 502, [], f"upstream: {error}\n".encode()
        finally:
            connection.close()
        if send:
            content_type = dict((n.lower(), v) for n, v in reply_headers).get("content-type", "")
            others = [(n, v) for n, v in reply_headers if n.lower() != "content-type"]
            self.answer(status, reply_body, content_type or "text/plain", others)
        return status, reply_headers, reply_body

    def control(self, body):
        state = self.server.state
        if self.path == "/_stub/fault" and self.command == "POST":
            try:
                fault = Fault(json.loads(body or b"{}"))
            except (ValueError, TypeError) as error:
                return self.answer(400, f"{error}\n".encode())
            with state.lock:
                state.fault = fault
            return self.answer(204)
        if self.path == "/_stub/fault" and self.command == "DELETE":
            with state.lock:
                state.fault = None
            return self.answer(204)
        if self.path == "/_stub/log" and self.command == "GET":
            with state.lock:
                text = json.dumps(state.log).encode()
            return self.answer(200, text, "application/json")
        if self.path == "/_stub/log" and self.command == "DELETE":
            with state.lock:
                state.log.clear()
            return self.answer(204)
        return self.answer(404, b"unknown control request\n")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that hangs up or refuses the certificate is part of the tests.
        error = sys.exc_info()[1]
        if not isinstance(error, (OSError, ssl.SSLError)):
            super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--upstream", help="http://HOST:PORT of a real server to pass requests to")
    parser.add_argument("--tls-cert")
    parser.add_argument("--tls-key")
    parser.add_argument("--fault", help="a fault in force from the start, as JSON")
    args = parser.parse_args()

    server = Server((args.host, 0), Handler)
    server.state = State()
    server.stopping = threading.Event()
    server.upstream = urllib.parse.urlsplit(args.upstream) if args.upstream else None
    server.tls_context = None
    if args.tls_cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls_cert, args.tls_key)
        server.tls_context = context
    if args.fault:
        server.state.fault = Fault(json.loads(args.fault))
    print(f"PORT {server.server_address[1]}", flush=True)
    try:
        server.serve_forever(poll_interval=0.2)
    except KeyboardInterrupt:
        pass
    finally:
        server.stopping.set()


if __name__ == "__main__":
    import signal
    signal.signal(signal.SIGTERM, lambda *_: (_ for _ in ()).throw(KeyboardInterrupt()))
    main()
