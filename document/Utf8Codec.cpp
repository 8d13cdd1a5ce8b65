/*
 * Turns file bytes into the edit box's text and back, scanning for places that must change and
 * passing the stretches between them on as they are. Decoding and marking share one scan and
 * differ only in whether valid raw bytes' characters are kept.
 */
#include "document/Utf8Codec.h"

#include "document/Utf8.h"
#include "platform/RawByte.h"

#include <cstring>

namespace {

enum class RawBytesInText { Kept, Escaped };

const uchar* bytesOf(QByteArrayView view)
{
    return reinterpret_cast<const uchar*>(view.data());
}

// Passes valid stretches through and turns what cannot stay into raw bytes' characters.
void escapeInto(QByteArrayView text, RawBytesInText rawBytes, TextPieces& pieces)
{
    const uchar* const begin = bytesOf(text);
    const uchar* const end = begin + text.size();
    const uchar* stretch = begin;
    const uchar* p = begin;
    while ((p = Utf8::skipAscii(p, end)) < end) {
        char32_t codePoint = 0;
        const int length = Utf8::sequence(p, end, codePoint);
        if (length != 0 && (rawBytes == RawBytesInText::Kept || !RawByte::isRawByte(codePoint))) {
            p += length;
            continue;
        }
        pieces.append(QByteArrayView(stretch, p));
        // An invalid sequence gives up one byte and the scan resumes at the next: in E4 B8 41, E4
        // and B8 each become a character and 41 stays.
        const int escaped = length == 0 ? 1 : length;
        char* out = pieces.reserve(escaped * RawByte::utf8Length);
        for (int index = 0; index < escaped; ++index)
            out += RawByte::put(p[index], out);
        pieces.commit(escaped * RawByte::utf8Length);
        p += escaped;
        stretch = p;
    }
    pieces.append(QByteArrayView(stretch, end));
}

} // namespace

void Utf8Codec::decode(QByteArrayView fileBytes, const PieceSink& sink)
{
    TextPieces pieces(sink);
    // If kept, such a character already in the file would come back from encode as one byte
    // instead of its four.
    escapeInto(fileBytes, RawBytesInText::Escaped, pieces);
}

void Utf8Codec::encode(QByteArrayView utf8, const PieceSink& sink)
{
    TextPieces pieces(sink);
    const uchar* const begin = bytesOf(utf8);
    const uchar* const end = begin + utf8.size();
    const uchar* stretch = begin;
    // Every raw byte's character starts with F4, which text outside the last plane never holds.
    // An empty text has no bytes, and memchr may not be handed its null pointer.
    for (const uchar* p = begin; p < end && (p = static_cast<const uchar*>(std::memchr(p, 0xF4, end - p))) != nullptr;) {
        // Other characters of the last plane may start with F4 too; they stay in the stretch.
        if (!RawByte::startsAt(p, end)) {
            ++p;
            continue;
        }
        pieces.append(QByteArrayView(stretch, p));
        *pieces.reserve(1) = char(RawByte::byteAt(p));
        pieces.commit(1);
        p += RawByte::utf8Length;
        stretch = p;
    }
    pieces.append(QByteArrayView(stretch, end));
}

void Utf8Codec::markInvalidBytes(QByteArrayView utf8, const PieceSink& sink)
{
    TextPieces pieces(sink);
    // Escaping a raw byte's character again would make encode write its four bytes instead of the
    // one it stands for.
    escapeInto(utf8, RawBytesInText::Kept, pieces);
}
