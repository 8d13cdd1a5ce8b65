#pragma once

#include "document/TextPieces.h"

// A file's UTF-8 and the edit box's UTF-8 are the same text, except for the bytes that are not UTF-8:
// the edit box holds each of them as a raw byte's character (platform/RawByte.h).
class Utf8Codec {
public:
    // Every byte of an invalid sequence becomes a raw byte's character. So does every byte of a character
    // that itself stands for a raw byte, so that its bytes come back as they were.
    static void decode(QByteArrayView fileBytes, const PieceSink& sink);
    // Raw bytes' characters go back as their bytes; everything else is written as it is.
    static void encode(QByteArrayView utf8, const PieceSink& sink);
    // Text for the edit box that may hold invalid UTF-8, such as a recovery copy of an earlier version:
    // each invalid byte becomes a raw byte's character, and everything valid stays, raw bytes included.
    static void markInvalidBytes(QByteArrayView utf8, const PieceSink& sink);
};
