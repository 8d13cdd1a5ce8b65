#!/usr/bin/env python3
"""Generates document/ScriptTable.inc, the scripts and kinds of characters that the encoding detector prices
by the Unicode Character Database rather than by hand.

Run at development time only:  python3 tools/make_script_table.py [/usr/share/unicode]

Source: the Unicode Character Database as Debian's unicode-data package ships it under /usr/share/unicode/:
Scripts.txt, ScriptExtensions.txt, UnicodeData.txt, Blocks.txt and PropertyValueAliases.txt.

Each character of a living script below gets that script and a kind from its general category: a letter
(L*, with Lu apart), a combining mark (M*), punctuation (P*) or a digit (Nd). A character that the UCD gives
to Common or Inherited but whose Script_Extensions name living scripts (the Arabic comma, the danda, the
Arabic vowel marks) counts with the living script whose block holds it, or else with the first of them.
Every other character is left to the hand-written prices: Latin, Greek, Cyrillic and the East Asian scripts,
whose blocks the detector knows one by one, and the historic scripts, which are unlikely in any text.
"""

import os
import re
import sys

# The scripts in use today: the Recommended and the Limited Use scripts of Unicode's UAX #31 (tables 5 and
# 7), without those the detector prices by block (Latin, Greek, Cyrillic, Han, Hiragana, Katakana, Bopomofo
# and Hangul). Long names, as in Scripts.txt.
LIVING = [
    "Arabic", "Armenian", "Bengali", "Devanagari", "Ethiopic", "Georgian", "Gujarati", "Gurmukhi", "Hebrew",
    "Kannada", "Khmer", "Lao", "Malayalam", "Myanmar", "Oriya", "Sinhala", "Tamil", "Telugu", "Thaana", "Thai",
    "Tibetan",
    "Adlam", "Balinese", "Bamum", "Batak", "Canadian_Aboriginal", "Chakma", "Cham", "Cherokee",
    "Hanifi_Rohingya", "Javanese", "Kayah_Li", "Lepcha", "Limbu", "Lisu", "Mandaic", "Meetei_Mayek", "Miao",
    "Mongolian", "New_Tai_Lue", "Newa", "Nko", "Nyiakeng_Puachue_Hmong", "Ol_Chiki", "Osage", "Saurashtra",
    "Sundanese", "Syloti_Nagri", "Syriac", "Tai_Le", "Tai_Tham", "Tai_Viet", "Tifinagh", "Vai", "Wancho", "Yi",
]

# Kinds, as CharacterPrice reads them from the table.
NONE, LETTER, UPPER, MARK, PUNCTUATION, DIGIT = range(6)
KIND_NAMES = ["none", "letter", "upper-case letter", "mark", "punctuation", "digit"]


def ranges(path):
    """(first, last, value) for each data line of a UCD file of the form 'XXXX..YYYY ; value # ...'."""
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            points, value = (part.strip() for part in line.split(";", 1))
            first, _, last = points.partition("..")
            yield int(first, 16), int(last or first, 16), value


def categories(path):
    """The general category of every assigned code point, with UnicodeData.txt's <..., First>/<..., Last> ranges."""
    category = {}
    start = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.split(";")
            code, name, value = int(fields[0], 16), fields[1], fields[2]
            if name.endswith(", First>"):
                start = code
                continue
            for c in range(start if name.endswith(", Last>") else code, code + 1):
                category[c] = value
            start = None
    return category


def kind_of(category):
    if category == "Lu" or category == "Lt":
        return UPPER
    if category.startswith("L"):
        return LETTER
    if category.startswith("M"):
        return MARK
    if category.startswith("P"):
        return PUNCTUATION
    if category == "Nd":
        return DIGIT
    return NONE


def main():
    ucd = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode"
    long_name = {}
    with open(os.path.join(ucd, "PropertyValueAliases.txt"), encoding="utf-8") as f:
        for line in f:
            fields = [field.strip() for field in line.split("#", 1)[0].split(";")]
            if len(fields) >= 3 and fields[0] == "sc":
                long_name[fields[1]] = fields[2]
    unknown = [name for name in LIVING if name not in long_name.values()]
    if unknown:
        sys.exit(f"not scripts of this UCD: {unknown}")
    index = {name: i for i, name in enumerate(LIVING)}

    script = {}
    for first, last, value in ranges(os.path.join(ucd, "Scripts.txt")):
        for c in range(first, last + 1):
            script[c] = value
    block = {}
    for first, last, value in ranges(os.path.join(ucd, "Blocks.txt")):
        for c in range(first, last + 1):
            block[c] = value
    for first, last, value in ranges(os.path.join(ucd, "ScriptExtensions.txt")):
        for c in range(first, last + 1):
            if script.get(c) not in ("Common", "Inherited"):
                continue
            living = [long_name[short] for short in value.split() if long_name[short] in index]
            if living:
                home = [name for name in living if name.replace("_", " ") in block.get(c, "")]
                script[c] = (home or living)[0]

    category = categories(os.path.join(ucd, "UnicodeData.txt"))
    rows = []
    for c in range(0x110000):
        name = script.get(c)
        kind = kind_of(category.get(c, "Cn")) if name in index else NONE
        value = (index[name] + 1, kind) if kind != NONE else (0, NONE)
        if not rows or rows[-1][1:] != value:
            rows.append((c, *value))

    out = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "document", "ScriptTable.inc")
    with open(os.path.join(ucd, "ReadMe.txt"), encoding="utf-8") as f:
        version = re.search(r"Version (\d+\.\d+\.\d+)", f.read()).group(1)
    with open(out, "w", encoding="utf-8") as f:
        f.write(f"// Generated by tools/make_script_table.py from the Unicode Character Database {version} (Debian's\n")
        f.write("// unicode-data package: /usr/share/unicode/Scripts.txt, ScriptExtensions.txt, UnicodeData.txt,\n")
        f.write("// Blocks.txt). Do not edit. Each row starts a range that runs to the next row: its first code point,\n")
        f.write("// its living script (1-based, in the order of kLivingScriptNames; 0 for none) and its kind\n")
        f.write("// (0 none, 1 letter, 2 upper-case letter, 3 mark, 4 punctuation, 5 digit).\n")
        f.write("static constexpr const char* kLivingScriptNames[] = {\n")
        for i in range(0, len(LIVING), 6):
            f.write("    " + " ".join(f'"{name}",' for name in LIVING[i:i + 6]) + "\n")
        f.write("};\n")
        f.write("static constexpr ScriptRange kScriptRanges[] = {\n")
        for i in range(0, len(rows), 5):
            f.write("    " + " ".join(f"{{0x{c:04X}, {s}, {k}}}," for c, s, k in rows[i:i + 5]) + "\n")
        f.write("};\n")
    print(f"{len(rows)} ranges, {len(LIVING)} scripts -> {out}")


if __name__ == "__main__":
    sys.exit(main())
