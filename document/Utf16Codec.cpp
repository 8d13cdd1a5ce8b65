/*
 * Converts UTF-16 to UTF-8 and back, one character per step, so that bytes which are not valid
 * UTF-16 survive the round trip. Each step reserves room for its longest output, writes there and
 * commits what it wrote; TextPieces flushes the rest to the sink when it goes out of scope. What
 * decode cannot read as a character becomes one raw-byte character per byte, which encode turns
 * back into that byte.
 */
#include "document/Utf16Codec.h"

#include "document/Utf8.h"
#include "platform/RawByte.h"

namespace {

// The most one step writes: a raw byte's character for each of the four bytes of a surrogate pair.
constexpr qsizetype longestStep = 4 * RawByte::utf8Length;

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

char16_t unitAt(const uchar* p, Utf16Codec::ByteOrder order)
{
    return order == Utf16Codec::ByteOrder::LittleEndian ? char16_t(p[0] | p[1] << 8) : char16_t(p[0] << 8 | p[1]);
}

char* putUnit(char16_t unit, Utf16Codec::ByteOrder order, char* out)
{
    const bool little = order == Utf16Codec::ByteOrder::LittleEndian;
    out[0] = char(little ? unit & 0xFF : unit >> 8);
    out[1] = char(little ? unit >> 8 : unit & 0xFF);
    return out + 2;
}

char* putRawBytes(const uchar* p, int count, char* out)
{
    for (int index = 0; index < count; ++index)
        out += RawByte::put(p[index], out);
    return out;
}

} // namespace

void Utf16Codec::decode(QByteArrayView fileBytes, ByteOrder order, const PieceSink& sink)
{
    TextPieces pieces(sink);
    const auto* p = reinterpret_cast<const uchar*>(fileBytes.data());
    const uchar* const end = p + fileBytes.size();
    while (end - p >= 2) {
        char* const start = pieces.reserve(longestStep);
        char* out = start;
        const char16_t unit = unitAt(p, order);
        if (unit < 0x80) {
            *out++ = char(unit);
            p += 2;
        } else if (!isHighSurrogate(unit) && !isLowSurrogate(unit)) {
            out += Utf8::put(unit, out);
            p += 2;
        } else if (isHighSurrogate(unit) && end - p >= 4 && isLowSurrogate(unitAt(p + 2, order))) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            const char32_t codePoint = 0x10000 + (char32_t(unit - 0xD800) << 10) + (unitAt(p + 2, order) - 0xDC00);
            // A pair that already spells a raw byte's character is split into four of them; kept
            // whole, it would come back from encode as one byte instead of four.
            out = RawByte::isRawByte(codePoint) ? putRawBytes(p, 4, out) : out + Utf8::put(codePoint, out);
            p += 4;
        } else {
            // Only this unit is consumed, so D83D followed by 0041 gives two raw bytes' characters
            // and then "A".
            out = putRawBytes(p, 2, out);
            p += 2;
        }
        pieces.commit(out - start);
    }
    if (p < end) {
        char* const start = pieces.reserve(RawByte::utf8Length);
        pieces.commit(putRawBytes(p, 1, start) - start);
    }
}

void Utf16Codec::encode(QByteArrayView utf8, ByteOrder order, const PieceSink& sink)
{
    TextPieces pieces(sink);
    const auto* p = reinterpret_cast<const uchar*>(utf8.data());
    const uchar* const end = p + utf8.size();
    while (p < end) {
        char* const start = pieces.reserve(4);
        char* out = start;
        char32_t codePoint = *p;
        int length = 1;
        // sequence() answers 0 for an ASCII byte, which would then go out as one byte instead of a
        // two-byte unit.
        if (codePoint >= 0x80)
            length = Utf8::sequence(p, end, codePoint);
        if (length == 0) {
            // Not UTF-8: a byte of the file that was never text.
            *out++ = char(*p++);
        } else if (RawByte::isRawByte(codePoint)) {
            *out++ = char(RawByte::byteOf(codePoint));
            p += length;
        } else if (codePoint >= 0x10000) {
            // Raw bytes' characters can lie in this range too, so they are tested for first.
            out = putUnit(char16_t(0xD800 + ((codePoint - 0x10000) >> 10)), order, out);
            out = putUnit(char16_t(0xDC00 + ((codePoint - 0x10000) & 0x3FF)), order, out);
            p += length;
        } else {
            out = putUnit(char16_t(codePoint), order, out);
            p += length;
        }
        pieces.commit(out - start);
    }
}
