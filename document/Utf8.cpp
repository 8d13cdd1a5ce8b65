/*
 * Writes one code point as two, three or four bytes, by its size; ASCII must not come here, as it
 * would get an overlong two-byte form.
 */
#include "document/Utf8.h"

int Utf8::put(char32_t codePoint, char* out)
{
    if (codePoint < 0x800) {
        out[0] = char(0xC0 | codePoint >> 6);
        out[1] = char(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000) {
        // U+20AC becomes E2 82 AC.
        out[0] = char(0xE0 | codePoint >> 12);
        out[1] = char(0x80 | (codePoint >> 6 & 0x3F));
        out[2] = char(0x80 | (codePoint & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | codePoint >> 18);
    out[1] = char(0x80 | (codePoint >> 12 & 0x3F));
    out[2] = char(0x80 | (codePoint >> 6 & 0x3F));
    out[3] = char(0x80 | (codePoint & 0x3F));
    return 4;
}
