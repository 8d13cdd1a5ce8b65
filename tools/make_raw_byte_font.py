#!/usr/bin/env python3
"""Generates assets/VantelloRawByte.ttf, the font that draws a raw byte's character as "xNN" outside the
edit box.

Run at development time only:  python3 tools/make_raw_byte_font.py assets/VantelloRawByte.ttf

A byte that a file's encoding cannot read is held in the edit box as one of the private-use characters
U+10FE00..U+10FEFF (platform/RawByte.h). The edit box draws them itself; a plain Qt field has no font with
those characters and draws a box. This font has a glyph for each of the 256 and for nothing else, so a field
that lists it last among its families falls back to it for exactly those characters, on Linux and Windows.

Each glyph is a small "x" and the byte's two hex digits in upper case, side by side within one and a half em
(about one and a half hanzi). The digits are a 3 by 5 grid of square strokes, drawn as rectangles; the x is
two crossed slanted strokes. Every contour is a straight-sided TrueType contour of on-curve points only. The
256 glyphs are composites of 17 simple ones (the x and the 16 digits), which keeps the file small.

The tables follow the OpenType font format (https://learn.microsoft.com/typography/opentype/spec/): cmap
holds a format 12 subtable for the characters, which lie in plane 16, and the format 4 subtable that Windows
expects beside it. The output is the same bytes on every run: the dates in head are fixed.

The font is this project's own work, under the project's licence, GPL-3.0-or-later; its name table says so.
"""

import struct
import sys

FAMILY = "Vantello Raw Byte"
POSTSCRIPT_NAME = "VantelloRawByte-Regular"
VERSION = "Version 1.000"
COPYRIGHT = "Copyright the Vantello developers"
LICENCE = ("This font is free software: you can redistribute it and/or modify it under the terms of the GNU "
           "General Public License as published by the Free Software Foundation, either version 3 of the "
           "License, or (at your option) any later version (GPL-3.0-or-later).")
LICENCE_URL = "https://www.gnu.org/licenses/gpl-3.0.html"

FIRST_CHARACTER = 0x10FE00
UNITS_PER_EM = 1000
ADVANCE = 1500
ASCENT = 880
DESCENT = 120

# One cell of a digit's grid; a stroke is one cell thick.
CELL_WIDTH = 120
CELL_HEIGHT = 140
DIGIT_WIDTH = 3 * CELL_WIDTH
DIGIT_HEIGHT = 5 * CELL_HEIGHT
X_WIDTH = DIGIT_WIDTH
X_HEIGHT = 3 * CELL_HEIGHT
X_STROKE = CELL_WIDTH
GAP = 135
# Where the x and the two digits start, centred in the advance.
LEFT = (ADVANCE - (X_WIDTH + 2 * DIGIT_WIDTH + 2 * GAP)) // 2
PLACES = [LEFT, LEFT + X_WIDTH + GAP, LEFT + X_WIDTH + GAP + DIGIT_WIDTH + GAP]

# The digits on a 3 by 5 grid, top row first. B and D keep their upper-case shapes, told from 8 and 0 by
# their cut right-hand corners.
DIGITS = {
    "0": ["###", "#.#", "#.#", "#.#", "###"],
    "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"],
    "3": ["###", "..#", ".##", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"],
    "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"],
    "7": ["###", "..#", "..#", "..#", "..#"],
    "8": ["###", "#.#", "###", "#.#", "###"],
    "9": ["###", "#.#", "###", "..#", "###"],
    "A": [".#.", "#.#", "###", "#.#", "#.#"],
    "B": ["##.", "#.#", "##.", "#.#", "##."],
    "C": ["###", "#..", "#..", "#..", "###"],
    "D": ["##.", "#.#", "#.#", "#.#", "##."],
    "E": ["###", "#..", "###", "#..", "###"],
    "F": ["###", "#..", "###", "#..", "#.."],
}
HEX = "0123456789ABCDEF"


def rectangle(left, bottom, right, top):
    # Clockwise, as TrueType wants an outer contour: the filled side is on the right.
    return [(left, bottom), (left, top), (right, top), (right, bottom)]


def digit_contours(rows):
    """The grid's strokes as rectangles: each row's runs of cells, a run merged with the same run below."""
    runs = []
    for row_index, row in enumerate(rows):
        column = 0
        while column < len(row):
            if row[column] != "#":
                column += 1
                continue
            end = column
            while end < len(row) and row[end] == "#":
                end += 1
            runs.append([row_index, row_index, column, end])
            column = end
    merged = []
    for run in runs:
        above = next((m for m in merged if m[1] == run[0] - 1 and m[2:] == run[2:]), None)
        if above:
            above[1] = run[1]
        else:
            merged.append(run)
    contours = []
    for first_row, last_row, first_column, end_column in merged:
        top = DIGIT_HEIGHT - first_row * CELL_HEIGHT
        bottom = DIGIT_HEIGHT - (last_row + 1) * CELL_HEIGHT
        contours.append(rectangle(first_column * CELL_WIDTH, bottom, end_column * CELL_WIDTH, top))
    return contours


