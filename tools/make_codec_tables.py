#!/usr/bin/env python3
"""Generates the committed GBK/GB18030 tables under document/ for GbkCodec.

Run at development time only:  python3 tools/make_codec_tables.py [path/to/CP936.TXT]

Sources:
  * Microsoft's CP936 table (Unicode MAPPINGS/VENDORS/MICSFT/WINDOWS/CP936.TXT, version 2.01);
  * glibc's iconv "CP936" and "GB18030" converters, called through ctypes, as the oracle for every
    code that CP936 does not hold.

The script checks its sources against each other and stops on any surprise, so a different glibc
cannot silently change the tables.
"""

import ctypes
import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_TABLE = os.path.join(ROOT, "third_party", "unicode-cp936", "CP936.TXT")

# GB18030 four-byte codes for the BMP run from 81 30 81 30 (index 0) to 84 31 A4 39 (index 39419).
BMP_FOUR_BYTE_COUNT = 39420

# GB 18030-2005 gives these 24 two-byte codes private-use code points. glibc 2.36 decodes them to the
# characters GB 18030-2022 assigns instead (U+FE10.., U+9FB4..) or, for the last six, to supplementary
# characters that also keep their own four-byte codes, and it cannot encode the 24 private-use code
# points at all. To keep every BMP character encodable and the mapping one-to-one, the codec follows
# GB 18030-2022: the first 18 codes are the new characters and their private-use code points take the
# four-byte codes those characters had in 2005; the last six stay private use, and U+20087 and friends
# keep only their four-byte codes.
GB18030_2005_PRIVATE_USE = {
    0xA6D9: 0xE78D, 0xA6DA: 0xE78E, 0xA6DB: 0xE78F, 0xA6DC: 0xE790, 0xA6DD: 0xE791, 0xA6DE: 0xE792,
    0xA6DF: 0xE793, 0xA6EC: 0xE794, 0xA6ED: 0xE795, 0xA6F3: 0xE796, 0xFE59: 0xE81E, 0xFE61: 0xE826,
    0xFE66: 0xE82B, 0xFE67: 0xE82C, 0xFE6D: 0xE832, 0xFE7E: 0xE843, 0xFE90: 0xE854, 0xFEA0: 0xE864,
    0xFE51: 0xE816, 0xFE52: 0xE817, 0xFE53: 0xE818, 0xFE6C: 0xE831, 0xFE76: 0xE83B, 0xFE91: 0xE855,
}


class Iconv:
    libc = ctypes.CDLL("libc.so.6", use_errno=True)
    libc.iconv_open.restype = ctypes.c_void_p
    libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
    libc.iconv.restype = ctypes.c_size_t
    libc.iconv.argtypes = [ctypes.c_void_p] + [ctypes.c_void_p] * 4

    def __init__(self, to_code, from_code):
        self.cd = self.libc.iconv_open(to_code.encode(), from_code.encode())
        if self.cd in (None, ctypes.c_void_p(-1).value):
            sys.exit(f"iconv_open({to_code}, {from_code}) failed")

    def __call__(self, data):
        """Converts all of data, or returns None when iconv refuses any of it."""
        failed = ctypes.c_size_t(-1).value
        self.libc.iconv(self.cd, None, None, None, None)
        source = ctypes.create_string_buffer(data, len(data))
        target = ctypes.create_string_buffer(16 + 8 * len(data))
        in_ptr = ctypes.c_char_p(ctypes.addressof(source))
        in_left = ctypes.c_size_t(len(data))
        out_ptr = ctypes.c_char_p(ctypes.addressof(target))
        out_left = ctypes.c_size_t(len(target))
        refs = [ctypes.byref(x) for x in (in_ptr, in_left, out_ptr, out_left)]
        if self.libc.iconv(self.cd, *refs) == failed or in_left.value:
            return None
        if self.libc.iconv(self.cd, None, None, refs[2], refs[3]) == failed:
            return None
        return target.raw[: len(target) - out_left.value]


def read_cp936(path):
    table = {}
    with open(path, encoding="latin-1") as f:
        for line in f:
            fields = line.split("\t")
            if fields[0].startswith("0x") and fields[1].strip().startswith("0x"):
                table[int(fields[0], 16)] = int(fields[1], 16)
    return table


def code_bytes(code):
    return code.to_bytes(1 if code < 0x100 else 2, "big")


def four_bytes(index):
    b4, index = index % 10, index // 10
    b3, index = index % 126, index // 126
    b2, b1 = index % 10, index // 10
    return bytes([0x81 + b1, 0x30 + b2, 0x81 + b3, 0x30 + b4])


def ucs4(code_point):
    return struct.pack(">I", code_point)


def check(condition, message):
    if not condition:
        sys.exit("make_codec_tables: " + message)


