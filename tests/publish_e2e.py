#!/usr/bin/python3
"""fennimore-cli publish end to end.

A real Radicale on 127.0.0.1 (tests/radicale_server.py) takes the calendar; what it holds is
read back with Python's caldav package, not with our client, and compared with export-ics. The
faults a real server does not produce on demand come from tests/dav_fault_server.py, which
stands in front of Radicale and passes on everything it does not fault.

usage: publish_e2e.py FENNIMORE-CLI [unittest arguments]
"""

import base64
import json
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request
from xml.etree import ElementTree

import caldav
import icalendar

CLI = None
HERE = os.path.dirname(os.path.abspath(__file__))
LSAN_SUPPRESSIONS = os.path.join(os.path.dirname(HERE), "cmake", "lsan.supp")
RADICALE = os.path.join(HERE, "radicale_server.py")
STUB = os.path.join(HERE, "dav_fault_server.py")
SILENT_STORE = os.path.join(HERE, "silent_secret_store.py")
CERTS = os.path.join(HERE, "dav_test_cert.sh")
APP_KEY = r"HKEY_CURRENT_USER\Software\Quillfeather\Marrowby"
PASSWORD = "pw-Fennimore-e2e-7731"


def registry_text(sections):
    """Registry text for the store: sections is a list of (key suffix or None, [value lines])."""
    lines = ["Windows Registry Editor Version 5.00", ""]
    for key, values in sections:
        lines.append(f"[{APP_KEY}{key}]" if key is not None else f"[-{APP_KEY}]")
        lines.extend(values)
        lines.append("")
    return "\r\n".join(lines)


def entries(count):
    """count entries: birthdays (some without a year, names with commas and accents) and
    occasions with tasks, so that escaping, alarms and leap days all reach the server."""
    sections = [("", ['"DisplayPeriod"=dword:0000000e'])]
    for i in range(1, count + 1):
        day, month = i % 28 + 1, i % 12 + 1
        if i == 2:
            day, month = 29, 2
        if i % 3:
            year = 1950 + i % 60 if i % 7 else 0
            values = ['"Type"="Birthday"', f'"FirstName"="Person{i}"',
                      '"LastName"="Zoë, Smith; Jr"', f'"DOBYear"=dword:{year:08x}',
                      f'"Schedule"=dword:{i % 4:08x}']
        else:
            values = ['"Type"="Occasion"', f'"Description"="Anniversary {i}"',
                      f'"DOBYear"=dword:{2000 + i % 20:08x}', '"Schedule"=dword:00000004',
                      '"SchedulePeriod"=dword:00000007', '"TaskText"="Book a table"']
        values += [f'"DOBDay"=dword:{day:08x}', f'"DOBMonth"=dword:{month:08x}']
        sections.append((f"\\#{i}", values))
    return registry_text(sections)


def canonical_events(ics_texts):
    """UID -> the event's properties without DTSTAMP and its alarms, order aside: what two
    copies of one event must share however a server rewrote the text."""
    events = {}
    for text in ics_texts:
        for event in icalendar.Calendar.from_ical(text).walk("VEVENT"):
            props = sorted((name, event[name].to_ical() if hasattr(event[name], "to_ical")
                            else str(event[name])) for name in event if name != "DTSTAMP")
            alarms = sorted(tuple(sorted((name, alarm[name].to_ical()) for name in alarm))
                            for alarm in event.walk("VALARM"))
            events[str(event["UID"])] = (props, alarms)
    return events