def x_contours():
    # Two slanted strokes; where they cross, the non-zero rule fills them once.
    rising = [(0, 0), (X_WIDTH - X_STROKE, X_HEIGHT), (X_WIDTH, X_HEIGHT), (X_STROKE, 0)]
    falling = [(X_WIDTH - X_STROKE, 0), (0, X_HEIGHT), (X_STROKE, X_HEIGHT), (X_WIDTH, 0)]
    return [rising, falling]


def bounds(contours):
    xs = [x for contour in contours for x, _ in contour]
    ys = [y for contour in contours for _, y in contour]
    return min(xs), min(ys), max(xs), max(ys)


def simple_glyph(contours):
    x_min, y_min, x_max, y_max = bounds(contours)
    data = struct.pack(">hhhhh", len(contours), x_min, y_min, x_max, y_max)
    end = -1
    for contour in contours:
        end += len(contour)
        data += struct.pack(">H", end)
    data += struct.pack(">H", 0)  # no instructions
    points = [point for contour in contours for point in contour]
    data += bytes([0x01]) * len(points)  # on curve; both coordinates as 16-bit deltas
    previous = 0
    for x, _ in points:
        data += struct.pack(">h", x - previous)
        previous = x
    previous = 0
    for _, y in points:
        data += struct.pack(">h", y - previous)
        previous = y
    return data


def composite_glyph(components, box):
    """components: (glyph index, x offset) pairs, drawn with no scaling."""
    ARG_1_AND_2_ARE_WORDS, ARGS_ARE_XY_VALUES, ROUND_XY_TO_GRID, MORE_COMPONENTS = 0x0001, 0x0002, 0x0004, 0x0020
    data = struct.pack(">hhhhh", -1, *box)
    for index, (glyph, dx) in enumerate(components):
        flags = ARG_1_AND_2_ARE_WORDS | ARGS_ARE_XY_VALUES | ROUND_XY_TO_GRID
        if index + 1 < len(components):
            flags |= MORE_COMPONENTS
        data += struct.pack(">HHhh", flags, glyph, dx, 0)
    return data


def pad4(data):
    return data + b"\0" * (-len(data) % 4)


def checksum(data):
    data = pad4(data)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def cmap_table(first_glyph):
    last = FIRST_CHARACTER + 255
    format12 = struct.pack(">HHIII", 12, 0, 16 + 12, 0, 1) + struct.pack(">III", FIRST_CHARACTER, last, first_glyph)
    # An empty format 4 subtable, only its closing segment: no character of the Basic Multilingual Plane.
    format4 = struct.pack(">HHHHHHH", 4, 16 + 2 * 4, 0, 2, 2, 0, 0)
    format4 += struct.pack(">H", 0xFFFF) + struct.pack(">H", 0) + struct.pack(">H", 0xFFFF)
    format4 += struct.pack(">h", 1) + struct.pack(">H", 0)
    records = [(0, 4, "12"), (3, 1, "4"), (3, 10, "12")]
    header_size = 4 + 8 * len(records)
    offsets = {"12": header_size, "4": header_size + len(format12)}
    data = struct.pack(">HH", 0, len(records))
    for platform, encoding, subtable in records:
        data += struct.pack(">HHI", platform, encoding, offsets[subtable])
    return data + format12 + format4


def name_table():
    names = {0: COPYRIGHT, 1: FAMILY, 2: "Regular", 3: "Vantello: " + POSTSCRIPT_NAME + ": 1.000", 4: FAMILY,
             5: VERSION, 6: POSTSCRIPT_NAME, 13: LICENCE, 14: LICENCE_URL}
    records = []
    strings = b""
    # Windows, Unicode BMP, US English: the one platform both fontconfig and Windows read.
    for name_id, text in sorted(names.items()):
        encoded = text.encode("utf-16-be")
        records.append(struct.pack(">HHHHHH", 3, 1, 0x409, name_id, len(encoded), len(strings)))
        strings += encoded
    header = struct.pack(">HHH", 0, len(records), 6 + 12 * len(records))
    return header + b"".join(records) + strings


