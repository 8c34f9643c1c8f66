#!/usr/bin/env python3
"""Writes the tiny pictures that declare a canvas at the pixel limit (16384 x 4096) in a few
bytes: the readers used to allocate and clear all of it before reading the first pixel."""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))

# GIF: screen and frame 16384 x 4096, two colours, an LZW stream of a clear code and its end.
gif = b"GIF89a" + struct.pack("<HHBBB", 16384, 4096, 0x80, 0, 0) + b"\x00\x00\x00\xff\xff\xff"
gif += b"," + struct.pack("<HHHHB", 0, 0, 16384, 4096, 0) + b"\x02\x02\x44\x01\x00;"
with open(os.path.join(here, "gif_canvas_35b.gif"), "wb") as f:
    f.write(gif)

# BMP with the OS/2 core header: 16384 x 4096 at 24 bits, four bytes of pixels.
core = struct.pack("<IHHHH", 12, 16384, 4096, 1, 24)
pixels = b"\x00" * 4
bmp = b"BM" + struct.pack("<IHHI", 14 + len(core) + len(pixels), 0, 0, 14 + len(core))
with open(os.path.join(here, "bmp_canvas_30b.bmp"), "wb") as f:
    f.write(bmp + core + pixels)
