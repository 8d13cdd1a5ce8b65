#pragma once

#include "document/TextPieces.h"

// UTF-16 files, in either byte order, such as Windows Notepad's "Unicode" (UTF-16LE after FF FE). The
// byte order mark is not the codec's business: the caller strips and restores it.
class Utf16Codec {
public:
    enum class ByteOrder { LittleEndian, BigEndian };

    // A lone surrogate, a character that stands for a raw byte, and an odd last byte become raw bytes'
    // characters for each of their bytes, so every file comes back as it was.
    static void decode(QByteArrayView fileBytes, ByteOrder order, const PieceSink& sink);
    // Raw bytes' characters go back as their bytes, as do bytes that are not UTF-8.
    static void encode(QByteArrayView utf8, ByteOrder order, const PieceSink& sink);
};
