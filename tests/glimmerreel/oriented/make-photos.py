#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes one small photograph per Exif orientation (1 to 8), each stored so
that, turned as its tag says, it shows 64 x 48 pixels: a red band along the
top, a blue block at the left below it, white elsewhere. Also a CMYK copy of
each, which Qt's reader decodes rather than libjpeg-turbo's own. And a
100 x 76 picture of sharp-edged dark and light quarters, upright and turned,
to see that a turned photograph is decoded as finely as an upright one.

Needs ImageMagick's convert for the pixels; the Exif segment is written here.
Run it in this folder: python3 make-photos.py
"""
import os
import struct
import subprocess
import tempfile

RED, BLUE, WHITE = (255, 0, 0), (0, 0, 255), (255, 255, 255)
DARK, LIGHT = (20, 20, 20), (240, 240, 240)


def marks(x, y):
    """64 x 48 as seen."""
    if y < 16:
        return RED
    if x < 16:
        return BLUE
    return WHITE


def quarters(x, y):
    """100 x 76 as seen; the edges lie on whole blocks either way up."""
    return LIGHT if (x < 48) != (y < 32) else DARK


def where_seen(o, c, r, w, h):
    """Where stored pixel (column c, row r) of a w x h stored picture is seen,
    from the Exif standard's words: which side row 0 and column 0 lie on."""
    return {
        1: (c, r),                  # row 0 top, column 0 left
        2: (w - 1 - c, r),          # row 0 top, column 0 right
        3: (w - 1 - c, h - 1 - r),  # row 0 bottom, column 0 right
        4: (c, h - 1 - r),          # row 0 bottom, column 0 left
        5: (r, c),                  # row 0 left, column 0 top
        6: (h - 1 - r, c),          # row 0 right, column 0 top
        7: (h - 1 - r, w - 1 - c),  # row 0 right, column 0 bottom
        8: (r, w - 1 - c),          # row 0 left, column 0 bottom
    }[o]


def stored_ppm(o, seen, width, height):
    w, h = (height, width) if o >= 5 else (width, height)
    pixels = bytearray()
    for r in range(h):
        for c in range(w):
            pixels += bytes(seen(*where_seen(o, c, r, w, h)))
    return b"P6\n%d %d\n255\n" % (w, h) + bytes(pixels)


def app1(o, big):
    e = ">" if big else "<"
    entries = [
        struct.pack(e + "HHI4s", 0x010F, 2, 3, b"KH\0\0"),  # Make
        struct.pack(e + "HHIHH", 0x0112, 3, 1, o, 0),       # Orientation
    ]
    ifd = struct.pack(e + "H", len(entries)) + b"".join(entries) + struct.pack(e + "I", 0)
    tiff = (b"MM" if big else b"II") + struct.pack(e + "HI", 42, 8) + ifd
    payload = b"Exif\0\0" + tiff
    return b"\xff\xe1" + struct.pack(">H", len(payload) + 2) + payload


def write(name, o, big, colorspace, seen=marks, width=64, height=48):
    with tempfile.TemporaryDirectory() as tmp:
        ppm = os.path.join(tmp, "p.ppm")
        jpg = os.path.join(tmp, "p.jpg")
        with open(ppm, "wb") as f:
            f.write(stored_ppm(o, seen, width, height))
        subprocess.run(["/usr/bin/convert", ppm, "-strip", "-colorspace", colorspace,
                        "-quality", "95", jpg], check=True)
        with open(jpg, "rb") as f:
            data = f.read()
    assert data[:2] == b"\xff\xd8"
    with open(name, "wb") as f:
        f.write(data[:2] + app1(o, big) + data[2:])


for o in range(1, 9):
    # Both byte orders among the RGB ones, and the other order for CMYK.
    write("o%d.jpg" % o, o, o % 2 == 0, "sRGB")
    write("o%d-cmyk.jpg" % o, o, o % 2 == 1, "CMYK")
for o in (1, 5, 6, 7, 8):
    write("quarters-o%d.jpg" % o, o, False, "sRGB", quarters, 100, 76)
    write("quarters-o%d-cmyk.jpg" % o, o, True, "CMYK", quarters, 100, 76)