class Scratch:
    """A folder for one group of tests, with a Radicale of its own."""

    def __init__(self, tls=False):
        self.folder = tempfile.mkdtemp(prefix="fen-publish-")
        self.radicale = os.path.join(self.folder, "radicale")
        self.ca = None
        args = ["start", self.radicale, "--user", "alice", "--password", PASSWORD]
        if tls:
            certs = os.path.join(self.folder, "certs")
            subprocess.run([CERTS, certs], check=True)
            self.ca = os.path.join(certs, "ca.pem")
            args += ["--cert", os.path.join(certs, "server.pem"),
                     "--key", os.path.join(certs, "server.key")]
        self.url = self.tool(*args)
        self.stubs = []

    def tool(self, *args):
        return subprocess.run(["/usr/bin/python3", RADICALE, *args], check=True,
                              capture_output=True, text=True).stdout.strip()

    def calendar(self, name):
        self.tool("mkcol", self.radicale, f"/alice/{name}/", "calendar", name)
        return f"{self.url}alice/{name}/"

    def count(self, method, part=""):
        return int(self.tool("count", self.radicale, method, part))

    def stub(self):
        """A fault stub in front of this Radicale; returns its base address."""
        process = subprocess.Popen(["/usr/bin/python3", STUB, "--upstream", self.url.rstrip("/")],
                                   stdout=subprocess.PIPE, text=True)
        self.stubs.append(process)
        port = process.stdout.readline().split()[1]
        return f"http://127.0.0.1:{port}/"

    def close(self):
        for process in self.stubs:
            process.terminate()
            process.wait()
            process.stdout.close()
        self.tool("stop", self.radicale)
        shutil.rmtree(self.folder, ignore_errors=True)


class Store:
    """A settings store, state and config folders of their own, and the companion on them."""

    def __init__(self, folder, name):
        self.folder = os.path.join(folder, name)
        os.makedirs(self.folder)
        self.env = dict(os.environ)
        for variable in ("CONFIG", "STATE", "DATA", "CACHE", "RUNTIME"):
            path = os.path.join(self.folder, variable.lower())
            os.makedirs(path, mode=0o700)
            self.env[f"XDG_{variable}_HOME" if variable != "RUNTIME" else "XDG_RUNTIME_DIR"] = path
        self.env["FENNIMORE_SETTINGS"] = os.path.join(self.folder, "settings.sqlite3")
        # No desktop session: the secret store is not there, and nothing may start one.
        self.env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + os.path.join(self.folder, "no-bus")
        self.env.pop("DISPLAY", None)
        self.env.pop("FENNIMORE_DAV_TIMEOUT", None)
        # The companion built with the sanitizers: system libraries' caches are not its leaks.
        self.env["LSAN_OPTIONS"] = f"suppressions={LSAN_SUPPRESSIONS}:print_suppressions=0"

    def run(self, *args, password=PASSWORD, timeout=None):
        """publish and the like; without a password, as the timer runs it: no terminal, no
        standard input, the password from the secret store."""
        env = dict(self.env)
        # Short only where a test waits for a server that does not answer; else the longest
        # allowed, so that a busy machine never turns a slow answer into a failure.
        env["FENNIMORE_DAV_TIMEOUT"] = str(timeout or 600)
        if password is None:
            return subprocess.run([CLI, *args], stdin=subprocess.DEVNULL, env=env,
                                  capture_output=True, text=True, timeout=900)
        return subprocess.run([CLI, *args, "--user", "alice", "--password-stdin"],
                              input=password + "\n", env=env, capture_output=True, text=True,
                              timeout=900)

    def private_bus(self, test):
        """A session bus of the store's own for the rest of test."""
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1",
                                f"--address=unix:path={self.folder}/bus"],
                               stdout=subprocess.PIPE, text=True)
        test.addCleanup(bus.wait)
        test.addCleanup(bus.terminate)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        bus.stdout.close()

    def cli(self, *args, stdin=None):
        result = subprocess.run([CLI, *args], input=stdin, env=self.env, capture_output=True,
                                text=True, timeout=300)
        assert result.returncode == 0, result.stderr
        return result.stdout

    def load(self, text):
        path = os.path.join(self.folder, "import.reg")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        self.cli("import", path)

    def published_state(self):
        """UID -> ETag as the state file holds them, or None when there is no file."""
        folder = os.path.join(self.env["XDG_STATE_HOME"], "fennimore", "published")
        files = os.listdir(folder) if os.path.isdir(folder) else []
        if not files:
            return None
        assert len(files) == 1, files
        with open(os.path.join(folder, files[0]), encoding="utf-8") as f:
            return {uid: event["etag"] for uid, event in json.load(f)["events"].items()}


def files_holding(folder, secret):
    """Every file under folder whose bytes hold secret."""
    found = []
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            if not stat.S_ISREG(os.lstat(path).st_mode):
                continue
            with open(path, "rb") as f:
                if secret.encode() in f.read():
                    found.append(path)
    return found


