#pragma once

#include "document/TextEncoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

// Converts between a file's bytes and the edit box's UTF-8 without losing a byte. GBK here is Windows
// code page 936, extended with GB18030's codes for the characters that code page cannot hold, so no
// character is ever written as "?". Bytes that an encoding cannot read become raw bytes' characters
// (platform/RawByte.h), show as xNN, and are written back as the bytes they were.
class GbkCodec {
public:
    // A file that starts with EF BB BF is UTF8WithBom, FF FE UTF16LEWithBom and FE FF UTF16BEWithBom. Any
    // other file goes to EncodingDetector: UTF16LE or UTF16BE where NULs fill nearly every other byte, else
    // the likeliest of its GBK, UTF-8 and Big5 readings; an empty or pure-ASCII file is GBK.
    static TextEncoding detect(QByteArrayView fileBytes);

    // The GBK character that starts at p, with end - p bytes left: its length, storing its code point, or
    // 0 when no character starts there. An ASCII byte is a character of its own.
    static int character(const uchar* p, const uchar* end, char32_t& codePoint);

    // Hands the file's text to sink as UTF-8 in pieces of about 1 MiB, never splitting a character, so a
    // large file is not held twice. A leading byte order mark is dropped; encode restores it.
    static void decode(QByteArrayView fileBytes, TextEncoding encoding,
                       const std::function<void(QByteArrayView utf8)>& sink);
    static QByteArray decode(QByteArrayView fileBytes, TextEncoding encoding);
    // How many bytes of UTF-8 decode hands over, at up to four for each byte of the file: a raw byte's
    // character takes four.
    static qsizetype decodedSize(QByteArrayView fileBytes, TextEncoding encoding);

    // The edit box's UTF-8 back to file bytes; raw bytes' characters, and invalid UTF-8, are written as the
    // bytes they stand for. They go to sink as they are made, in pieces of up to about 1 MiB, so a large file
    // need not be held twice. A piece is never empty. Every encoding but Big5 holds every character; when
    // Big5 cannot hold the text (Big5Codec::unencodableAt), encode hands sink nothing and returns false.
    static bool encode(QByteArrayView utf8, TextEncoding encoding,
                       const std::function<void(QByteArrayView bytes)>& sink);
    // The bytes for a text that the encoding can hold.
    static QByteArray encode(QByteArrayView utf8, TextEncoding encoding);
    // Where the first character starts in utf8 that a file in the encoding would not give back, or -1 when
    // the file would read back as utf8: a character Big5 has no code for, or a raw byte that the file would
    // read as something else. Written as itself, a raw byte may join its neighbour into a character (GBK's
    // 81 before "A" reads as a hanzi, UTF-8's C2 before A9 as "©"), be ASCII, or shift every UTF-16 unit
    // after it. Only the stretches from each raw byte on are written and read again to find out: every other
    // character comes back from each encoding but Big5, whose table is asked instead.
    static qsizetype unencodableAt(QByteArrayView utf8, TextEncoding encoding);
    // The bytes an encoding's file starts with; empty for encodings without a byte order mark.
    static QByteArrayView byteOrderMark(TextEncoding encoding);
    // The encoding without its byte order mark: UTF8WithBom is UTF8; the others are themselves.
    static TextEncoding unmarked(TextEncoding encoding);
    // The form of encoding that a file's bytes are in: the one with the byte order mark where they start with it.
    static TextEncoding formOf(QByteArrayView fileBytes, TextEncoding encoding);

    // GBK for short texts outside the edit box, such as settings names and values. A QString cannot hold
    // bytes that are not GBK, so fromGbk turns them into U+FFFD.
    static QByteArray toGbk(const QString& text);
    static QString fromGbk(QByteArrayView bytes);
};
