#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A stand-in clipboard manager for journeys on a private X display.

Usage: clipboard-manager.py LOG_FILE

Owns CLIPBOARD_MANAGER as desktop clipboard managers do. A program that ends
while it owns the clipboard asks it to SAVE_TARGETS; the stand-in then reads
the clipboard's text from that program, answers, and serves the text as the
clipboard's owner from then on, so what a program left behind can still be
read with xclip after the program ended. Writes "ready" and one "saved"
line per saved text to LOG_FILE.
"""
import sys

from Xlib import X, Xatom, display
from Xlib.protocol import event

log = open(sys.argv[1], "w", buffering=1)
d = display.Display()
win = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent,
                                    event_mask=X.PropertyChangeMask)
atom = d.intern_atom
MANAGER, CLIPBOARD, SAVE, TARGETS = (atom("CLIPBOARD_MANAGER"), atom("CLIPBOARD"),
                                     atom("SAVE_TARGETS"), atom("TARGETS"))
UTF8, INCOMING = atom("UTF8_STRING"), atom("KH_INCOMING")
saved = None


def answer(req, prop):
    req.requestor.send_event(event.SelectionNotify(
        time=req.time, requestor=req.requestor, selection=req.selection,
        target=req.target, property=prop))
    d.flush()


def fetch_clipboard(time):
    """The clipboard's text, asked of its owner while it still runs."""
    win.convert_selection(CLIPBOARD, UTF8, INCOMING, time)
    d.flush()
    while True:
        ev = d.next_event()
        if ev.type == X.SelectionNotify and ev.selection == CLIPBOARD:
            if ev.property == X.NONE:
                return None
            prop = win.get_full_property(INCOMING, X.AnyPropertyType)
            return prop.value if prop else None


win.set_selection_owner(MANAGER, X.CurrentTime)
d.flush()
log.write("ready\n")
while True:
    ev = d.next_event()
    if ev.type != X.SelectionRequest:
        continue
    if ev.selection == MANAGER and ev.target == SAVE:
        text = fetch_clipboard(ev.time)
        if text is not None:
            saved = bytes(text) if not isinstance(text, str) else text.encode()
            win.set_selection_owner(CLIPBOARD, X.CurrentTime)
            log.write("saved %r\n" % saved.decode("utf-8", "replace"))
        answer(ev, ev.property)
    elif ev.selection == CLIPBOARD and saved is not None and ev.target == TARGETS:
        ev.requestor.change_property(ev.property, Xatom.ATOM, 32, [TARGETS, UTF8, Xatom.STRING])
        answer(ev, ev.property)
    elif ev.selection == CLIPBOARD and saved is not None and ev.target in (UTF8, Xatom.STRING):
        ev.requestor.change_property(ev.property, ev.target, 8, saved)
        answer(ev, ev.property)
    else:
        answer(ev, X.NONE)
