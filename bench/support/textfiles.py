"""The GBK text files the benchmarks open, generated the same way every time.

The kinds people who read Chinese open in a plain-text editor:
  novel-10MB  a novel: 12,000 paragraphs of 50-800 hanzi, each indented with
              two ideographic spaces, punctuated with full-width commas and
              full stops;
  short-5MB   about 70,000 short lines, hanzi and ASCII mixed, as in logs and
              exported chat records;
  short-50MB  the same, about 690,000 lines;
  line-5MB    5 MB of the same text on a single line;
  empty       nothing, the baseline.
"""

import os
import random

MB = 1_000_000

FULL_WIDTH_COMMA = b"\xa3\xac"   # iconv -f UTF-8 -t CP936 <<< "，"
FULL_STOP = b"\xa1\xa3"          # "。"
IDEOGRAPHIC_SPACE = b"\xa1\xa1"  # "　"

# name, size in bytes (None: the whole novel), kind
FILES = [
    ("empty", 0, "empty"),
    ("novel-10MB", None, "novel"),
    ("short-5MB", 5 * MB, "lines"),
    ("short-50MB", 50 * MB, "lines"),
    ("line-5MB", 5 * MB, "line"),
]


def _hanzi(rng):
    """A GB2312 level-1 hanzi, rows 0xB0-0xD6."""
    return bytes((rng.randint(0xB0, 0xD6), rng.randint(0xA1, 0xFE)))


def _short_lines(rng, count):
    """Lines of 12-80 hanzi with full-width punctuation, and lines of ASCII."""
    lines = []
    for _ in range(count):
        length = rng.randint(12, 80)
        if rng.randint(0, 1):
            line = bytearray()
            for i in range(1, length + 1):
                line += FULL_WIDTH_COMMA if i % 13 == 0 else _hanzi(rng)
            line += FULL_STOP
        else:
            line = bytes(0x20 if rng.randint(0, 6) == 0 else rng.randint(0x21, 0x7E)
                         for _ in range(length))
        lines.append(bytes(line))
    return lines


def _paragraph(rng):
    length = rng.randint(50, 800)
    text = bytearray(IDEOGRAPHIC_SPACE * 2)
    clause = rng.randint(6, 20)
    for i in range(1, length + 1):
        if i == length:
            text += FULL_STOP
        elif i % clause == 0:
            text += FULL_WIDTH_COMMA
        else:
            text += _hanzi(rng)
    return bytes(text)


def _content(kind, size, rng):
    if kind == "empty":
        return b""
    if kind == "novel":
        # Paragraphs are drawn from a pool, which is quicker in Python than
        # drawing every character and still gives every screen new text.
        pool = [_paragraph(rng) for _ in range(1500)]
        return b"\r\n".join(rng.choice(pool) for _ in range(12_000)) + b"\r\n"
    pool = _short_lines(rng, 65536)
    separator = b"\r\n" if kind == "lines" else b" "
    text = bytearray()
    while len(text) < size:
        text += rng.choice(pool) + separator
    return bytes(text)


def make_files(folder, names=None):
    """Writes the files into folder, reusing any already there; returns {name: path}.

    With `names`, only the files of those names.
    """
    paths = {}
    for name, size, kind in FILES:
        if names is not None and name not in names:
            continue
        path = os.path.join(folder, name + ".txt")
        paths[name] = path
        if os.path.exists(path) and os.path.getsize(path) >= (size or 0):
            continue
        content = _content(kind, size, random.Random(936))
        with open(path, "wb") as f:
            f.write(content)
    return paths
