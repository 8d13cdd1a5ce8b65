#include "document/GbkCodec.h"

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
    for (TextEncoding encoding : {GbkCodec::detect(bytes), TextEncoding::GBK, TextEncoding::UTF8}) {
        const QByteArray text = decodeInPieces(bytes, encoding);
        require(text == GbkCodec::decode(bytes, encoding));
        require(GbkCodec::encode(text, encoding) == bytes);
    }

    // As edited text: what encode writes reads back as a text that writes the same bytes again, and
    // well-formed UTF-8 reads back unchanged.
    const QByteArray file = GbkCodec::encode(bytes, TextEncoding::GBK);
    const QByteArray text = GbkCodec::decode(file, TextEncoding::GBK);
    require(GbkCodec::encode(text, TextEncoding::GBK) == file);
    if (QUtf8StringView(bytes).isValidUtf8())
        require(text == bytes);
    return 0;
}
