#!/usr/bin/env python3
"""Writes the small figure-reader fixtures in this folder. Standard library only.

Run from anywhere: python3 make_figures.py. The files are committed; rerun only to change them.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


# ---------------------------------------------------------------- BMP
def bmp24(width, height, pixel):
    """pixel(x, y) -> (r, g, b); y = 0 is the top row."""
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in reversed(range(height)):  # BMP rows run bottom-up
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (stride - len(row))
        rows.append(bytes(row))
    data = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(data), 0, 0, 14 + len(info))
    return head + info + data


# ---------------------------------------------------------------- PNG
def png_rgba(width, height, pixel):
    """pixel(x, y) -> (r, g, b, a)."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw += bytes(pixel(x, y))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw))) + chunk(b"IEND", b"")


# ---------------------------------------------------------------- ICO (32-bit BMP inside)
def ico32(size, pixel):
    """pixel(x, y) -> (r, g, b, a)."""
    xor = bytearray()
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for y in reversed(range(size)):
        bits = bytearray(mask_stride)
        for x in range(size):
            r, g, b, a = pixel(x, y)
            xor += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = info + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


# ---------------------------------------------------------------- GIF
def lzw_literal(indices, min_code_size=8):
    """LZW data that a decoder reads as plain literals: a clear code every 200 codes keeps the width fixed."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    width = min_code_size + 1
    codes = []
    for i, v in enumerate(indices):
        if i % 200 == 0:
            codes.append(clear)
        codes.append(v)
    codes.append(end)
    acc, nbits, out = 0, 0, bytearray()
    for c in codes:
        acc |= c << nbits
        nbits += width
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8
    if nbits:
        out.append(acc & 0xFF)
    blocks = bytearray([min_code_size])
    for i in range(0, len(out), 255):
        part = out[i:i + 255]
        blocks += bytes([len(part)]) + part
    blocks.append(0)
    return bytes(blocks)


def gif_animated(width, height, palette, frames):
    """frames: list of index grids (rows of palette indices), each full size."""
    table = bytearray()
    for rgb in palette + [(0, 0, 0)] * (256 - len(palette)):
        table += bytes(rgb)
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", width, height, 0xF7, 0, 0)  # global table of 256 colours
    out += table
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for grid in frames:
        out += b"\x21\xF9\x04\x04\x32\x00\x00\x00"  # 0.5 s, keep frame, no transparency
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        out += lzw_literal([v for row in grid for v in row])
    out += b"\x3B"
    return bytes(out)


# ---------------------------------------------------------------- JPEG (baseline, flat 8x8 blocks)
# Standard Huffman tables (ITU T.81 annex K).
DC_LUM = ([0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0], list(range(12)))
DC_CHR = ([0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0], list(range(12)))
AC_LUM_COUNTS = [0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D]
AC_CHR_COUNTS = [0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77]
# Only the end-of-block symbol 0x00 is ever coded, so the AC value lists only need the right length
# and 0x00 at its standard place: first entry of length 4 (luminance) or first of length 2 (chrominance).
AC_LUM_VALUES = [0x01, 0x02, 0x03, 0x00] + list(range(0x04, 0x04 + 162 - 4))
AC_CHR_VALUES = [0x00] + list(range(0x01, 0x01 + 162 - 1))


def huffman_codes(counts, values):
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(counts[length - 1]):
            codes[values[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


def jpeg_flat_blocks(width, height, block_rgb):
    """block_rgb(bx, by) -> (r, g, b): one colour per 8x8 block; quality 100 (all quantisers 1)."""
    assert width % 8 == 0 and height % 8 == 0

    def seg(marker, body):
        return struct.pack(">BBH", 0xFF, marker, len(body) + 2) + body

    def dht(cls_id, counts, values):
        return bytes([cls_id]) + bytes(counts) + bytes(values)

    out = bytearray(b"\xFF\xD8")
    out += seg(0xDB, b"\x00" + b"\x01" * 64)
    out += seg(0xC0, struct.pack(">BHHB", 8, height, width, 3) + b"\x01\x11\x00\x02\x11\x00\x03\x11\x00")
    out += seg(0xC4, dht(0x00, *DC_LUM) + dht(0x10, AC_LUM_COUNTS, AC_LUM_VALUES)
               + dht(0x01, *DC_CHR) + dht(0x11, AC_CHR_COUNTS, AC_CHR_VALUES))
    out += seg(0xDA, b"\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00")
    dc = [huffman_codes(*DC_LUM), huffman_codes(*DC_CHR), huffman_codes(*DC_CHR)]
    eob = [huffman_codes(AC_LUM_COUNTS, AC_LUM_VALUES)[0], huffman_codes(AC_CHR_COUNTS, AC_CHR_VALUES)[0]]
    bits = []

    def put(code, length):
        bits.extend((code >> (length - 1 - i)) & 1 for i in range(length))

    previous = [0, 0, 0]
    for by in range(height // 8):
        for bx in range(width // 8):
            r, g, b = block_rgb(bx, by)
            ycc = (0.299 * r + 0.587 * g + 0.114 * b,
                   -0.168736 * r - 0.331264 * g + 0.5 * b + 128,
                   0.5 * r - 0.418688 * g - 0.081312 * b + 128)
            for c in range(3):
                value = round((ycc[c] - 128) * 8)  # DC of a flat block = 8 x level
                diff = value - previous[c]
                previous[c] = value
                size = abs(diff).bit_length()
                put(*dc[c][size])
                if size:
                    put(diff if diff > 0 else diff + (1 << size) - 1, size)
                put(*eob[0 if c == 0 else 1])
    bits.extend([1] * (-len(bits) % 8))
    for i in range(0, len(bits), 8):
        byte = int("".join(map(str, bits[i:i + 8])), 2)
        out.append(byte)
        if byte == 0xFF:
            out.append(0x00)
    out += b"\xFF\xD9"
    return bytes(out)


# ---------------------------------------------------------------- WMF
def wmf_record(function, *words):
    return struct.pack("<IH", 3 + len(words), function) + struct.pack("<%dh" % len(words), *words)


def wmf_placeable(bbox, inch, records):
    body = b"".join(records) + wmf_record(0x0000)
    words = len(body) // 2
    max_record = max(struct.unpack_from("<I", body, off)[0] for off in record_offsets(body))
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, 9 + words, 2, max_record, 0)
    left, top, right, bottom = bbox
    place = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, left, top, right, bottom, inch, 0)
    checksum = 0
    for (w,) in struct.iter_unpack("<H", place[:20]):
        checksum ^= w
    return place + struct.pack("<H", checksum) + header + body


def record_offsets(body):
    off = 0
    while off < len(body):
        yield off
        off += struct.unpack_from("<I", body, off)[0] * 2


def colorref(r, g, b):
    return r | (g << 8) | (b << 16)


def wmf_red_half():
    red = colorref(0xDC, 0x00, 0x00)
    return wmf_placeable((0, 0, 1440, 720), 1440, [
        wmf_record(0x020B, 0, 0),  # SETWINDOWORG y, x
        wmf_record(0x020C, 720, 1440),  # SETWINDOWEXT y, x
        wmf_record(0x02FA, 5, 0, 0, 0, 0),  # CREATEPENINDIRECT PS_NULL
        wmf_record(0x012D, 0),  # SELECTOBJECT pen
        wmf_record(0x02FC, 0, red & 0xFFFF, red >> 16, 0),  # CREATEBRUSHINDIRECT BS_SOLID
        wmf_record(0x012D, 1),  # SELECTOBJECT brush
        wmf_record(0x041B, 720, 720, 0, 0),  # RECTANGLE bottom, right, top, left
    ])


def wmf_red_plain():
    """Without the placeable header: no declared box, so the drawn extent is the picture."""
    red = colorref(0xDC, 0x00, 0x00)
    placeable = wmf_placeable((0, 0, 72, 36), 72, [
        wmf_record(0x02FA, 5, 0, 0, 0, 0),  # CREATEPENINDIRECT PS_NULL
        wmf_record(0x012D, 0),  # SELECTOBJECT pen
        wmf_record(0x02FC, 0, red & 0xFFFF, red >> 16, 0),  # CREATEBRUSHINDIRECT BS_SOLID
        wmf_record(0x012D, 1),  # SELECTOBJECT brush
        wmf_record(0x041B, 36, 72, 0, 0),  # RECTANGLE bottom, right, top, left
    ])
    return placeable[22:]


def wmf_empty():
    return wmf_placeable((0, 0, 0, 0), 1440, [wmf_record(0x020B, 0, 0)])


# ---------------------------------------------------------------- EMF
def emf_record(kind, payload):
    return struct.pack("<II", kind, 8 + len(payload)) + payload


def emf_green_square(left, bounds):
    """A 96 x 48 pixel frame (25.4 x 12.7 mm at 96 dpi) with a 48-pixel green square at left."""
    green = colorref(0x1E, 0x8C, 0x3C)
    records = [
        emf_record(39, struct.pack("<IIIi", 1, 0, green, 0)),  # CREATEBRUSHINDIRECT #1 BS_SOLID
        emf_record(37, struct.pack("<I", 1)),  # SELECTOBJECT brush
        emf_record(37, struct.pack("<I", 0x80000008)),  # SELECTOBJECT stock NULL_PEN
        emf_record(43, struct.pack("<iiii", left, 0, left + 48, 48)),  # RECTANGLE
        emf_record(14, struct.pack("<III", 0, 0, 20)),  # EOF
    ]
    body = b"".join(records)
    header_size = 88
    total = header_size + len(body)
    header = emf_record(1, struct.pack(
        "<iiii iiii I I I I H H I I I ii ii",
        *bounds,  # device pixels, inclusive
        0, 0, 2540, 1270,  # frame, 0.01 mm
        0x464D4520, 0x00010000, total, len(records) + 1, 2, 0, 0, 0, 0,
        1920, 1080, 508, 286))  # reference device: 96 dpi
    assert len(header) == header_size
    return header + body


def main():
    blue, yellow = (0x20, 0x40, 0xC0), (0xF0, 0xE0, 0x00)
    write("figure.bmp", bmp24(24, 16, lambda x, y: blue if x < 12 and y < 8 else yellow))
    write("figure.jpg", jpeg_flat_blocks(16, 16, lambda bx, by: (0xDC, 0, 0) if (bx, by) == (0, 0) else (255, 255, 255)))
    with open(os.path.join(HERE, "figure.jpg"), "rb") as f:
        jpeg = f.read()
    write("truncated.jpg", jpeg[:120])
    green, white, navy = (0x00, 0xA0, 0x00), (0xFF, 0xFF, 0xFF), (0x00, 0x00, 0xC0)
    first = [[0 if x < 6 else 1 for x in range(12)] for _ in range(8)]
    second = [[2] * 12 for _ in range(8)]
    write("animated.gif", gif_animated(12, 8, [green, white, navy], [first, second]))
    write("figure.ico", ico32(16, lambda x, y: (0x00, 0x50, 0xDC, 255) if y < 8 else (0, 0, 0, 0)))
    png = png_rgba(10, 6, lambda x, y: (0xFF, 0xA0, 0x00, 255) if x < 5 else (0, 0, 0, 0))
    write("figure.png", png)
    write("png_named.bmp", png)
    write("text_named.gif", b"This is a text file, not a picture.\n")
    write("figure.wmf", wmf_red_half())
    write("plain.wmf", wmf_red_plain())
    write("empty.wmf", wmf_empty())
    write("figure.emf", emf_green_square(0, (0, 0, 95, 47)))
    # Bounds cover only the drawing, the frame the whole page: the page is what shows.
    write("margin.emf", emf_green_square(48, (48, 0, 95, 47)))


if __name__ == "__main__":
    main()
