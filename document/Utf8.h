#pragma once

#include <QtGlobal>

#include <cstdint>
#include <cstring>

// Reading and writing single UTF-8 characters, strictly by Unicode's Table 3-7.
class Utf8 {
public:
    // The length of the well-formed sequence for a non-ASCII character at p, storing its code point, or 0
    // when the bytes from p to end are not one. Overlong forms, surrogates and values past U+10FFFF are
    // not well-formed. It is defined here so that the codec's loops can inline it.
    static int sequence(const uchar* p, const uchar* end, char32_t& codePoint)
    {
        const uchar lead = p[0];
        const qsizetype left = end - p;
        if (inRange(lead, 0xC2, 0xDF)) {
            if (left < 2 || !isContinuation(p[1]))
                return 0;
            codePoint = char32_t(lead & 0x1F) << 6 | (p[1] & 0x3F);
            return 2;
        }
        if (inRange(lead, 0xE0, 0xEF)) {
            const uchar low = lead == 0xE0 ? 0xA0 : 0x80;
            const uchar high = lead == 0xED ? 0x9F : 0xBF;
            if (left < 3 || !inRange(p[1], low, high) || !isContinuation(p[2]))
                return 0;
            codePoint = char32_t(lead & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
            return 3;
        }
        if (inRange(lead, 0xF0, 0xF4)) {
            const uchar low = lead == 0xF0 ? 0x90 : 0x80;
            const uchar high = lead == 0xF4 ? 0x8F : 0xBF;
            if (left < 4 || !inRange(p[1], low, high) || !isContinuation(p[2]) || !isContinuation(p[3]))
                return 0;
            codePoint = char32_t(lead & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6
                        | (p[3] & 0x3F);
            return 4;
        }
        return 0;
    }

    // The first byte from p on that is not ASCII, or end; eight bytes at a time, as most text is ASCII.
    static const uchar* skipAscii(const uchar* p, const uchar* end)
    {
        for (; end - p >= 8; p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080u)
                break;
        }
        while (p < end && *p < 0x80)
            ++p;
        return p;
    }

    // Writes a non-ASCII code point to out and returns how many bytes that took.
    static int put(char32_t codePoint, char* out);

private:
    static bool inRange(uchar byte, uchar low, uchar high) { return byte >= low && byte <= high; }
    static bool isContinuation(uchar byte) { return inRange(byte, 0x80, 0xBF); }
};
