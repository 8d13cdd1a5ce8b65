#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <functional>
#include <optional>

// Converts between Big5 bytes and the edit box's UTF-8 without losing a byte. Big5 here is Windows code
// page 950. A byte it cannot read stays a raw byte (see RawByte.h) and is written back as it was.
class Big5Codec {
public:
    // Hands the text to sink as UTF-8 in pieces of about 1 MiB, never splitting a character.
    static void decode(QByteArrayView fileBytes, const std::function<void(QByteArrayView utf8)>& sink);
    static QByteArray decode(QByteArrayView fileBytes);

    // Where the first character that Big5 cannot hold starts in utf8, or -1 when it holds them all. Raw
    // bytes, and UTF-8 too broken to be a character, count as held: they are written back as the bytes
    // they are.
    static qsizetype unencodableAt(QByteArrayView utf8);

    // The file bytes for utf8 in pieces of up to about 1 MiB, or false, with nothing handed to sink, when
    // Big5 cannot hold the text. A character is never replaced by another.
    static bool encode(QByteArrayView utf8, const std::function<void(QByteArrayView bytes)>& sink);
    static std::optional<QByteArray> encode(QByteArrayView utf8);

    // The character of the two bytes lead, trail, or 0 when they are not one.
    static char16_t character(uchar lead, uchar trail);
};
