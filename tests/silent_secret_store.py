#!/usr/bin/python3
"""A Secret Service that takes its name on the session bus and never answers a call.

usage: silent_secret_store.py CALLS-FILE
Writes one line per method call it swallows to CALLS-FILE; prints READY once it owns the name.
"""

import sys

import dbus
import dbus.lowlevel
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName("org.freedesktop.secrets", bus)
    log = open(sys.argv[1], "a", encoding="utf-8")

    def swallow(_connection, message):
        if message.get_type() != dbus.lowlevel.MESSAGE_TYPE_METHOD_CALL:
            return dbus.lowlevel.HANDLER_RESULT_NOT_YET_HANDLED
        log.write(f"{message.get_interface()}.{message.get_member()}\n")
        log.flush()
        return dbus.lowlevel.HANDLER_RESULT_HANDLED

    bus.add_message_filter(swallow)
    print("READY", flush=True)
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, 15, loop.quit)
    loop.run()
    del name


if __name__ == "__main__":
    main()
