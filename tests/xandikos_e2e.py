#!/usr/bin/python3
"""fennimore-cli publish and import-contacts against Xandikos, a second real server.

Xandikos (started here on 127.0.0.1 with its default calendar and address book) rewrites what
it stores: a yearly rule's parts come back in another order. The events are read back with
Python's caldav package. Helpers are those of publish_e2e.py.

usage: xandikos_e2e.py FENNIMORE-CLI [unittest arguments]
"""

import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

import caldav

import publish_e2e
from publish_e2e import APP_KEY, Store, canonical_events, counts_line, entries, registry_text


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Xandikos:
    """A Xandikos of its own in a scratch folder, with /user/calendars/calendar/ and
    /user/contacts/addressbook/."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="fen-xandikos-")
        port = free_port()
        self.log = open(os.path.join(self.folder, "server.log"), "w", encoding="utf-8")
        self.process = subprocess.Popen(
            ["xandikos", "--defaults", "-d", os.path.join(self.folder, "data"),
             "-l", "127.0.0.1", "-p", str(port)], stdout=self.log, stderr=subprocess.STDOUT)
        self.url = f"http://127.0.0.1:{port}/"
        # Bounded in count; each try waits as long as the server needs to answer.
        for _ in range(600):
            try:
                with urllib.request.urlopen(self.url + "user/", timeout=60):
                    break
            except OSError:
                if self.process.poll() is not None:
                    raise RuntimeError("xandikos did not start")
                time.sleep(0.1)
        self.calendar = self.url + "user/calendars/calendar/"
        self.book = self.url + "user/contacts/addressbook/"

    def put(self, url, text, content_type):
        request = urllib.request.Request(url, data=text.encode(), method="PUT",
                                         headers={"Content-Type": content_type})
        with urllib.request.urlopen(request, timeout=600) as answer:
            return answer.status

    def events(self):
        """href name -> text of every event in the calendar, read with caldav."""
        with caldav.DAVClient(url=self.calendar) as client:
            calendar = caldav.Calendar(client=client, url=self.calendar)
            return {str(event.url).rstrip("/").rsplit("/", 1)[1]: event.data
                    for event in calendar.events()}

    def close(self):
        self.process.terminate()
        self.process.wait()
        self.log.close()
        shutil.rmtree(self.folder, ignore_errors=True)


class PublishToXandikos(unittest.TestCase):
    def setUp(self):
        self.server = Xandikos()
        self.addCleanup(self.server.close)
        self.store = Store(self.server.folder, "store")

    def assertServerEqualsExport(self):
        self.assertEqual(canonical_events(self.server.events().values()),
                         canonical_events([self.store.cli("export-ics")]))

    def test_lost_record_with_leap_days_then_a_conflict_forced(self):
        store = self.store
        # Entry #2 is on 29 February; #30 is one more.
        store.load(entries(30))
        first = store.run("publish", self.server.calendar, password=None)
        self.assertEqual(first.returncode, 0, first.stderr)
        self.assertEqual(counts_line(first), "30 new, 0 changed, 0 deleted, 0 unchanged.")
        self.assertServerEqualsExport()
        leap = [text for text in self.server.events().values() if "BYMONTHDAY=-1" in text]
        self.assertTrue(leap, "a 29 February entry is published with a rule")
        self.assertTrue(all("BYMONTHDAY=-1;BYMONTH=2" in text for text in leap),
                        "Xandikos gives the rule's parts back in another order")

        # The record of what was published is lost (a new machine, a restored home): every
        # event is recognised by what it says, the 29 February ones too.
        shutil.rmtree(os.path.join(store.env["XDG_STATE_HOME"], "fennimore", "published"))
        again = store.run("publish", password=None)
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertEqual(counts_line(again), "0 new, 0 changed, 0 deleted, 30 unchanged.")
        self.assertEqual(len(store.published_state()), 30)

        # Someone edits two events on the server; here one of them is edited, the other
        # deleted. Each run names the entries and leaves them, until --force.
        uids = list(canonical_events([store.cli("export-ics")]))
        with caldav.DAVClient(url=self.server.calendar) as client:
            calendar = caldav.Calendar(client=client, url=self.server.calendar)
            for uid in uids[:2]:
                event = calendar.event_by_url(f"{self.server.calendar}{uid}.ics")
                event.load()
                event.data = event.data.replace("SUMMARY:", "SUMMARY:Phone ", 1)
                event.save()
        store.load(registry_text([("\\#1", ['"DOBDay"=dword:00000003']), (None, [])])
                   .replace(f"[-{APP_KEY}]", f"[-{APP_KEY}\\#2]"))
        for run in range(2):
            refused = store.run("publish", password=None)
            self.assertEqual(refused.returncode, 1, f"run {run}")
            self.assertRegex(refused.stderr, "\u201CPerson1 [^\u201D]+\u201D was changed on the "
                             "server by someone else; it was not overwritten.")
            self.assertRegex(refused.stderr, "\u201CPerson2 [^\u201D]+\u201D was changed on the "
                             "server by someone else; it was not deleted although its entry was.")
            self.assertIn("publish --force", refused.stderr)
            self.assertIn("Phone", self.server.events()[f"{uids[0]}.ics"])

        forced = store.run("publish", "--force", password=None)
        self.assertEqual(forced.returncode, 0, forced.stderr)
        self.assertEqual(counts_line(forced), "0 new, 1 changed, 1 deleted, 28 unchanged.")
        self.assertServerEqualsExport()
        quiet = store.run("publish", password=None)
        self.assertEqual(quiet.returncode, 0, quiet.stderr)
        self.assertEqual(counts_line(quiet), "0 new, 0 changed, 0 deleted, 29 unchanged.")
        self.assertEqual(quiet.stderr, "")


    def test_the_servers_address_finds_the_calendar_home(self):
        self.store.load(entries(3))
        made = self.store.run("publish", self.server.url, password=None)
        self.assertEqual(made.returncode, 0, made.stderr)
        birthdays = self.server.url + "user/calendars/birthdays/"
        self.assertIn(f'Made the calendar "Birthdays" at {birthdays}.', made.stdout)
        self.assertEqual(counts_line(made), "3 new, 0 changed, 0 deleted, 0 unchanged.")
        self.assertEqual(self.server.events(), {}, "the default calendar is left alone")
        again = self.store.run("publish", self.server.url, password=None)
        self.assertEqual(counts_line(again), "0 new, 0 changed, 0 deleted, 3 unchanged.")


class ImportFromXandikos(unittest.TestCase):
    def test_contacts_come_from_the_book_found_and_named(self):
        server = Xandikos()
        self.addCleanup(server.close)
        store = Store(server.folder, "contacts")
        for number, (name, birthday) in enumerate((("Frida Nilsson", "1972-02-29"),
                                                   ("Ola Berg", "--0612"))):
            server.put(f"{server.book}card-{number}.vcf",
                       f"BEGIN:VCARD\r\nVERSION:3.0\r\nUID:card-{number}\r\nFN:{name}\r\n"
                       f"N:{name.split()[1]};{name.split()[0]};;;\r\nBDAY:{birthday}\r\n"
                       "END:VCARD\r\n", "text/vcard")
        # Found from the server's address through the current user principal.
        result = store.run("import-contacts", server.url, password=None)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.splitlines()[0], "2 contacts have been imported")
        self.assertIn(f"Contacts from the address book \"addressbook\" at {server.book}.",
                      result.stderr)
        listed = store.cli("list", "--by-name")
        self.assertIn("Nilsson", listed)
        self.assertIn("Berg", listed)

        # A calendar's address is not taken for the address book next to it.
        calendar = Store(server.folder, "calendar-address")
        refused = calendar.run("import-contacts", server.calendar, password=None)
        self.assertEqual(refused.returncode, 1)
        self.assertIn(f"The address {server.calendar} on the server 127.0.0.1:", refused.stderr)
        self.assertIn("is a calendar, not an address book", refused.stderr)
        self.assertEqual(calendar.cli("list"), "")

    def test_anniversaries_come_as_occasions_that_follow_the_cards(self):
        server = Xandikos()
        self.addCleanup(server.close)
        store = Store(server.folder, "anniversaries")

        def put_frida(anniversary):
            server.put(f"{server.book}frida.vcf",
                       "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:frida\r\nFN:Frida Nilsson\r\n"
                       "N:Nilsson;Frida;;;\r\nBDAY:19720229\r\n"
                       f"ANNIVERSARY:{anniversary}\r\nEND:VCARD\r\n", "text/vcard")
        put_frida("19990704")
        # Apple's form: a labelled date, and another date that is no anniversary.
        server.put(f"{server.book}ola.vcf",
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:ola\r\nFN:Ola Berg\r\n"
                   "N:Berg;Ola;;;\r\nitem1.X-ABDATE:2001-06-12\r\n"
                   "item1.X-ABLabel:_$!<Anniversary>!$_\r\nitem2.X-ABDATE:2010-01-01\r\n"
                   "item2.X-ABLabel:_$!<Other>!$_\r\nEND:VCARD\r\n", "text/vcard")

        def occasions():
            """description -> (day, month, year, marked) of every occasion in the store."""
            found = {}
            for section in store.cli("export").split("\n\n"):
                values = dict(line.split("=", 1) for line in section.splitlines()
                              if line.startswith('"'))
                if values.get('"Type"') != '"Occasion"':
                    continue
                found[values['"Description"'].strip('"')] = (
                    int(values['"DOBDay"'].split(":")[1], 16),
                    int(values['"DOBMonth"'].split(":")[1], 16),
                    int(values['"DOBYear"'].split(":")[1], 16),
                    values.get('"ContactAnniversary"') == "dword:00000001")
            return found

        def imported(*args):
            result = store.run("import-contacts", *args, "--anniversaries", password=None)
            self.assertEqual(result.returncode, 0, result.stderr)
            return result.stdout.splitlines()[:2]

        # Off by default: the birthdays alone.
        self.assertEqual(store.run("import-contacts", server.url, password=None).stdout
                         .splitlines()[0], "1 contact has been imported")
        self.assertEqual(occasions(), {})
        self.assertEqual(imported(), ["No contacts have been imported",
                                      "2 anniversaries have been imported"])
        self.assertEqual(occasions(), {"Frida Nilsson": (4, 7, 1999, True),
                                       "Ola Berg": (12, 6, 2001, True)})
        # Again: nothing new. Then the card's date changes on the server, and the occasion
        # follows it, still one.
        self.assertEqual(imported(), ["No contacts have been imported",
                                      "No anniversaries have been imported"])
        put_frida("--0705")
        self.assertEqual(imported(), ["No contacts have been imported",
                                      "No anniversaries have been imported"])
        self.assertEqual(occasions(), {"Frida Nilsson": (5, 7, 0, True),
                                       "Ola Berg": (12, 6, 2001, True)})


if __name__ == "__main__":
    publish_e2e.CLI = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
