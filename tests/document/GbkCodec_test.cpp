#include "document/GbkCodec.h"
#include "platform/RawByte.h"
#include "RowName.h"

#include <QUtf8StringView>
#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

QByteArray hex(const char* digits)
{
    return QByteArray::fromHex(digits);
}

// The edit box's raw bytes' characters for the given bytes.
QByteArray raw(const char* digits)
{
    QByteArray text;
    for (char byte : hex(digits)) {
        char character[RawByte::utf8Length];
        text.append(character, RawByte::put(uchar(byte), character));
    }
    return text;
}

// A file, the encoding detect() gives it, and the edit box's UTF-8 for it; encoding the text gives the
// file back.
struct FileRow {
    const char* name;
    QByteArray file;
    TextEncoding encoding;
    QByteArray text;
};

// Failures name the row rather than dumping its bytes.
void PrintTo(const FileRow& row, std::ostream* out)
{
    *out << row.name;
}

class GbkCodecFiles : public ::testing::TestWithParam<FileRow> {};

TEST_P(GbkCodecFiles, DetectDecodeAndRoundTrip)
{
    const FileRow& row = GetParam();
    EXPECT_EQ(GbkCodec::detect(row.file), row.encoding);
    EXPECT_EQ(GbkCodec::decode(row.file, row.encoding).toHex(' '), row.text.toHex(' '));
    EXPECT_EQ(GbkCodec::decodedSize(row.file, row.encoding), row.text.size());
    EXPECT_EQ(GbkCodec::encode(row.text, row.encoding).toHex(' '), row.file.toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GbkCodecFiles,
    ::testing::Values(
        FileRow{"two-byte-hanzi", hex("c4e3 bac3"), TextEncoding::GBK, "你好"},
        FileRow{"pinyin-pair-is-two-utf8-bytes", hex("a8a1"), TextEncoding::GBK, "ā"},
        FileRow{"lone-lead-byte-at-eof", hex("61 c4"), TextEncoding::GBK, "a" + raw("c4")},
        FileRow{"lead-byte-before-control-character", hex("c4 0a"), TextEncoding::GBK, raw("c4") + "\n"},
        FileRow{"invalid-trail", hex("81 7f c4e3"), TextEncoding::GBK, raw("81") + "\x7f你"},
        FileRow{"euro-sign", hex("80 31"), TextEncoding::GBK, "€1"},
        FileRow{"gb18030-euro-pair-stays-raw", hex("a2e3"), TextEncoding::GBK, raw("a2e3")},
        FileRow{"byte-ff", hex("ff c4e3 ff"), TextEncoding::GBK, raw("ff") + "你" + raw("ff")},
        FileRow{"crlf-kept", "a\r\nb\r\n", TextEncoding::GBK, "a\r\nb\r\n"},
        FileRow{"mixed-line-ends", hex("c4e3 0d0a 0a 0d c4e3"), TextEncoding::GBK, "你\r\n\n\r你"},
        FileRow{"lone-cr", "\r", TextEncoding::GBK, "\r"},
        FileRow{"nul-inside", hex("61 00 c4e3 00"), TextEncoding::GBK, QByteArray("a\0你\0", 6)},
        FileRow{"empty-is-gbk", "", TextEncoding::GBK, ""},
        FileRow{"pure-ascii-is-gbk", "hello\n", TextEncoding::GBK, "hello\n"},
        FileRow{"emoji-four-byte", hex("9439fc36"), TextEncoding::GBK, "😀"},
        FileRow{"rare-cjk-four-byte", hex("8139ee39 95328236"), TextEncoding::GBK, "㐀𠀀"},
        FileRow{"truncated-four-byte", hex("813081"), TextEncoding::GBK, raw("81") + "0" + raw("81")},
        FileRow{"four-byte-past-bmp-codes-stays-raw", hex("8431a530"), TextEncoding::GBK,
                raw("84") + "1" + raw("a5") + "0"},
        FileRow{"four-byte-past-u10ffff-stays-raw", hex("e3329a36"), TextEncoding::GBK,
                raw("e3") + "2" + raw("9a") + "6"},
        // python3 -c 'print(chr(0x10FE41).encode("gb18030").hex())' → e331eb39: the character that
        // stands for raw byte 41 in the edit box, so it is kept as the bytes it is.
        FileRow{"four-byte-raw-byte-character-stays-bytes", hex("e331eb39"), TextEncoding::GBK,
                raw("e3") + "1" + raw("eb") + "9"},
        FileRow{"user-defined-area-is-private-use", hex("aaa1 a7a0"), TextEncoding::GBK, "\uE000\uE765"},
        FileRow{"gb18030-2022-character", hex("a6d9"), TextEncoding::GBK, "\uFE10"},
        FileRow{"utf8-without-bom", "你好\n", TextEncoding::UTF8, "你好\n"},
        FileRow{"utf8-with-bom", hex("efbbbf") + "你", TextEncoding::UTF8WithBom, "你"},
        FileRow{"bom-only", hex("efbbbf"), TextEncoding::UTF8WithBom, ""},
        FileRow{"utf8-emoji", "😀", TextEncoding::UTF8, "😀"},
        FileRow{"utf8-bom-then-invalid", hex("efbbbf 61 c4e3 ff"), TextEncoding::UTF8WithBom, "a" + raw("c4e3ff")},
        FileRow{"utf8-raw-byte-character-stays-bytes", hex("f48fb981"), TextEncoding::UTF8, raw("f48fb981")},
        // python3 -c 'print("中a😀".encode("utf-16-le").hex())' → 2d4e 6100 3dd8 00de
        FileRow{"utf16le-bom", hex("fffe 2d4e 6100 3dd8 00de"), TextEncoding::UTF16LEWithBom, "中a😀"},
        FileRow{"utf16be-bom", hex("feff 4e2d 0061"), TextEncoding::UTF16BEWithBom, "中a"},
        FileRow{"utf16le-bom-only", hex("fffe"), TextEncoding::UTF16LEWithBom, ""},
        FileRow{"utf16le-nul", hex("fffe 0000 6100"), TextEncoding::UTF16LEWithBom, QByteArray("\0a", 2)},
        FileRow{"utf16le-odd-length", hex("fffe 6100 62"), TextEncoding::UTF16LEWithBom, "a" + raw("62")},
        FileRow{"utf16le-lone-high-surrogate", hex("fffe 00d8 6100"), TextEncoding::UTF16LEWithBom,
                raw("00d8") + "a"},
        FileRow{"utf16le-lone-low-surrogate-at-end", hex("fffe 6100 00dc"), TextEncoding::UTF16LEWithBom,
                "a" + raw("00dc")},
        FileRow{"utf16be-high-surrogate-before-bmp", hex("feff d83d 4e2d"), TextEncoding::UTF16BEWithBom,
                raw("d83d") + "中"},
        // Without a byte order mark, read by its NULs and written back without one.
        FileRow{"utf16le-without-bom", hex("4800 6900 2d4e 0a00"), TextEncoding::UTF16LE, "Hi中\n"},
        FileRow{"utf16be-without-bom", hex("0048 0069 4e2d 000a"), TextEncoding::UTF16BE, "Hi中\n"},
        FileRow{"utf16le-raw-byte-character-stays-bytes", hex("fffe ffdb 41de"), TextEncoding::UTF16LEWithBom,
                raw("ffdb41de")}),
    rowName<FileRow>);

struct DetectRow {
    const char* name;
    QByteArray file;
    TextEncoding encoding;
};

void PrintTo(const DetectRow& row, std::ostream* out)
{
    *out << row.name;
}

class GbkCodecDetect : public ::testing::TestWithParam<DetectRow> {};

TEST_P(GbkCodecDetect, OnlyWellFormedUtf8IsUtf8)
{
    EXPECT_EQ(GbkCodec::detect(GetParam().file), GetParam().encoding);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GbkCodecDetect,
    ::testing::Values(DetectRow{"overlong-nul", hex("61 c080"), TextEncoding::GBK},
                      DetectRow{"overlong-three-byte", hex("e080af"), TextEncoding::GBK},
                      DetectRow{"overlong-four-byte", hex("f08fbfbf"), TextEncoding::GBK},
                      DetectRow{"surrogate", hex("eda080"), TextEncoding::GBK},
                      DetectRow{"past-u10ffff", hex("f4908080"), TextEncoding::GBK},
                      DetectRow{"truncated-at-eof", "你" + hex("e4bd"), TextEncoding::GBK},
                      DetectRow{"lone-continuation", "你" + hex("80"), TextEncoding::GBK},
                      DetectRow{"gbk-that-looks-like-utf8-lead", hex("c1aa cda8"), TextEncoding::GBK},
                      DetectRow{"bom-then-ascii", hex("efbbbf") + "a", TextEncoding::UTF8WithBom},
                      DetectRow{"bom-later-is-not-a-bom", "a" + hex("efbbbf"), TextEncoding::UTF8},
                      DetectRow{"u10ffff", hex("f48fbfbf"), TextEncoding::UTF8}),
    rowName<DetectRow>);

class GbkCodecBothReadings : public ::testing::TestWithParam<DetectRow> {};

// Short GBK texts can be well-formed UTF-8 too; they once opened as Cyrillic and Greek. Short UTF-8 texts
// that are not Chinese once opened as GBK.
TEST_P(GbkCodecBothReadings, TheLikelierReadingWins)
{
    EXPECT_EQ(GbkCodec::detect(GetParam().file), GetParam().encoding);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GbkCodecBothReadings,
    ::testing::Values(
        // iconv -f UTF-8 -t CP936 <<< "学习" → D1 A7 CF B0, which as UTF-8 is "ѧϰ".
        DetectRow{"gbk-xuexi-not-cyrillic", hex("d1a7 cfb0"), TextEncoding::GBK},
        DetectRow{"gbk-xuexi-crlf-not-cyrillic", hex("d1a7 cfb0 0d0a"), TextEncoding::GBK},
        // iconv -f UTF-8 -t CP936 <<< "努力学习" → C5 AC C1 A6 D1 A7 CF B0
        DetectRow{"gbk-nuli-xuexi", hex("c5ac c1a6 d1a7 cfb0"), TextEncoding::GBK},
        DetectRow{"gbk-xuexi-between-spaces", " " + hex("d1a7 cfb0") + " 1\n", TextEncoding::GBK},
        DetectRow{"utf8-zhongwen-wenben", "中文文本", TextEncoding::UTF8},
        DetectRow{"utf8-zi", "字", TextEncoding::UTF8},
        // The GBK reading of "Привет" starts with D0 9F, which is not GB2312.
        DetectRow{"utf8-privet", "Привет", TextEncoding::UTF8},
        // The GBK reading of "café" is "caf茅": a hanzi inside a Latin word.
        DetectRow{"utf8-cafe", "café", TextEncoding::UTF8},
        DetectRow{"utf8-naive", "naïve", TextEncoding::UTF8},
        DetectRow{"utf8-latin-and-chinese", "café 学习", TextEncoding::UTF8},
        // iconv -f UTF-8 -t CP936 <<< "Java学习" → 4A 61 76 61 D1 A7 CF B0, which as UTF-8 is "Javaѧϰ".
        DetectRow{"gbk-java-xuexi", hex("4a617661 d1a7 cfb0"), TextEncoding::GBK},
        // iconv -f UTF-8 -t CP936 <<< "git目录" → 67 69 74 C4 BF C2 BC, which as UTF-8 is "gitĿ¼".
        DetectRow{"gbk-git-mulu", hex("676974 c4bf c2bc"), TextEncoding::GBK},
        // As GBK these read "Copyright 漏 2019", "non 猫", "芦 %s 禄" and "谓伪喂".
        DetectRow{"utf8-copyright-sign", "Copyright © 2019", TextEncoding::UTF8},
        DetectRow{"utf8-italian-e-grave", "non è", TextEncoding::UTF8},
        DetectRow{"utf8-french-quotes", "« %s »", TextEncoding::UTF8},
        DetectRow{"utf8-greek-nai", "ναι", TextEncoding::UTF8},
        DetectRow{"bom-then-gbk-xuexi", hex("efbbbf d1a7 cfb0"), TextEncoding::UTF8WithBom},
        DetectRow{"bom-then-invalid-utf8", hex("efbbbf c4e3 ff"), TextEncoding::UTF8WithBom}),
    rowName<DetectRow>);

// Text typed into the edit box and the GBK bytes it is saved as; those bytes read back as the same text.
struct TextRow {
    const char* name;
    QByteArray text;
    QByteArray file;
};

void PrintTo(const TextRow& row, std::ostream* out)
{
    *out << row.name;
}

class GbkCodecTexts : public ::testing::TestWithParam<TextRow> {};

TEST_P(GbkCodecTexts, EncodeAndReadBack)
{
    const TextRow& row = GetParam();
    EXPECT_EQ(GbkCodec::encode(row.text, TextEncoding::GBK).toHex(' '), row.file.toHex(' '));
    EXPECT_EQ(GbkCodec::decode(row.file, TextEncoding::GBK).toHex(' '), row.text.toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GbkCodecTexts,
    ::testing::Values(TextRow{"euro-is-one-byte", "€", hex("80")},
                      TextRow{"middle-dot-pair", "·", hex("a1a4")},
                      TextRow{"emoji-four-byte", "😀", hex("9439fc36")},
                      TextRow{"u0080-four-byte", "\u0080", hex("81308130")},
                      TextRow{"uffff-four-byte", "\uFFFF", hex("8431a439")},
                      TextRow{"u10ffff-four-byte", "\U0010FFFF", hex("e3329a35")},
                      TextRow{"bom-inside-gbk-text", "\uFEFF", hex("84319533")},
                      TextRow{"private-use-in-user-defined-area", "\uE000", hex("aaa1")},
                      TextRow{"private-use-moved-by-gb18030-2022", "\uE78D", hex("84318236")},
                      TextRow{"private-use-glibc-cannot-encode", "\uE816", hex("fe51")},
                      TextRow{"u20087-keeps-its-four-byte-code", "\U00020087", hex("95329031")}),
    rowName<TextRow>);

// Invalid UTF-8 in the edit box is raw file bytes and is written back unchanged.
class GbkCodecRawBytes : public ::testing::TestWithParam<TextRow> {};

TEST_P(GbkCodecRawBytes, WrittenBackAsTheyAre)
{
    EXPECT_EQ(GbkCodec::encode(GetParam().text, TextEncoding::GBK).toHex(' '), GetParam().file.toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(Rows, GbkCodecRawBytes,
                         ::testing::Values(TextRow{"lead-then-ff", hex("c4ff"), hex("c4ff")},
                                           TextRow{"surrogate", hex("eda080"), hex("eda080")},
                                           TextRow{"overlong", "a" + hex("c080"), "a" + hex("c080")},
                                           TextRow{"overlong-three-byte", hex("e080af"), hex("e080af")},
                                           TextRow{"overlong-four-byte", hex("f08fbfbf"), hex("f08fbfbf")},
                                           TextRow{"past-u10ffff", hex("f4908080"), hex("f4908080")},
                                           TextRow{"truncated", "你" + hex("e4bd"), hex("c4e3 e4bd")},
                                           TextRow{"raw-byte-character", raw("c4"), hex("c4")},
                                           // Side by side they read as UTF-8's "©", but each was a byte.
                                           TextRow{"raw-bytes-side-by-side-stay-bytes", "X" + raw("c2a9") + " Y",
                                                   hex("58 c2a9 2059")}),
                         rowName<TextRow>);

// A text with raw bytes, such as one converted from another encoding, and for each encoding where it is refused
// because the file would read back as something else, or ok where it reads back as it is.
struct ConvertRow {
    const char* name;
    QByteArray text;
    // In TextEncoding's order: GBK, UTF8, UTF8WithBom, UTF16LE, UTF16BE, UTF16LEWithBom, UTF16BEWithBom, Big5.
    std::array<qsizetype, 8> refusedAt;
};

void PrintTo(const ConvertRow& row, std::ostream* out)
{
    *out << row.name;
}

constexpr qsizetype ok = -1;

class GbkCodecRawBytesConverted : public ::testing::TestWithParam<ConvertRow> {};

TEST_P(GbkCodecRawBytesConverted, RefusedWhereTheFileWouldNotReadBack)
{
    const ConvertRow& row = GetParam();
    for (std::size_t index = 0; index < row.refusedAt.size(); ++index) {
        const auto encoding = static_cast<TextEncoding>(index);
        SCOPED_TRACE(testing::Message() << "encoding " << index);
        EXPECT_EQ(GbkCodec::unencodableAt(row.text, encoding), row.refusedAt[index]);
        const QByteArray file = GbkCodec::encode(row.text, encoding);
        EXPECT_EQ(GbkCodec::decode(file, encoding) == row.text, row.refusedAt[index] == ok)
            << "written as " << file.toHex(' ').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GbkCodecRawBytesConverted,
    ::testing::Values(
        // iconv -f UTF-8 -t CP936 <<< "甲乙丙" → bc d7 d2 d2 b1 fb; in UTF-16LE 32 75 FF 59 4E 19 4E puts
        // every unit after the byte out of step.
        ConvertRow{"utf16-byte-between-hanzi", "甲" + raw("ff") + "乙丙", {ok, ok, ok, 3, 3, 3, 3, ok}},
        ConvertRow{"utf16-odd-last-byte", "中文" + raw("ff"), {ok, ok, ok, ok, ok, ok, ok, ok}},
        // An ASCII byte is only ever raw as the odd end of UTF-16.
        ConvertRow{"ascii-byte", "a" + raw("41"), {1, 1, 1, ok, ok, ok, ok, 1}},
        // A lone surrogate of UTF-16LE, 00 D8, is U+00D8 in big-endian order.
        ConvertRow{"utf16le-lone-surrogate", raw("00d8") + "a", {0, 0, 0, ok, 0, ok, 0, 0}},
        // python3 -c 'print(bytes.fromhex("8141").decode("gbk"))' → 丄; FF before it leads nothing.
        ConvertRow{"gbk-lead-byte-before-letter", raw("ff81") + "A", {4, ok, ok, 0, 0, 0, 0, ok}},
        // iconv -f UTF-8 -t GB18030 <<< "😀" → 94 39 fc 36, and 81 30 94 39 is a four-byte code of its own.
        ConvertRow{"gbk-lead-byte-starts-a-four-byte-code", raw("81") + "0😀", {0, ok, ok, 0, 0, 0, 0, 5}},
        // Big-endian D8 4E is a lone surrogate, read as the two bytes, and 中's 2D is left over.
        ConvertRow{"utf16be-byte-takes-half-a-hanzi", raw("d8") + "中", {0, ok, ok, 0, 0, 0, 0, 0}},
        ConvertRow{"gbk-byte-80-is-the-euro-sign", raw("80") + "1", {0, ok, ok, 0, 0, 0, 0, ok}},
        // Bytes brought side by side by deleting what was between them read as UTF-8's "©", GBK's 漏, Big5's 穢.
        ConvertRow{"utf8-bytes-side-by-side", "X" + raw("c2a9"), {1, 1, 1, 1, 1, 1, 1, 1}},
        ConvertRow{"utf8-truncated-hanzi", "你" + raw("e4bd"), {3, ok, ok, 3, 3, 3, 3, 3}},
        // UTF-8's F4 8F B8 80 is the character for raw byte 00, so reading keeps it as its four bytes.
        ConvertRow{"utf8-bytes-of-a-raw-byte-character", raw("f48fb880"), {0, ok, ok, 0, 0, 0, 0, ok}},
        // python3 -c 'print(bytes.fromhex("a440").decode("cp950"))' → 一; 们 is not in Big5.
        ConvertRow{"big5-lead-byte-before-at-sign", raw("a4") + "@们", {0, ok, ok, 0, 0, 0, 0, 0}},
        ConvertRow{"big5-missing-character-after-byte", raw("ff") + "们", {ok, ok, ok, 0, 0, 0, 0, 4}}),
    rowName<ConvertRow>);

struct PieceRow {
    const char* name;
    QByteArray unit; // repeated to well over 1 MiB
    TextEncoding encoding;
};

void PrintTo(const PieceRow& row, std::ostream* out)
{
    *out << row.name;
}

class GbkCodecPieces : public ::testing::TestWithParam<PieceRow> {};

TEST_P(GbkCodecPieces, LargeFileComesInWholePiecesOfAboutOneMebibyte)
{
    const PieceRow& row = GetParam();
    const QByteArray file =
        GbkCodec::byteOrderMark(row.encoding).toByteArray() + row.unit.repeated(int((7 << 19) / row.unit.size()));
    std::vector<QByteArray> pieces;
    GbkCodec::decode(file, row.encoding, [&pieces](QByteArrayView piece) { pieces.push_back(piece.toByteArray()); });

    ASSERT_GE(pieces.size(), 3u);
    QByteArray text;
    QByteArray encodedPieces;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i + 1 < pieces.size()) {
            EXPECT_GT(pieces[i].size(), (1 << 20) - 256) << "piece " << i;
        }
        EXPECT_LE(pieces[i].size(), (1 << 20) + 16) << "piece " << i;
        text += pieces[i];
        // Each piece converts back on its own only if no character was split between pieces.
        if (row.encoding == TextEncoding::GBK) {
            encodedPieces += GbkCodec::encode(pieces[i], TextEncoding::GBK);
        } else {
            EXPECT_TRUE(QUtf8StringView(pieces[i]).isValidUtf8()) << "piece " << i;
        }
    }
    EXPECT_EQ(text, GbkCodec::decode(file, row.encoding));
    EXPECT_EQ(GbkCodec::encode(text, row.encoding), file);
    if (row.encoding == TextEncoding::GBK) {
        EXPECT_EQ(encodedPieces, file);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GbkCodecPieces,
    ::testing::Values(PieceRow{"gbk-mixed", hex("c4e3bac3 610d0a 80 9439fc36 ff 817f c4"), TextEncoding::GBK},
                      PieceRow{"gbk-hanzi-only", hex("c4e3bac3cac0bde7"), TextEncoding::GBK},
                      PieceRow{"euro-signs-triple-in-size", hex("80"), TextEncoding::GBK},
                      PieceRow{"stray-bytes-quadruple-in-size", hex("ff"), TextEncoding::GBK},
                      PieceRow{"utf8-stray-bytes", "中" + hex("ff"), TextEncoding::UTF8},
                      // python3 -c 'print("中文a😀\r\n".encode("utf-16-le").hex())'
                      PieceRow{"utf16le-mixed", hex("2d4e 8765 6100 3dd8 00de 0d00 0a00"), TextEncoding::UTF16LEWithBom},
                      PieceRow{"utf16be-lone-surrogates", hex("d800 4e2d dc00"), TextEncoding::UTF16BE},
                      PieceRow{"utf8-mixed", "中文a😀\r\n", TextEncoding::UTF8},
                      PieceRow{"utf8-with-bom", "你好😀", TextEncoding::UTF8WithBom}),
    rowName<PieceRow>);

// A character of each kind the encoder treats apart, with the bytes it is saved as on its own.
class GbkCodecEncodeBoundary : public ::testing::TestWithParam<TextRow> {};

// The encoder takes half a mebibyte of UTF-8 for each piece, since a character can double in size.
constexpr qsizetype kEncodeRun = qsizetype(1) << 19;

// Moves the character across the end of the first run, after ASCII and after hanzi, with text after it and
// at the very end. Each text ends where its buffer does, so the sanitizer build sees any read past it.
TEST_P(GbkCodecEncodeBoundary, CharacterAcrossTheEndOfARunIsEncodedWhole)
{
    const TextRow& row = GetParam();
    constexpr qsizetype kLongestShift = 8;
    // iconv -f UTF-8 -t CP936 <<< "你好 b" → C4 E3 BA C3 20 62
    const QByteArray after = "你好 b\r\n";
    const QByteArray afterFile = hex("c4e3bac3 2062 0d0a");
    for (const bool hanziBefore : {false, true}) {
        // Dropping the first shift bytes, which are ASCII, moves the character shift bytes closer to the start.
        const qsizetype hanzi = hanziBefore ? (kEncodeRun - kLongestShift) / 3 : 0;
        const qsizetype ascii = kEncodeRun - 3 * hanzi;
        const QByteArray head = QByteArray(ascii, 'a') + QByteArray("你").repeated(int(hanzi));
        const QByteArray headFile = QByteArray(ascii, 'a') + hex("c4e3").repeated(int(hanzi));
        for (const bool atEnd : {false, true}) {
            const QByteArray text = head + row.text + (atEnd ? QByteArray() : after);
            const QByteArray tail = row.file + (atEnd ? QByteArray() : afterFile);
            const auto exact = std::make_unique<char[]>(std::size_t(text.size()));
            std::memcpy(exact.get(), text.constData(), std::size_t(text.size()));
            for (qsizetype shift = 0; shift <= kLongestShift; ++shift) {
                SCOPED_TRACE(testing::Message() << (hanziBefore ? "after hanzi" : "after ASCII") << ", shift "
                                                << shift << (atEnd ? ", at the end" : ""));
                QByteArray file;
                GbkCodec::encode(QByteArrayView(exact.get(), text.size()).sliced(shift), TextEncoding::GBK,
                                 [&file](QByteArrayView piece) {
                                     EXPECT_FALSE(piece.isEmpty());
                                     file += piece;
                                 });
                ASSERT_TRUE(file.startsWith(QByteArrayView(headFile).sliced(shift)));
                ASSERT_EQ(file.sliced(headFile.size() - shift).toHex(' '), tail.toHex(' '));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, GbkCodecEncodeBoundary,
                         ::testing::Values(TextRow{"ascii", "z", "z"},
                                           TextRow{"pinyin-pair", "ā", hex("a8a1")},
                                           TextRow{"hanzi", "学", hex("d1a7")},
                                           TextRow{"two-hanzi", "学习", hex("d1a7 cfb0")},
                                           TextRow{"euro-is-one-byte", "€", hex("80")},
                                           TextRow{"u0080-four-byte", "\u0080", hex("81308130")},
                                           TextRow{"uffff-four-byte", "\uFFFF", hex("8431a439")},
                                           TextRow{"emoji-four-byte", "😀", hex("9439fc36")},
                                           TextRow{"lone-continuation", hex("80"), hex("80")},
                                           TextRow{"truncated", hex("e4bd"), hex("e4bd")},
                                           TextRow{"surrogate", hex("eda080"), hex("eda080")},
                                           TextRow{"overlong-three-byte", hex("e080af"), hex("e080af")}),
                         rowName<TextRow>);

TEST(GbkCodecTest, EmptyFileHandsSinkNothing)
{
    int calls = 0;
    for (TextEncoding encoding : {TextEncoding::GBK, TextEncoding::UTF8, TextEncoding::UTF8WithBom,
                                  TextEncoding::UTF16LE, TextEncoding::UTF16BEWithBom})
        GbkCodec::decode(QByteArrayView(), encoding, [&calls](QByteArrayView) { ++calls; });
    EXPECT_EQ(calls, 0);
}

struct ShortTextRow {
    const char* name;
    QString text;
    QByteArray gbk;
};

void PrintTo(const ShortTextRow& row, std::ostream* out)
{
    *out << row.name;
}

class GbkCodecShortTexts : public ::testing::TestWithParam<ShortTextRow> {};

TEST_P(GbkCodecShortTexts, ToAndFromGbk)
{
    EXPECT_EQ(GbkCodec::toGbk(GetParam().text).toHex(' '), GetParam().gbk.toHex(' '));
    EXPECT_EQ(GbkCodec::fromGbk(GetParam().gbk), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Rows, GbkCodecShortTexts,
                         ::testing::Values(ShortTextRow{"file-name", QStringLiteral("中文.txt"), hex("d6d0cec4 2e747874")},
                                           ShortTextRow{"emoji", QStringLiteral("😀"), hex("9439fc36")},
                                           ShortTextRow{"empty", QString(), QByteArray()}),
                         rowName<ShortTextRow>);

} // namespace

// An empty text is an empty file, or the encoding's byte-order mark alone; no encoder may touch the
// missing bytes (the fuzzer's first input once passed memchr a null pointer here).
TEST(GbkCodecEmptyText, SavesAsNothingButItsMark)
{
    const std::pair<TextEncoding, QByteArray> rows[]{{TextEncoding::GBK, {}}, {TextEncoding::UTF8, {}},
        {TextEncoding::UTF8WithBom, hex("efbbbf")}, {TextEncoding::UTF16LE, {}}, {TextEncoding::UTF16BE, {}},
        {TextEncoding::UTF16LEWithBom, hex("fffe")}, {TextEncoding::UTF16BEWithBom, hex("feff")},
        {TextEncoding::Big5, {}}};
    for (const auto& [encoding, file] : rows) {
        SCOPED_TRACE(static_cast<int>(encoding));
        EXPECT_EQ(GbkCodec::encode(QByteArrayView(), encoding).toHex(' '), file.toHex(' '));
    }
}