def os2_table(x_min, x_max):
    # Unicode range bit 57 (characters beyond the Basic Multilingual Plane) and bit 90 (Supplementary
    # Private Use Area-B).
    ranges = [0, 1 << (57 - 32), 1 << (90 - 64), 0]
    panose = bytes(10)
    data = struct.pack(">HhHHH", 4, ADVANCE, 400, 5, 0)
    data += struct.pack(">hhhhhhhhhhh", 650, 600, 0, 75, 650, 600, 0, 350, 50, 260, 0)
    data += panose + struct.pack(">IIII", *ranges) + b"VTLO"
    data += struct.pack(">HHH", 0x0040, 0xFFFF, 0xFFFF)  # regular; first and last beyond 0xFFFF
    data += struct.pack(">hhhHH", ASCENT, -DESCENT, 0, ASCENT, DESCENT)
    data += struct.pack(">II", 0, 0)  # no code page: the font serves no language's text
    data += struct.pack(">hhHHH", X_HEIGHT, DIGIT_HEIGHT, 0, 0x20, 0)
    return data


def build():
    x_glyph = 257
    digit_glyph = {digit: 258 + index for index, digit in enumerate(HEX)}
    outlines = {x_glyph: x_contours()}
    for digit, rows in DIGITS.items():
        outlines[digit_glyph[digit]] = digit_contours(rows)

    glyphs = [b""]  # .notdef draws nothing; a character this font lacks never comes to it
    metrics = [(ADVANCE // 3, 0)]
    composite_points = composite_contours = 0
    box = None
    for byte in range(256):
        high, low = HEX[byte >> 4], HEX[byte & 0xF]
        parts = [(x_glyph, PLACES[0]), (digit_glyph[high], PLACES[1]), (digit_glyph[low], PLACES[2])]
        shifted = [[(x + dx, y) for x, y in contour] for glyph, dx in parts for contour in outlines[glyph]]
        box = bounds(shifted)
        composite_points = max(composite_points, sum(len(c) for c in shifted))
        composite_contours = max(composite_contours, len(shifted))
        glyphs.append(composite_glyph(parts, box))
        metrics.append((ADVANCE, box[0]))
    for glyph in range(x_glyph, x_glyph + 17):
        glyphs.append(simple_glyph(outlines[glyph]))
        x_min, _, x_max, _ = bounds(outlines[glyph])
        metrics.append((x_max + GAP, x_min))
    font_box = (0, 0, PLACES[2] + DIGIT_WIDTH, DIGIT_HEIGHT)

    glyf = b""
    loca = []
    for data in glyphs:
        loca.append(len(glyf))
        glyf += pad4(data)
    loca.append(len(glyf))

    simple_outlines = outlines.values()
    tables = {
        "OS/2": os2_table(font_box[0], font_box[2]),
        "cmap": cmap_table(1),
        "glyf": glyf,
        # flags: baseline at y 0, left side bearing at x 0, whole-pixel scaling; a fixed date in 1904 seconds.
        "head": struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B, UNITS_PER_EM,
                            3881433600, 3881433600, *font_box, 0, 8, 2, 1, 0),
        "hhea": struct.pack(">IhhhHhhhhhhhhhhhH", 0x00010000, ASCENT, -DESCENT, 0, ADVANCE,
                            min(lsb for _, lsb in metrics), 0, font_box[2], 1, 0, 0, 0, 0, 0, 0, 0, len(metrics)),
        "hmtx": b"".join(struct.pack(">Hh", advance, lsb) for advance, lsb in metrics),
        "loca": b"".join(struct.pack(">I", offset) for offset in loca),
        "maxp": struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, len(glyphs),
                            max(sum(len(c) for c in o) for o in simple_outlines),
                            max(len(o) for o in simple_outlines), composite_points, composite_contours,
                            2, 0, 0, 0, 0, 0, 0, 3, 1),
        "name": name_table(),
        "post": struct.pack(">IIhhIIIII", 0x00030000, 0, -75, 50, 0, 0, 0, 0, 0),
    }

    tags = sorted(tables)
    count = len(tags)
    power = 1
    while power * 2 <= count:
        power *= 2
    header = struct.pack(">IHHHH", 0x00010000, count, power * 16, (power.bit_length() - 1), count * 16 - power * 16)
    offset = len(header) + 16 * count
    directory = b""
    body = b""
    for tag in tags:
        data = tables[tag]
        directory += struct.pack(">4sIII", tag.encode("ascii"), checksum(data), offset + len(body), len(data))
        body += pad4(data)
    font = bytearray(header + directory + body)
    head_offset = len(header) + 16 * count + sum(len(pad4(tables[t])) for t in tags[: tags.index("head")])
    adjustment = (0xB1B0AFBA - checksum(bytes(font))) & 0xFFFFFFFF
    struct.pack_into(">I", font, head_offset + 8, adjustment)
    return bytes(font)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_raw_byte_font.py OUTPUT.ttf")
    with open(sys.argv[1], "wb") as out:
        out.write(build())


if __name__ == "__main__":
    main()
