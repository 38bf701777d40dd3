#!/usr/bin/env python3
"""A local stand-in for the on-line hiscore service, for the client's end-to-end tests.

Listens on 127.0.0.1 on a free port and prints "PORT <n>" once it is ready. Requests go to
/go/hiscore, or to /<mode>/go/hiscore for the misbehaving modes:
  slow       answers after --slow seconds
  truncated  promises more bytes than it sends, then closes
  oversized  a reply of 5 MiB with its length announced
  endless    a reply of 5 MiB in chunks, no length announced
  message    every action answers with a message for the player
  protocol   every action answers with a protocol error
  garbage    a reply that is no XML
  empty      an empty reply
  status500  the normal reply, acknowledgements included, under HTTP status 500
  busy503    a message for the player under HTTP status 503
  unacknowledged  a well-formed reply that acknowledges nothing
A POST to any path is taken as it is and answered "<posted></posted>".
/last answers the last service request: its query string, its user agent, then the
deciphered payload. The cipher is its own (the Debian cryptography package), keyed the
way the game keys its payloads, so it checks the client rather than mirrors it.
"""

import argparse
import base64
import os
import ssl
import sys
import tempfile
import threading
import time
import warnings
import xml.etree.ElementTree as ET
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit
from xml.sax.saxutils import escape

warnings.simplefilter("ignore")
try:
    from cryptography.hazmat.decrepit.ciphers.algorithms import Blowfish
except ImportError:
    from cryptography.hazmat.primitives.ciphers.algorithms import Blowfish
from cryptography.hazmat.primitives.ciphers import Cipher, modes

def quoteattr(value):
    """Always between double quotes, as the service writes its attributes."""
    return '"%s"' % escape(value, {'"': "&quot;"})


TABLES = [("t-all", "All time"), ("t-week", "This week & more")]


def key_bytes(text):
    """The game's key text as cipher key: 12 characters, the last three 'AAA', Base64."""
    text = (text + "A" * 12)[:12]
    text = text[:9] + "AAA"
    return base64.b64decode(text)


class Sealer:
    def __init__(self, key_text):
        self.key = key_bytes(key_text)

    def open(self, payload):
        data = base64.b64decode(payload)
        if not data or len(data) % 8:
            raise ValueError("payload is no whole number of blocks")
        d = Cipher(Blowfish(self.key), modes.ECB()).decryptor()
        plain = d.update(data) + d.finalize()
        pad = plain[-1]
        if pad < 1 or pad > 8 or plain[-pad:] != bytes([pad]) * pad:
            raise ValueError("bad padding")
        return plain[:-pad]

    def seal(self, plain):
        pad = 8 - len(plain) % 8
        e = Cipher(Blowfish(self.key), modes.ECB()).encryptor()
        return base64.b64encode(e.update(plain + bytes([pad]) * pad) + e.finalize())


class Service:
    def __init__(self, key_text):
        self.sealer = Sealer(key_text)
        self.lock = threading.Lock()
        self.accounts = {"alice": "secret"}
        self.scores = {}  # type -> list of rows
        self.medals = {}  # account -> list of medal attributes
        self.last = b""

    def reply(self, inner):
        return ('<?xml version="1.0"?>\n<hiscore>%s</hiscore>\n' % inner).encode()

    def message(self, text):
        return self.reply("<message>%s</message>" % text)

    def protocol(self, text):
        return self.reply("<protocolError>%s</protocolError>" % text)

    def check_account(self, name, password):
        """None when the account may submit, else the error reply."""
        if not name:
            return None
        known = self.accounts.get(name)
        if known is None:
            self.accounts[name] = password
            return None
        if known != password:
            return self.message("hiscore.error.invalidUsernameOrPassword")
        return None

    def handle(self, query, agent, raw_query):
        args = {k: v[0] for k, v in parse_qs(raw_query, keep_blank_values=True).items()}
        payload = b""
        for field in ("score", "medals"):
            if field in args:
                try:
                    payload = self.sealer.open(args[field])
                except Exception as e:  # noqa: BLE001 - any bad payload is the client's fault
                    payload = ("<undecipherable %s>" % e).encode()
        with self.lock:
            self.last = raw_query.encode() + b"\n" + agent.encode() + b"\n" + payload
            return self.act(args, payload)

    def act(self, args, payload):
        if args.get("ver") != "1.0" or not args.get("game"):
            return self.protocol("Missing required parameter: game")
        action = args.get("action")
        if action == "tables":
            rows = "".join("<table table=%s name=%s></table>" % (quoteattr(t), quoteattr(n))
                           for t, n in TABLES)
            return self.reply("<tables>%s</tables>" % rows)
        if action == "get":
            if "type" not in args or not args["type"]:
                return self.protocol("Missing required parameter: type")
            if "table" in args and args["table"] not in [t for t, _ in TABLES]:
                return self.message("No such table")
            rows = sorted(self.scores.get(args["type"], []), key=lambda r: -r["score"])
            rows = rows[: int(args.get("numScores", "500") or 0)]
            user = args.get("username", "")
            out, own = [], False
            for i, r in enumerate(rows):
                mine = bool(user) and r["name"] == user and not own
                own = own or mine
                out.append("<score name=%s data=%s serverData=%s ver=%s guid=%s anonymous=%s "
                           "score=\"%d\" rank=\"%d\" account=%s></score>" % (
                               quoteattr(r["name"]), quoteattr(r["data"]), quoteattr(r["serverData"]),
                               quoteattr(r["ver"]), quoteattr(r["guid"]),
                               quoteattr("true" if r["anonymous"] else "false"), r["score"], i + 1,
                               quoteattr("true" if mine else "false")))
            return self.reply("<scores>%s</scores>" % "".join(out))
        if action == "submit":
            try:
                element = ET.fromstring(payload)
            except ET.ParseError as e:
                return self.protocol("Bad score payload: %s" % e)
            if element.tag != "score" or "guid" not in element.attrib:
                return self.protocol("Bad score payload")
            name = element.get("name", "")
            error = self.check_account(name, element.get("password", ""))
            if error:
                return error
            inner = "".join(ET.tostring(c, encoding="unicode") for c in element)
            self.scores.setdefault(element.get("type", ""), []).append({
                "name": name or "Anonymous", "data": element.get("data", ""), "serverData": inner,
                "ver": element.get("ver", ""), "guid": element.get("guid"),
                "anonymous": not name, "score": int(element.get("score", "0"))})
            for medal in element.findall("medal"):
                self.medals.setdefault(name, []).append(dict(medal.attrib))
            return self.reply("<score></score>")
        if action == "medals":
            try:
                element = ET.fromstring(payload)
            except ET.ParseError as e:
                return self.protocol("Bad medal payload: %s" % e)
            name = element.get("name", "")
            error = self.check_account(name, element.get("password", ""))
            if error:
                return error
            for medal in element.findall("medal"):
                self.medals.setdefault(name, []).append(dict(medal.attrib))
            return self.reply("<medals count=\"%d\"></medals>" % len(element.findall("medal")))
        return self.protocol("Unknown action")


