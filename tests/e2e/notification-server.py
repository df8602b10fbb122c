#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A stand-in desktop notification service for tests on a private session bus.

Usage: notification-server.py RECORD_FILE

Owns org.freedesktop.Notifications and writes one line per call to
RECORD_FILE, tab separated:
    notify  ID  APP  SUMMARY  BODY  ACTIONS(key=label,...)  TIMEOUT
    close   ID
A test acts as the user through the stand-in's own interface
(org.kestrelholm.NotificationStandIn on the same path):
    InvokeAction(id, key)  emits ActionInvoked(id, key) and closes the note
    Dismiss(id)            emits NotificationClosed(id, 2)
    AnswerNextAtOnce(key)  the next Notify is answered with ActionInvoked(id, key)
                           and NotificationClosed before its reply goes out, as
                           a server may do that acts on a notification at once
The signals must come from the service itself: clients listen to the owner
of the name only.
"""
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
STANDIN = "org.kestrelholm.NotificationStandIn"


class Server(dbus.service.Object):
    def __init__(self, bus, record):
        super().__init__(bus, PATH)
        self.record = record
        self.next_id = 1
        self.open = set()
        self.answer_at_once = None

    def write(self, *fields):
        with open(self.record, "a", encoding="utf-8") as f:
            f.write("\t".join(str(x) for x in fields) + "\n")

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        nid = int(replaces) or self.next_id
        if not replaces:
            self.next_id += 1
        self.open.add(nid)
        pairs = ",".join(f"{actions[i]}={actions[i + 1]}" for i in range(0, len(actions) - 1, 2))
        self.write("notify", nid, app, summary, body.replace("\n", " "), pairs, int(timeout))
        if self.answer_at_once is not None:
            key, self.answer_at_once = self.answer_at_once, None
            self.InvokeAction(dbus.UInt32(nid), key)
        return dbus.UInt32(nid)

    @dbus.service.method(NAME, in_signature="u")
    def CloseNotification(self, nid):
        self.write("close", int(nid))
        if int(nid) in self.open:
            self.open.discard(int(nid))
            self.NotificationClosed(nid, dbus.UInt32(3))

    @dbus.service.method(NAME, out_signature="as")
    def GetCapabilities(self):
        return ["actions", "body"]

    @dbus.service.method(NAME, out_signature="ssss")
    def GetServerInformation(self):
        return ("stand-in", "kestrelholm tests", "1.0", "1.2")

    @dbus.service.signal(NAME, signature="us")
    def ActionInvoked(self, nid, key):
        pass

    @dbus.service.signal(NAME, signature="uu")
    def NotificationClosed(self, nid, reason):
        pass

    @dbus.service.method(STANDIN, in_signature="us")
    def InvokeAction(self, nid, key):
        self.write("invoke", int(nid), key)
        self.ActionInvoked(nid, key)
        self.open.discard(int(nid))
        self.NotificationClosed(nid, dbus.UInt32(2))

    @dbus.service.method(STANDIN, in_signature="s")
    def AnswerNextAtOnce(self, key):
        self.answer_at_once = key

    @dbus.service.method(STANDIN, in_signature="u")
    def Dismiss(self, nid):
        self.open.discard(int(nid))
        self.NotificationClosed(nid, dbus.UInt32(2))


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    server = Server(bus, sys.argv[1])
    # Owning the name last: once it shows on the bus, every method answers.
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    GLib.MainLoop().run()
    del name, server


if __name__ == "__main__":
    main()
