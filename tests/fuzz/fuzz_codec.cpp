#include "document/GbkCodec.h"
#include "platform/RawByte.h"

#include <QUtf8StringView>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

QByteArray decodeInPieces(QByteArrayView file, TextEncoding encoding)
{
    QByteArray text;
    GbkCodec::decode(file, encoding, [&text](QByteArrayView piece) {
        require(!piece.isEmpty());
        text.append(piece);
    });
    return text;
}

} // namespace

// The input is both a file and a text in the edit box.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));

    // As a file: opening and saving gives back the same bytes, in the detected encoding and in each
    // encoding that can be forced on a file.
    for (TextEncoding encoding : {GbkCodec::detect(bytes), TextEncoding::GBK, TextEncoding::UTF8,
                                  TextEncoding::UTF16LE, TextEncoding::UTF16BE}) {
        const QByteArray text = decodeInPieces(bytes, encoding);
        require(text == GbkCodec::decode(bytes, encoding));
        // Every byte that is not text became a character of its own, so the edit box never holds bytes
        // that could join into another character.
        require(QUtf8StringView(text).isValidUtf8());
        require(GbkCodec::encode(text, encoding) == bytes);
    }

    // As edited text: what encode writes reads back as a text that writes the same bytes again, and
    // well-formed UTF-8 reads back unchanged, unless it holds raw bytes' characters: raw D6 and D0 side by
    // side are written as the two bytes, which read back as "中".
    const QByteArray file = GbkCodec::encode(bytes, TextEncoding::GBK);
    const QByteArray text = GbkCodec::decode(file, TextEncoding::GBK);
    require(GbkCodec::encode(text, TextEncoding::GBK) == file);
    if (QUtf8StringView(bytes).isValidUtf8() && !QByteArrayView(bytes).contains("\xF4\x8F"))
        require(text == bytes);

    // As the edit box's text, raw bytes and all: a save is refused exactly when the file would not read back
    // as the text, and what the refusal names is a raw byte or, in Big5, a character it has no code for.
    if (QUtf8StringView(bytes).isValidUtf8()) {
        for (int index = 0; index <= int(TextEncoding::Big5); ++index) {
            const auto encoding = static_cast<TextEncoding>(index);
            const qsizetype at = GbkCodec::unencodableAt(bytes, encoding);
            require((at < 0) == (GbkCodec::decode(GbkCodec::encode(bytes, encoding), encoding) == bytes));
            require(at < 0 || encoding == TextEncoding::Big5 || RawByte::startsAt(data + at, data + size));
        }
    }
    return 0;
}
