#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads what a StatusNotifierItem host shows of a program's tray icon.

Usage: sni-menu.py PID        the visible items of the icon's exported menu,
                              one per line ("-" for a separator)
       sni-menu.py PID --item whether the program has an item registered
                              with the watcher (exit status 0 when it has)
       sni-menu.py PID --activate
                              what a host without a menu of its own sends on a
                              left click (Activate at X, Y)
       sni-menu.py PID --context-menu
                              what such a host sends on a right click
       sni-menu.py PID --click LABEL
                              chooses the visible item LABEL of the exported
                              menu as a host that draws it does

The program is found by the process owning its item's bus name, among the
items the host's watcher lists: PID or a process started under it (faketime
runs the program as its child).
"""
import sys

import dbus

WATCHER = "org.kde.StatusNotifierWatcher"


def descends_from(pid, ancestor):
    while pid > 1:
        if pid == ancestor:
            return True
        try:
            with open(f"/proc/{pid}/status") as status:
                pid = next(int(line.split()[1]) for line in status if line.startswith("PPid:"))
        except (OSError, StopIteration):
            return False
    return False


def item_of(bus, pid):
    watcher = bus.get_object(WATCHER, "/StatusNotifierWatcher")
    items = watcher.Get(WATCHER, "RegisteredStatusNotifierItems", dbus_interface=dbus.PROPERTIES_IFACE)
    daemon = bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus")
    for entry in items:
        service, _, path = str(entry).partition("/")
        path = "/" + path if path else "/StatusNotifierItem"
        try:
            owner_pid = daemon.GetConnectionUnixProcessID(service, dbus_interface="org.freedesktop.DBus")
        except dbus.DBusException:
            continue
        if descends_from(int(owner_pid), pid):
            return service, path
    return None


MENU = "com.canonical.dbusmenu"


def menu_items(bus, service, path):
    """The menu object and its visible items as (id, label), label "-" for a separator."""
    item = bus.get_object(service, path)
    menu_path = item.Get("org.kde.StatusNotifierItem", "Menu", dbus_interface=dbus.PROPERTIES_IFACE)
    menu = bus.get_object(service, menu_path)
    # The host asks this before it draws the menu; so does this reader.
    menu.AboutToShow(0, dbus_interface=MENU)
    _, layout = menu.GetLayout(0, -1, dbus.Array([], signature="s"), dbus_interface=MENU)
    items = []
    for child in layout[2]:
        props = child[1]
        if not props.get("visible", True):
            continue
        if props.get("type", "standard") == "separator":
            items.append((int(child[0]), "-"))
        else:
            items.append((int(child[0]), str(props.get("label", ""))))
    return menu, items


def menu_lines(bus, service, path):
    return [label for _, label in menu_items(bus, service, path)[1]]


def click(bus, service, path, label):
    menu, items = menu_items(bus, service, path)
    for ident, text in items:
        if text == label:
            menu.Event(dbus.Int32(ident), "clicked", dbus.Int32(0, variant_level=1), dbus.UInt32(0),
                       dbus_interface=MENU)
            return 0
    print(f"no item {label!r} in {[text for _, text in items]}", file=sys.stderr)
    return 1


def main():
    pid = int(sys.argv[1])
    bus = dbus.SessionBus()
    try:
        found = item_of(bus, pid)
    except dbus.DBusException as error:
        print(error, file=sys.stderr)
        return 2
    if "--item" in sys.argv[2:]:
        return 0 if found else 1
    if not found:
        print(f"no item of process {pid}", file=sys.stderr)
        return 1
    service, path = found
    if sys.argv[2:3] in (["--activate"], ["--context-menu"]):
        item = bus.get_object(service, path)
        method = "Activate" if sys.argv[2] == "--activate" else "ContextMenu"
        # A host at the top right of the screen, as swaybar is.
        item.get_dbus_method(method, "org.kde.StatusNotifierItem")(dbus.Int32(1270), dbus.Int32(10))
        return 0
    if sys.argv[2:3] == ["--click"]:
        return click(bus, service, path, sys.argv[3])
    for line in menu_lines(bus, *found):
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
