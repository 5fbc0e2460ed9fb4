#!/usr/bin/python3
"""A real Radicale for tests: started on 127.0.0.1 on a port the kernel picks, with password
authentication (htpasswd), its collections, log and configuration in a scratch folder.

  radicale_server.py start DIR [--user U] [--password P] [--cert PEM --key PEM]
      prints the base address (http://127.0.0.1:PORT/ or https://...) and returns once the
      server listens; DIR/url and DIR/pid hold the same. The log is DIR/radicale.log.
  radicale_server.py stop DIR
  radicale_server.py count DIR METHOD [PATH-PART]
      how many METHOD requests the server logged (whose path contains PATH-PART)
  radicale_server.py put DIR PATH FILE [CONTENT-TYPE]
      PUT a file's bytes at PATH (a collection path ending in "/" with a .vcf file makes an
      address book holding its cards, one resource each), as the configured user
  radicale_server.py mkcol DIR PATH addressbook|calendar [DISPLAY-NAME]
  radicale_server.py name DIR PATH DISPLAY-NAME
      gives a collection its display name (an uploaded book has none of its own)
"""
import base64
import http.client
import os
import signal
import ssl
import subprocess
import sys
import time


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read().strip()


def start(folder, user, password, cert, key):
    folder = os.path.abspath(folder)
    os.makedirs(os.path.join(folder, "collections"), exist_ok=True)
    with open(os.path.join(folder, "users"), "w", encoding="utf-8") as f:
        f.write(f"{user}:{password}\n")
    ssl_lines = ""
    if cert:
        ssl_lines = f"ssl = True\ncertificate = {os.path.abspath(cert)}\nkey = {os.path.abspath(key)}\n"
    with open(os.path.join(folder, "config"), "w", encoding="utf-8") as f:
        f.write(f"""[server]
hosts = 127.0.0.1:0
{ssl_lines}
[auth]
type = htpasswd
htpasswd_filename = {folder}/users
htpasswd_encryption = plain
delay = 0

[rights]
type = owner_only

[storage]
filesystem_folder = {folder}/collections

[web]
type = none

[logging]
level = info
mask_passwords = True
""")
    log_path = os.path.join(folder, "radicale.log")
    log = open(log_path, "w", encoding="utf-8")
    process = subprocess.Popen(
        ["/usr/bin/radicale", "--config", os.path.join(folder, "config")],
        stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, start_new_session=True)
    with open(os.path.join(folder, "pid"), "w", encoding="utf-8") as f:
        f.write(str(process.pid))
    # The server writes its real port into the log once it listens.
    # Bounded in count, and long enough for a machine busy with other work.
    for _ in range(6000):
        if process.poll() is not None:
            sys.exit("radicale ended at start:\n" + open(log_path, encoding="utf-8").read())
        with open(log_path, encoding="utf-8") as f:
            for line in f:
                if "Listening on" in line:
                    port = line.rsplit(":", 1)[1].split("'")[0]
                    url = f"{'https' if cert else 'http'}://127.0.0.1:{port}/"
                    with open(os.path.join(folder, "url"), "w", encoding="utf-8") as out:
                        out.write(url + "\n")
                    print(url)
                    return
        time.sleep(0.1)
    process.kill()
    sys.exit("radicale did not start within 600 s")


def stop(folder):
    pid_file = os.path.join(folder, "pid")
    if not os.path.exists(pid_file):
        return
    pid = int(read(pid_file))
    try:
        os.kill(pid, signal.SIGTERM)
        for _ in range(100):
            os.kill(pid, 0)
            time.sleep(0.1)
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    os.remove(pid_file)


def count(folder, method, part=""):
    total = 0
    with open(os.path.join(folder, "radicale.log"), encoding="utf-8") as f:
        for line in f:
            marker = f"{method} request for "
            if marker in line and part in line.split(marker, 1)[1]:
                total += 1
    print(total)


def request(folder, method, path, body, content_type):
    url = read(os.path.join(folder, "url"))
    user, password = read(os.path.join(folder, "users")).split(":", 1)
    host = url.split("//", 1)[1].rstrip("/")
    if url.startswith("https"):
        context = ssl.create_default_context()
        context.check_hostname = False
        context.verify_mode = ssl.CERT_NONE
        connection = http.client.HTTPSConnection(host, context=context, timeout=120)
    else:
        connection = http.client.HTTPConnection(host, timeout=120)
    token = base64.b64encode(f"{user}:{password}".encode()).decode()
    headers = {"Authorization": "Basic " + token}
    if content_type:
        headers["Content-Type"] = content_type
    connection.request(method, path, body=body, headers=headers)
    answer = connection.getresponse()
    answer.read()
    if answer.status >= 300:
        sys.exit(f"{method} {path}: HTTP {answer.status}")


def main():
    args = sys.argv[1:]
    if not args:
        sys.exit(__doc__)
    command, rest = args[0], args[1:]
    if command == "start":
        folder = rest[0]
        options = dict(zip(rest[1::2], rest[2::2]))
        start(folder, options.get("--user", "alice"), options.get("--password", "secret"),
              options.get("--cert"), options.get("--key"))
    elif command == "stop":
        stop(rest[0])
    elif command == "count":
        count(*rest)
    elif command == "put":
        with open(rest[2], "rb") as f:
            body = f.read()
        kind = rest[3] if len(rest) > 3 else (
            "text/vcard" if rest[2].endswith(".vcf") else "text/calendar")
        request(rest[0], "PUT", rest[1], body, kind)
    elif command == "mkcol":
        tag = ("<C:addressbook/>", "urn:ietf:params:xml:ns:carddav") if rest[2] == "addressbook" \
            else ("<C:calendar/>", "urn:ietf:params:xml:ns:caldav")
        name = rest[3] if len(rest) > 3 else ""
        body = f"""<?xml version="1.0" encoding="utf-8"?>
<D:mkcol xmlns:D="DAV:" xmlns:C="{tag[1]}"><D:set><D:prop>
<D:resourcetype><D:collection/>{tag[0]}</D:resourcetype>
<D:displayname>{name}</D:displayname></D:prop></D:set></D:mkcol>"""
        request(rest[0], "MKCOL", rest[1], body.encode(), "application/xml")
    elif command == "name":
        body = f"""<?xml version="1.0" encoding="utf-8"?>
<D:propertyupdate xmlns:D="DAV:"><D:set><D:prop><D:displayname>{rest[2]}</D:displayname>
</D:prop></D:set></D:propertyupdate>"""
        request(rest[0], "PROPPATCH", rest[1], body.encode(), "application/xml")
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