def main():
    cp936 = read_cp936(sys.argv[1] if len(sys.argv) > 1 else DEFAULT_TABLE)
    check(len(cp936) == 21920, f"expected 21,920 CP936 entries, got {len(cp936)}")
    check(all(cp936.get(b) == b for b in range(0x80)), "CP936 single bytes 0x00-0x7F are not ASCII")
    check(cp936.get(0x80) == 0x20AC, "CP936 0x80 is not U+20AC")
    check(len(set(cp936.values())) == len(cp936), "CP936 maps two codes to one code point")

    cp936_decode = Iconv("UCS-4BE", "CP936")
    cp936_encode = Iconv("CP936", "UCS-4BE")
    gb_decode = Iconv("UCS-4BE", "GB18030")
    gb_encode = Iconv("GB18030", "UCS-4BE")

    for code, cp in cp936.items():
        check(cp936_decode(code_bytes(code)) == ucs4(cp), f"iconv CP936 decodes {code:#x} differently")
        check(cp936_encode(ucs4(cp)) == code_bytes(code), f"iconv CP936 encodes U+{cp:04X} differently")

    # Two-byte codes: CP936 plus every GB18030 two-byte code for a character CP936 lacks.
    two_byte = {code: cp for code, cp in cp936.items() if code > 0xFF}
    cp936_code_points = set(cp936.values())
    for lead in range(0x81, 0xFF):
        for trail in list(range(0x40, 0x7F)) + list(range(0x80, 0xFF)):
            code = lead << 8 | trail
            decoded = gb_decode(bytes([lead, trail]))
            cp = struct.unpack(">I", decoded)[0] if decoded else None
            check(cp936_decode(bytes([lead, trail])) is None or code in cp936, f"iconv CP936 knows {code:#x}")
            if code in cp936:
                check(cp == cp936[code], f"GB18030 and CP936 disagree on {code:#x}")
            elif code in GB18030_2005_PRIVATE_USE:
                two_byte[code] = cp if cp < 0x10000 else GB18030_2005_PRIVATE_USE[code]
            elif cp is not None and cp not in cp936_code_points:
                two_byte[code] = cp
            elif cp is not None:
                # GB18030's A2 E3 is the euro sign, which CP936 already writes as the single byte 0x80.
                check((code, cp) == (0xA2E3, 0x20AC), f"GB18030 {code:#x} duplicates a CP936 character")

    for code, pua in GB18030_2005_PRIVATE_USE.items():
        check(gb_encode(ucs4(pua)) is None, f"glibc now encodes U+{pua:04X}; revisit the 2022 overrides")
        cp = struct.unpack(">I", gb_decode(code_bytes(code)))[0]
        if cp >= 0x10000:
            check(gb_decode(four_bytes_supplementary(cp)) == ucs4(cp), f"U+{cp:X} lost its four-byte code")

    # Four-byte BMP codes: glibc leaves exactly the 2005 codes of the 18 re-assigned characters empty.
    four_byte = {}
    for index in range(BMP_FOUR_BYTE_COUNT):
        decoded = gb_decode(four_bytes(index))
        if decoded:
            cp = struct.unpack(">I", decoded)[0]
            check(gb_encode(ucs4(cp)) == four_bytes(index), f"U+{cp:04X} has two GB18030 codes")
            four_byte[index] = cp
    check(gb_decode(four_bytes(BMP_FOUR_BYTE_COUNT)) is None, "GB18030 four-byte BMP codes run further")
    gaps = sorted(set(range(BMP_FOUR_BYTE_COUNT)) - set(four_byte))
    moved = sorted((two_byte[code], pua) for code, pua in GB18030_2005_PRIVATE_USE.items() if two_byte[code] != pua)
    check(len(gaps) == len(moved), f"{len(gaps)} empty four-byte codes for {len(moved)} moved characters")
    from_glibc = dict(four_byte)
    for index, (character, pua) in zip(gaps, moved):
        below = max((i for i in from_glibc if i < index), default=None)
        above = min((i for i in from_glibc if i > index), default=None)
        check((below is None or from_glibc[below] < character) and (above is None or character < from_glibc[above]),
              f"U+{character:04X} does not fit four-byte index {index}")
        four_byte[index] = pua

    encoded = list(two_byte.values()) + list(four_byte.values()) + list(range(0x80)) + [0x20AC]
    scalars = [cp for cp in range(0x10000) if not 0xD800 <= cp <= 0xDFFF]
    check(sorted(encoded) == scalars, "the tables do not give every BMP character exactly one code")

    write_two_byte(two_byte)
    write_four_byte(four_byte)
    print(f"{len(two_byte)} two-byte codes ({len(two_byte) - len(cp936) + 129} beyond CP936), "
          f"{len(four_byte)} four-byte BMP codes")


def four_bytes_supplementary(cp):
    index = cp - 0x10000
    b4, index = index % 10, index // 10
    b3, index = index % 126, index // 126
    b2, b1 = index % 10, index // 10
    return bytes([0x90 + b1, 0x30 + b2, 0x81 + b3, 0x30 + b4])


HEADER = ("// Generated by tools/make_codec_tables.py from Microsoft's CP936 table (version 2.01) and glibc's\n"
          "// GB18030 converter, following GB 18030-2022 where glibc 2.36 cannot encode a character. Do not edit.\n")


def write_two_byte(two_byte):
    lines = [HEADER, "// Row r lists the code points of the pairs (0x81 + r, 0x40) .. (0x81 + r, 0xFE); 0 marks no character.\n"]
    for lead in range(0x81, 0xFF):
        row = [two_byte.get(lead << 8 | trail, 0) for trail in range(0x40, 0xFF)]
        lines.append("{\n")
        for start in range(0, len(row), 16):
            lines.append("    " + ", ".join(f"0x{cp:04X}" for cp in row[start:start + 16]) + ",\n")
        lines.append("},\n")
    write("GbkTwoByteTable.inc", lines)


def write_four_byte(four_byte):
    ranges = []
    for index in range(BMP_FOUR_BYTE_COUNT):
        cp = four_byte[index]
        if ranges and ranges[-1][0] + ranges[-1][2] == index and ranges[-1][1] + ranges[-1][2] == cp:
            ranges[-1][2] += 1
        else:
            ranges.append([index, cp, 1])
    lines = [HEADER, "// {first four-byte index, first code point, length}; index 0 is 81 30 81 30.\n"]
    lines += [f"{{{index}, 0x{cp:04X}, {count}}},\n" for index, cp, count in ranges]
    write("Gb18030FourByteRanges.inc", lines)


def write(name, lines):
    with open(os.path.join(ROOT, "document", name), "w", encoding="ascii") as f:
        f.writelines(lines)


if __name__ == "__main__":
    main()
