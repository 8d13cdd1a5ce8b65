#pragma once

#include "document/TextEncoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

// Converts between a file's bytes and the edit box's UTF-8 without losing a byte. GBK here is Windows
// code page 936, extended with GB18030's codes for the characters that code page cannot hold, so no
// character is ever written as "?". Bytes that are not GBK pass through unchanged and show as xNN.
class GbkCodec {
public:
    // A file that starts with EF BB BF is UTF8WithBom. Any other file is read as GBK, UTF-8 and Big5, and
    // EncodingDetector picks the likeliest reading; an empty or pure-ASCII file is GBK.
    static TextEncoding detect(QByteArrayView fileBytes);

    // The GBK character that starts at p, with end - p bytes left: its length, storing its code point, or
    // 0 when no character starts there. An ASCII byte is a character of its own.
    static int character(const uchar* p, const uchar* end, char32_t& codePoint);

    // Hands the file's text to sink as UTF-8 in pieces of about 1 MiB, never splitting a character, so a
    // large file is not held twice. A leading byte order mark is dropped; encode restores it.
    static void decode(QByteArrayView fileBytes, TextEncoding encoding,
                       const std::function<void(QByteArrayView utf8)>& sink);
    static QByteArray decode(QByteArrayView fileBytes, TextEncoding encoding);
    // How many bytes of UTF-8 decode hands over, at up to three for each byte of the file: a lone
    // 0x80 is the euro sign, E2 82 AC.
    static qsizetype decodedSize(QByteArrayView fileBytes, TextEncoding encoding);

    // The edit box's UTF-8 back to file bytes; invalid UTF-8 is written as the raw bytes it holds. They go to
    // sink as they are made, GBK in pieces of up to about 1 MiB and UTF-8 as the text itself, so a large file
    // need not be held twice. A piece is never empty. Every encoding but Big5 holds every character; when
    // Big5 cannot hold the text (Big5Codec::unencodableAt), encode hands sink nothing and returns false.
    static bool encode(QByteArrayView utf8, TextEncoding encoding,
                       const std::function<void(QByteArrayView bytes)>& sink);
    // The bytes for a text that the encoding can hold.
    static QByteArray encode(QByteArrayView utf8, TextEncoding encoding);

    // GBK for short texts outside the edit box, such as settings names and values. A QString cannot hold
    // bytes that are not GBK, so fromGbk turns them into U+FFFD.
    static QByteArray toGbk(const QString& text);
    static QString fromGbk(QByteArrayView bytes);
};
