#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the crafted JPEGs that lie about their size: tiny files whose
headers ask a decoder for far more memory or time than their bytes hold.

    make-crafted.py [FOLDER]   (default: this script's folder)

Each file has Huffman tables whose only code, a single 0 bit, means "no
change" (and, for AC, "end of block"): every scan's data is a zero byte, and
the decoder fills in the rest of the picture as empty.
"""
import os
import struct
import sys


def segment(marker, body):
    return struct.pack(">BBH", 0xFF, marker, len(body) + 2) + body


def jpeg(width, height, components, scans, progressive=True):
    """A JPEG of `components` (1 grey, 3 colour) claiming width x height,
    with `scans` scans of one byte each: DC only when progressive."""
    out = b"\xff\xd8"
    out += segment(0xDB, b"\x00" + bytes([1] * 64))  # one flat quantisation table
    sof = struct.pack(">BHHB", 8, height, width, components)
    for c in range(components):
        sof += bytes([c + 1, 0x11, 0])  # 4:4:4, table 0
    out += segment(0xC2 if progressive else 0xC0, sof)
    # DC table 0: one code of one bit for category 0 (a difference of 0);
    # AC table 0: the same code for end of block.
    one_code = bytes([1] + [0] * 15) + b"\x00"
    out += segment(0xC4, b"\x00" + one_code + b"\x10" + one_code)
    sos = bytes([components])
    for c in range(components):
        sos += bytes([c + 1, 0x00])
    sos += bytes([0, 0, 0]) if progressive else bytes([0, 63, 0])
    for _ in range(scans):
        out += segment(0xDA, sos) + b"\x00"
    return out + b"\xff\xd9"


FILES = {
    # 12000 x 12000 grey: its progressive coefficients alone take 288 MB.
    "claims-12000x12000.jpg": jpeg(12000, 12000, 1, 1),
    # 60000 x 60000 colour: 21 GB of coefficients.
    "claims-60000x60000.jpg": jpeg(60000, 60000, 3, 1),
    # 6000 x 6000 grey (72 MB, allowed), its one empty scan 3000 times over:
    # each pass walks all 562,500 blocks again.
    "scan-3000-times.jpg": jpeg(6000, 6000, 1, 3000),
    # The largest camera's size, baseline: decoded a few rows at a time, it
    # is within the limits and must still be shown.
    "baseline-14204x10652.jpg": jpeg(14204, 10652, 1, 1, progressive=False),
}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, data in FILES.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
