#pragma once

#include <QtGlobal>

// A byte of a file that its encoding cannot read stays in the edit box as a character of its own, one of
// the 256 private-use characters U+10FE00..U+10FEFF, and goes back to the file as the byte it was.
//
// The byte itself could not stay: next to another such byte it may form valid UTF-8, and then the two
// read as one character. Decoding never puts two of them side by side, but deleting the text between them
// does, and "X\xC2 A\xA9" with " A" deleted became a copyright sign written back in another form. As one
// whole character, a raw byte is also what the caret, Delete and a search step over, whatever is next to it.
//
// A file that really holds one of these characters (as UTF-8, UTF-16 or GB18030's four bytes) has it
// decoded as its raw bytes instead, so its bytes still come back unchanged.
class RawByte {
public:
    static constexpr char32_t first = 0x10FE00;
    static constexpr int utf8Length = 4;

    static bool isRawByte(char32_t codePoint) { return (codePoint & ~char32_t(0xFF)) == first; }
    static uchar byteOf(char32_t codePoint) { return uchar(codePoint & 0xFF); }

    // Writes the character for byte to out as UTF-8 (F4 8F B8..BB 80..BF) and returns its length.
    static int put(uchar byte, char* out)
    {
        out[0] = char(0xF4);
        out[1] = char(0x8F);
        out[2] = char(0xB8 | byte >> 6);
        out[3] = char(0x80 | (byte & 0x3F));
        return utf8Length;
    }

    // Whether the UTF-8 at p, with end - p bytes left, starts with a raw byte's character.
    static bool startsAt(const uchar* p, const uchar* end)
    {
        return end - p >= utf8Length && p[0] == 0xF4 && p[1] == 0x8F && (p[2] & 0xFC) == 0xB8
               && (p[3] & 0xC0) == 0x80;
    }

    // The byte whose character starts at p; startsAt(p, end) must hold.
    static uchar byteAt(const uchar* p) { return uchar((p[2] & 0x03) << 6 | (p[3] & 0x3F)); }
};
