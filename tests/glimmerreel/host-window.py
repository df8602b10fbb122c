#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A host window, as a screen saver daemon or a settings dialog makes one for
# a display mode: white, unmanaged, at X Y with size W x H. Prints its id,
# then obeys lines on stdin: "resize W H", "destroy"; ends at end of input.
# Usage: host-window.py X Y W H
import sys
from Xlib import X, display

x, y, w, h = (int(a) for a in sys.argv[1:5])
d = display.Display()
screen = d.screen()
window = screen.root.create_window(
    x, y, w, h, 0, screen.root_depth, X.InputOutput, X.CopyFromParent,
    background_pixel=screen.white_pixel, override_redirect=True)
window.map()
d.sync()
print(hex(window.id), flush=True)
for line in sys.stdin:
    words = line.split()
    if words[:1] == ["resize"]:
        window.configure(width=int(words[1]), height=int(words[2]))
    elif words[:1] == ["destroy"]:
        window.destroy()
    d.sync()
    print("ok", flush=True)