def server_events(url, ca=None):
    """href name -> (etag, text) of every event in the calendar, read with caldav."""
    client = caldav.DAVClient(url=url, username="alice", password=PASSWORD,
                              ssl_verify_cert=ca if ca else True)
    calendar = caldav.Calendar(client=client, url=url)
    events = {}
    for event in calendar.events():
        name = str(event.url).rstrip("/").rsplit("/", 1)[1]
        events[name] = event.data
    return events


def counts_line(result):
    lines = [line for line in result.stdout.splitlines() if line.startswith("Published to ")]
    return lines[0].split(": ", 1)[1] if lines else None


class PublishToRadicale(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = Scratch()

    @classmethod
    def tearDownClass(cls):
        cls.scratch.close()

    def assertServerEqualsExport(self, store, url, foreign=()):
        on_server = server_events(url)
        ours = {name: text for name, text in on_server.items() if name not in foreign}
        self.assertEqual(canonical_events(ours.values()),
                         canonical_events([store.cli("export-ics")]))
        return on_server

    def test_thousand_entries_then_one_edit_and_one_delete(self):
        store = Store(self.scratch.folder, "thousand")
        store.load(entries(1000))
        url = self.scratch.calendar("thousand")
        # An event of another program in the same calendar is never touched.
        foreign = os.path.join(self.scratch.folder, "foreign.ics")
        with open(foreign, "w", encoding="utf-8") as f:
            f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//other//EN\r\nBEGIN:VEVENT\r\n"
                    "UID:someone-else\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20260105"
                    "\r\nSUMMARY:Dentist\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
        self.scratch.tool("put", self.scratch.radicale, "/alice/thousand/foreign.ics", foreign)
        foreign_before = server_events(url)["foreign.ics"]

        first = store.run("publish", url)
        self.assertEqual(first.returncode, 0, first.stderr)
        self.assertEqual(counts_line(first), "1000 new, 0 changed, 0 deleted, 0 unchanged.")
        self.assertEqual(len(store.published_state()), 1000)
        self.assertServerEqualsExport(store, url, foreign=["foreign.ics"])

        # Nothing changed: no change is sent (the address is remembered).
        puts, deletes = self.scratch.count("PUT"), self.scratch.count("DELETE")
        second = store.run("publish")
        self.assertEqual(second.returncode, 0, second.stderr)
        self.assertEqual(counts_line(second), "0 new, 0 changed, 0 deleted, 1000 unchanged.")
        self.assertEqual((self.scratch.count("PUT"), self.scratch.count("DELETE")), (puts, deletes))

        store.load(registry_text([("\\#5", ['"FirstName"="Edited"']), (None, [])])
                   .replace(f"[-{APP_KEY}]", f"[-{APP_KEY}\\#7]"))
        third = store.run("publish")
        self.assertEqual(third.returncode, 0, third.stderr)
        self.assertEqual(counts_line(third), "0 new, 1 changed, 1 deleted, 998 unchanged.")
        self.assertEqual((self.scratch.count("PUT"), self.scratch.count("DELETE")),
                         (puts + 1, deletes + 1))
        on_server = self.assertServerEqualsExport(store, url, foreign=["foreign.ics"])
        self.assertEqual(on_server["foreign.ics"], foreign_before)
        self.assertEqual(len(store.published_state()), 999)
        # The settings file, the record of what was published, the remembered address.
        self.assertEqual(files_holding(store.folder, PASSWORD), [])

    def test_changes_made_on_the_server_are_reported_not_overwritten(self):
        store = Store(self.scratch.folder, "conflicts")
        store.load(entries(4))
        url = self.scratch.calendar("conflicts")
        uids = list(canonical_events([store.cli("export-ics")]))
        # A name this store's event would take, held by someone else's event.
        taken = os.path.join(self.scratch.folder, "taken.ics")
        with open(taken, "w", encoding="utf-8") as f:
            f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//other//EN\r\nBEGIN:VEVENT\r\n"
                    "UID:other-uid\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20260105"
                    "\r\nSUMMARY:Not ours\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
        self.scratch.tool("put", self.scratch.radicale, f"/alice/conflicts/{uids[3]}.ics", taken)
        first = store.run("publish", url)
        self.assertEqual(first.returncode, 1)
        self.assertEqual(counts_line(first), "3 new, 0 changed, 0 deleted, 0 unchanged.")
        self.assertIn(f"the calendar holds another event under the name {uids[3]}.ics that was "
                      "not published from here", first.stderr)
        self.assertIn("Not ours", server_events(url)[f"{uids[3]}.ics"])

        # Someone else edits two of our events on the server.
        client = caldav.DAVClient(url=url, username="alice", password=PASSWORD)
        calendar = caldav.Calendar(client=client, url=url)
        for uid, summary in ((uids[0], "Changed on the phone"), (uids[1], "Also changed")):
            event = calendar.event_by_url(f"{url}{uid}.ics")
            event.load()
            event.data = event.data.replace("SUMMARY:", f"SUMMARY:{summary} ", 1)
            event.save()
        state_before = store.published_state()
        unchanged_here = store.run("publish")
        self.assertEqual(unchanged_here.returncode, 1, "the taken name is still reported")
        self.assertRegex(unchanged_here.stderr,
                         "\u201C[^\u201D]+\u201D was changed on the server by someone else; it "
                         "was kept so")
        self.assertEqual(store.published_state(), state_before)

        # Changed here too: the update is refused by its ETag, and so is the delete. The
        # export lists the events in key order: uids[0] is entry #1, uids[1] entry #2.
        store.load(registry_text([("\\#1", ['"DOBDay"=dword:00000003']),
                                  (None, [])]).replace(f"[-{APP_KEY}]", f"[-{APP_KEY}\\#2]"))
        refused = store.run("publish")
        self.assertEqual(refused.returncode, 1)
        self.assertEqual(counts_line(refused), "0 new, 0 changed, 0 deleted, 1 unchanged.")
        self.assertIn("was changed on the server by someone else; it was not overwritten.",
                      refused.stderr)
        # The deleted entry is named as it was published.
        self.assertRegex(refused.stderr, "\u201CPerson2 [^\u201D]+\u201D was changed on the server "
                         "by someone else; it was not deleted although its entry was.")
        self.assertNotIn(f"{uids[1]}.ics", refused.stderr)
        self.assertIn("publish --force replaces the events changed on the server", refused.stderr)
        on_server = server_events(url)
        self.assertIn("Changed on the phone", on_server[f"{uids[0]}.ics"])
        self.assertIn("Also changed", on_server[f"{uids[1]}.ics"])
        self.assertEqual(store.published_state(), state_before)


class CalendarDiscovery(unittest.TestCase):
    """The address of the server or of the user finds the user's calendars; "Birthdays" is
    made when none is named, --calendar NAME picks or makes another."""

    def test_birthdays_made_then_found_and_another_named(self):
        scratch = Scratch()
        self.addCleanup(scratch.close)
        store = Store(scratch.folder, "discovery")
        store.load(entries(3))
        scratch.calendar("holidays")
        made = store.run("publish", scratch.url)
        self.assertEqual(made.returncode, 0, made.stderr)
        birthdays = f"{scratch.url}alice/birthdays/"
        self.assertIn(f'Made the calendar "Birthdays" at {birthdays}.', made.stdout)
        self.assertEqual(counts_line(made), "3 new, 0 changed, 0 deleted, 0 unchanged.")
        self.assertEqual(canonical_events(server_events(birthdays).values()),
                         canonical_events([store.cli("export-ics")]))
        self.assertEqual(server_events(f"{scratch.url}alice/holidays/"), {})
        props = calendar_properties(birthdays)
        self.assertEqual(props["displayname"], "Birthdays")
        self.assertRegex(props["calendar-color"], "^#[0-9A-F]{8}$")

        # Found again, from the user's address, and remembered for the timer.
        found = store.run("publish", f"{scratch.url}alice/")
        self.assertEqual(found.returncode, 0, found.stderr)
        self.assertNotIn("Made the calendar", found.stdout)
        self.assertEqual(counts_line(found), "0 new, 0 changed, 0 deleted, 3 unchanged.")
        remembered = store.run("publish")
        self.assertEqual(counts_line(remembered), "0 new, 0 changed, 0 deleted, 3 unchanged.")

        named = store.run("publish", scratch.url, "--calendar", "holidays")
        self.assertEqual(named.returncode, 0, named.stderr)
        self.assertEqual(counts_line(named), "3 new, 0 changed, 0 deleted, 0 unchanged.")
        self.assertEqual(len(server_events(f"{scratch.url}alice/holidays/")), 3)


def calendar_properties(url):
    """displayname and calendar-color of a calendar, read with a plain PROPFIND."""
    body = ('<?xml version="1.0"?><d:propfind xmlns:d="DAV:" xmlns:a="http://apple.com/ns/ical/">'
            '<d:prop><d:displayname/><a:calendar-color/></d:prop></d:propfind>').encode()
    request = urllib.request.Request(url, data=body, method="PROPFIND",
                                     headers={"Depth": "0", "Authorization": "Basic " + base64
                                              .b64encode(f"alice:{PASSWORD}".encode()).decode()})
    with urllib.request.urlopen(request, timeout=600) as answer:
        tree = ElementTree.fromstring(answer.read())
    return {name: (tree.find(f".//{{{ns}}}{name}").text or "")
            for ns, name in (("DAV:", "displayname"),
                             ("http://apple.com/ns/ical/", "calendar-color"))}


class PublishOverTls(unittest.TestCase):
    def test_custom_authority_accepted_and_unverified_certificate_refused(self):
        scratch = Scratch(tls=True)
        self.addCleanup(scratch.close)
        store = Store(scratch.folder, "tls")
        store.load(entries(3))
        url = scratch.calendar("tls")
        refused = store.run("publish", url)
        self.assertEqual(refused.returncode, 1)
        self.assertIn("The certificate of the server 127.0.0.1:", refused.stderr)
        self.assertIn("could not be verified, so nothing was sent to it", refused.stderr)
        self.assertIn("give that authority's certificate with --ca-file FILE", refused.stderr)
        self.assertIsNone(store.published_state())
        self.assertEqual(scratch.count("PROPFIND") + scratch.count("PUT"), 0)

        # https to a port that speaks plain http.
        plain = Scratch()
        self.addCleanup(plain.close)
        no_tls = store.run("publish", plain.calendar("tls").replace("http://", "https://"))
        self.assertEqual(no_tls.returncode, 1)
        self.assertIn("does not speak TLS on this port", no_tls.stderr)
        self.assertNotIn("certificate", no_tls.stderr)

        # OpenSSL's own variables name authorities as for every other program. The address
        # without its final "/" names the same calendar.
        store.env["SSL_CERT_FILE"] = scratch.ca
        published = store.run("publish", url.rstrip("/"))
        del store.env["SSL_CERT_FILE"]
        self.assertEqual(published.returncode, 0, published.stderr)
        self.assertEqual(counts_line(published), "3 new, 0 changed, 0 deleted, 0 unchanged.")
        self.assertEqual(canonical_events(server_events(url, scratch.ca).values()),
                         canonical_events([store.cli("export-ics")]))

        # A settings file gone missing is not an empty list whose events are all to delete.
        os.rename(store.env["FENNIMORE_SETTINGS"], store.env["FENNIMORE_SETTINGS"] + ".moved")
        lost = store.run("publish", "--ca-file", scratch.ca)
        self.assertEqual(lost.returncode, 1)
        self.assertIn("there is no settings file at ", lost.stderr)
        self.assertIn("the 3 events published from it to ", lost.stderr)
        self.assertEqual(len(server_events(url, scratch.ca)), 3)


class PublishFromTheTimer(unittest.TestCase):
    """The daily timer runs "fennimore-cli publish" with no terminal: the address it published
    to last and the password the secret store kept from the first run."""

    def test_later_runs_need_neither_address_nor_password_nor_authority(self):
        scratch = Scratch(tls=True)
        self.addCleanup(scratch.close)
        store = Store(scratch.folder, "timer")
        store.private_bus(self)
        keyring = os.path.join(scratch.folder, "keyring")
        os.makedirs(os.path.join(keyring, "data"))
        keyring_env = dict(store.env, HOME=keyring, XDG_DATA_HOME=os.path.join(keyring, "data"))
        daemon = subprocess.Popen(["gnome-keyring-daemon", "--foreground", "--unlock",
                                   "--components=secrets"], stdin=subprocess.PIPE,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                  env=keyring_env)
        self.addCleanup(daemon.wait)
        self.addCleanup(daemon.terminate)
        daemon.stdin.write(b"keyring-unlock")
        daemon.stdin.close()
        for _ in range(3000):
            owner = subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                 "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                 "string:org.freedesktop.secrets"], env=store.env, capture_output=True, text=True)
            if "boolean true" in owner.stdout:
                break
            time.sleep(0.1)

        store.load(entries(3))
        url = scratch.calendar("timer")
        # The authority's file may be gone by the next run: a copy of it is kept.
        authority = os.path.join(scratch.folder, "given-ca.pem")
        shutil.copy(scratch.ca, authority)
        first = store.run("publish", url, "--ca-file", authority)
        self.assertEqual(first.returncode, 0, first.stderr)
        self.assertEqual(first.stderr, "")
        os.remove(authority)
        store.load(registry_text([("\\#1", ['"DOBDay"=dword:00000017'])]))
        timer = store.run("publish", password=None)
        self.assertEqual(timer.returncode, 0, timer.stderr)
        self.assertEqual(counts_line(timer), "0 new, 1 changed, 0 deleted, 2 unchanged.")
        self.assertEqual(canonical_events(server_events(url, scratch.ca).values()),
                         canonical_events([store.cli("export-ics")]))
        self.assertEqual(files_holding(store.folder, PASSWORD), [])
        kept = os.path.join(store.env["XDG_STATE_HOME"], "fennimore", "authorities")
        self.assertEqual([stat.S_IMODE(os.stat(os.path.join(kept, name)).st_mode)
                          for name in os.listdir(kept)], [0o600])


class PublishFaults(unittest.TestCase):
    """Each fault with its message; the store, the record of what was published and the
    calendar stay as they were, or, when the fault struck half-way, hold exactly what the
    server took, so that the next run goes on from there."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = Scratch()
        cls.stub = cls.scratch.stub()
        cls.server = cls.stub[len("http://"):].rstrip("/")

    @classmethod
    def tearDownClass(cls):
        cls.scratch.close()

    def control(self, method, path, wanted=None):
        body = json.dumps(wanted).encode() if wanted is not None else None
        request = urllib.request.Request(self.stub + path.lstrip("/"), data=body, method=method)
        with urllib.request.urlopen(request, timeout=30) as answer:
            return answer.read()

    def fault(self, **wanted):
        self.control("POST", "/_stub/fault", wanted)
        self.addCleanup(self.control, "DELETE", "/_stub/fault")

    def stub_log(self):
        return json.loads(self.control("GET", "/_stub/log"))

    def fresh(self, name, count=5):
        store = Store(self.scratch.folder, name)
        store.load(entries(count))
        url = self.scratch.calendar(name)
        return store, url, self.stub + f"alice/{name}/"

    def snapshot(self, store, direct_url):
        return (store.cli("export"), store.published_state(), server_events(direct_url))

    def test_faults_before_anything_is_sent(self):
        store, direct, url = self.fresh("before")
        closed = subprocess.run(["/usr/bin/python3", "-c",
                                 "import socket; s = socket.socket(); s.bind(('127.0.0.1', 0)); "
                                 "print(s.getsockname()[1])"],
                                capture_output=True, text=True, check=True).stdout.strip()
        cases = [
            # name, fault, timeout, address, what the message says
            ("refused password", {"kind": "status", "status": 401},
             None, url, f"The user name or password was refused by the server {self.server} "
                        "(HTTP 401): PROPFIND /alice/before/"),
            ("forbidden", {"kind": "status", "status": 403},
             None, url, f"Access was refused by the server {self.server} (HTTP 403)"),
            ("no such calendar", {"kind": "status", "status": 404},
             None, url, f"Nothing was found at the address on the server {self.server} (HTTP 404)"),
            ("server error", {"kind": "status", "status": 500},
             None, url, f"The request failed on the server {self.server} (HTTP 500)"),
            ("no answer", {"kind": "silent"},
             3, url, f"No answer from the server {self.server} in time"),
            ("too slow", {"kind": "slow", "delay": 8},
             3, url, f"No answer from the server {self.server} in time"),
            ("redirect loop", {"kind": "redirect-loop"},
             None, url, f"Too many redirections by the server {self.server}"),
            ("malformed XML", {"kind": "malformed-xml"},
             None, url, f"The answer of the server {self.server} could not be read as WebDAV"),
            # Refused for the size it announces, before any of it is read, so that no
            # deadline can run out first; an endless answer without a length is refused at
            # the bound in sync/dav_client_test.cpp, where the bound is small.
            ("huge XML", {"kind": "huge-xml", "announce": True},
             None, url, f"The answer of the server {self.server} was too large"),
            ("connection dropped", {"kind": "drop"},
             None, url, f"The connection to the server {self.server} was lost before the whole "
                        "answer came"),
            ("unreachable", None, None, f"http://127.0.0.1:{closed}/alice/before/",
             f"Could not connect to the server 127.0.0.1:{closed}"),
        ]
        before = self.snapshot(store, direct)
        for name, fault, timeout, address, message in cases:
            with self.subTest(name):
                if fault:
                    self.control("POST", "/_stub/fault", fault)
                result = store.run("publish", address, timeout=timeout)
                self.control("DELETE", "/_stub/fault")
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertNotIn(PASSWORD, result.stderr + result.stdout)
                self.assertIsNone(counts_line(result))
                self.assertEqual(self.snapshot(store, direct), before)
        self.assertEqual(files_holding(store.folder, PASSWORD), [])

    def test_cross_host_redirect_gets_no_password(self):
        store, direct, url = self.fresh("crosshost")
        self.fault(kind="redirect-cross-host", methods=["PROPFIND"], times=1)
        self.control("DELETE", "/_stub/log")
        result = store.run("publish", url)
        self.assertEqual(result.returncode, 1)
        log = self.stub_log()
        self.assertEqual([(entry["status"], entry["auth"]) for entry in log], [(302, True),
                                                                               (401, False)])
        self.assertIn("The user name or password was refused by the server localhost:",
                      result.stderr)
        self.assertIsNone(store.published_state())
        self.assertEqual(server_events(direct), {})

    def test_server_full_half_way_then_the_next_run_goes_on(self):
        store, direct, url = self.fresh("full")
        self.fault(kind="status", status=507, methods=["PUT"], after=2)
        full = store.run("publish", url)
        self.assertEqual(full.returncode, 1)
        self.assertEqual(counts_line(full), "2 new, 0 changed, 0 deleted, 0 unchanged.")
        self.assertRegex(full.stderr, f"Could not publish \u201C[^\u201D]+\u201D: There is no room "
                         f"left on the server {self.server} \\(HTTP 507\\): PUT /alice/full/")
        on_server = server_events(direct)
        self.assertEqual(sorted(f"{uid}.ics" for uid in store.published_state()), sorted(on_server))

        self.control("DELETE", "/_stub/fault")
        again = store.run("publish", url)
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertEqual(counts_line(again), "3 new, 0 changed, 0 deleted, 2 unchanged.")
        self.assertEqual(canonical_events(server_events(direct).values()),
                         canonical_events([store.cli("export-ics")]))

    def test_answers_lost_after_the_server_took_the_change(self):
        store, direct, url = self.fresh("lost")
        self.assertEqual(store.run("publish", url).returncode, 0)
        keys = [line.split("\t")[0] for line in store.cli("list").splitlines()]
        store.load(registry_text([(keys[0].replace("#", "\\#"), ['"DOBDay"=dword:00000017'])]))
        state_before = store.published_state()

        # The server stores the change, the answer never arrives.
        self.fault(kind="drop", forward=True, methods=["PUT"])
        dropped = store.run("publish", url)
        self.assertEqual(dropped.returncode, 1)
        self.assertIn(f"The connection to the server {self.server} was lost", dropped.stderr)
        self.assertEqual(counts_line(dropped), "0 new, 0 changed, 0 deleted, 4 unchanged.")
        self.assertEqual(store.published_state(), state_before)

        # The next run finds its own change there and sends nothing.
        self.control("DELETE", "/_stub/fault")
        self.control("DELETE", "/_stub/log")
        recovered = store.run("publish", url)
        self.assertEqual(recovered.returncode, 0, recovered.stderr)
        self.assertEqual(counts_line(recovered), "0 new, 0 changed, 0 deleted, 5 unchanged.")
        self.assertEqual([entry for entry in self.stub_log() if entry["method"] in ("PUT", "DELETE")
                          and 200 <= entry["status"] < 300], [])
        self.assertEqual(canonical_events(server_events(direct).values()),
                         canonical_events([store.cli("export-ics")]))

        # A delete the server carries out without answering in time: forgotten next run.
        store.load(registry_text([(None, [])]).replace(
            f"[-{APP_KEY}]", f"[-{APP_KEY}{keys[1].replace('#', chr(92) + '#')}]"))
        self.fault(kind="silent", forward=True, methods=["DELETE"])
        silent = store.run("publish", url, timeout=3)
        self.assertEqual(silent.returncode, 1)
        self.assertIn(f"No answer from the server {self.server} in time", silent.stderr)
        self.assertEqual(len(store.published_state()), 5)
        self.control("DELETE", "/_stub/fault")
        forgotten = store.run("publish", url)
        self.assertEqual(forgotten.returncode, 0, forgotten.stderr)
        self.assertEqual(counts_line(forgotten), "0 new, 0 changed, 0 deleted, 4 unchanged.")
        self.assertEqual(len(store.published_state()), 4)

    def test_a_digest_challenge_is_answered(self):
        store, direct, url = self.fresh("digest")
        self.fault(kind="digest", user="alice", password=PASSWORD)
        self.control("DELETE", "/_stub/log")
        result = store.run("publish", url)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(counts_line(result), "5 new, 0 changed, 0 deleted, 0 unchanged.")
        log = self.stub_log()
        self.assertEqual(log[0]["scheme"], "Basic")
        self.assertEqual(log[0]["status"], 401)
        self.assertTrue(all(entry["scheme"] == "Digest" for entry in log
                            if 200 <= entry["status"] < 300), log)
        self.assertEqual(canonical_events(server_events(direct).values()),
                         canonical_events([store.cli("export-ics")]))

        # A wrong password is still told as one.
        refused = store.run("publish", url, password="not-" + PASSWORD)
        self.assertEqual(refused.returncode, 1)
        self.assertIn(f"The user name or password was refused by the server {self.server} "
                      "(HTTP 401)", refused.stderr)

    def test_a_silent_secret_store_is_waited_for_once(self):
        store, direct, url = self.fresh("silent-store")
        store.private_bus(self)
        calls = os.path.join(store.folder, "calls.txt")
        silent = subprocess.Popen(["/usr/bin/python3", SILENT_STORE, calls], env=store.env,
                                  stdout=subprocess.PIPE, text=True)
        self.addCleanup(silent.wait)
        self.addCleanup(silent.terminate)
        self.assertEqual(silent.stdout.readline().strip(), "READY")
        silent.stdout.close()
        result = store.run("publish", url)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(counts_line(result), "5 new, 0 changed, 0 deleted, 0 unchanged.")
        self.assertIn("the password was not kept, so it will be asked again next time: the "
                      "desktop's secret store did not answer", result.stderr)
        with open(calls, encoding="utf-8") as f:
            self.assertEqual(len(f.read().splitlines()), 1, "the store is asked once a run")

    def test_refused_condition_is_reported_not_forced(self):
        store, direct, url = self.fresh("precondition")
        self.assertEqual(store.run("publish", url).returncode, 0)
        keys = [line.split("\t")[0] for line in store.cli("list").splitlines()]
        store.load(registry_text([(keys[0].replace("#", "\\#"), ['"DOBDay"=dword:00000017'])]))
        before = self.snapshot(store, direct)
        self.fault(kind="status", status=412, methods=["PUT"])
        result = store.run("publish", url)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(counts_line(result), "0 new, 0 changed, 0 deleted, 4 unchanged.")
        self.assertIn("was changed on the server while it was being published; it was not "
                      "overwritten.", result.stderr)
        self.assertEqual(self.snapshot(store, direct), before)


if __name__ == "__main__":
    CLI = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