def make_handler(service, slow):
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def send(self, body, length=None, chunked=False, status=200):
            self.send_response(status)
            self.send_header("Content-Type", "text/xml")
            if chunked:
                self.send_header("Transfer-Encoding", "chunked")
            else:
                self.send_header("Content-Length", str(len(body) if length is None else length))
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            try:
                if chunked:
                    piece = b"<x>" + b"y" * 65530 + b"</x>"
                    for _ in range(5 * 16 + 1):
                        self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
                    self.wfile.write(b"0\r\n\r\n")
                else:
                    self.wfile.write(body)
                self.wfile.flush()
            except (BrokenPipeError, ConnectionResetError):
                pass

        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0") or 0)
            body = self.rfile.read(length)
            with service.lock:
                service.last = body + b"\n" + self.headers.get("User-Agent", "").encode() + b"\n"
            self.send(b"<posted></posted>")

        def do_GET(self):
            parts = urlsplit(self.path)
            if parts.path == "/last":
                with service.lock:
                    self.send(service.last)
                return
            segments = parts.path.strip("/").split("/")
            mode = "normal"
            if len(segments) == 3:
                mode = segments[0]
                segments = segments[1:]
            if segments != ["go", "hiscore"]:
                self.send_error(404)
                return
            agent = self.headers.get("User-Agent", "")
            body = service.handle(parts.query, agent, parts.query)
            if mode == "slow":
                time.sleep(slow)
            if mode == "truncated":
                self.send(body[: len(body) // 2], length=len(body) + 100)
            elif mode == "oversized":
                self.send(b"<hiscore>" + b"z" * (5 << 20) + b"</hiscore>")
            elif mode == "endless":
                self.send(b"", chunked=True)
            elif mode == "message":
                self.send(service.message("The service is closed for repairs"))
            elif mode == "protocol":
                self.send(service.protocol("Bad request"))
            elif mode == "garbage":
                self.send(b"this is no reply at all")
            elif mode == "empty":
                self.send(b"")
            elif mode == "status500":
                self.send(body, status=500)
            elif mode == "busy503":
                self.send(service.message("The service is busy"), status=503)
            elif mode == "unacknowledged":
                self.send(service.reply(""))
            else:
                self.send(body)

    return Handler


def self_signed_context(cert_out=None):
    from cryptography import x509
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import ec
    from cryptography.x509.oid import NameOID
    import datetime
    import ipaddress

    key = ec.generate_private_key(ec.SECP256R1())
    name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "127.0.0.1")])
    now = datetime.datetime.utcnow()
    cert = (x509.CertificateBuilder().subject_name(name).issuer_name(name)
            .public_key(key.public_key()).serial_number(x509.random_serial_number())
            .not_valid_before(now - datetime.timedelta(days=1))
            .not_valid_after(now + datetime.timedelta(days=1))
            .add_extension(x509.SubjectAlternativeName(
                [x509.IPAddress(ipaddress.ip_address("127.0.0.1"))]), critical=False)
            .sign(key, hashes.SHA256()))
    folder = tempfile.mkdtemp(prefix="hiscoreserver-")
    cert_path = os.path.join(folder, "cert.pem")
    key_path = os.path.join(folder, "key.pem")
    with open(cert_path, "wb") as f:
        f.write(cert.public_bytes(serialization.Encoding.PEM))
    if cert_out:
        with open(cert_out, "wb") as f:
            f.write(cert.public_bytes(serialization.Encoding.PEM))
    with open(key_path, "wb") as f:
        f.write(key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                                  serialization.NoEncryption()))
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert_path, key_path)
    os.unlink(cert_path)
    os.unlink(key_path)
    os.rmdir(folder)
    return context


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--key", required=True, help="the game's key text")
    parser.add_argument("--slow", type=float, default=5.0)
    parser.add_argument("--tls", action="store_true")
    parser.add_argument("--cert-out", help="with --tls: where to write the server's certificate")
    args = parser.parse_args()
    service = Service(args.key)
    server = ThreadingHTTPServer(("127.0.0.1", 0), make_handler(service, args.slow))
    server.daemon_threads = True
    if args.tls:
        server.socket = self_signed_context(args.cert_out).wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
