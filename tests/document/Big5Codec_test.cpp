#include "document/Big5Codec.h"
#include "document/GbkCodec.h"
#include "platform/RawByte.h"
#include "tests/support/Iconv.h"
#include "RowName.h"

#include <QUtf8StringView>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

QByteArray hex(const char* digits)
{
    return QByteArray::fromHex(digits);
}

// The edit box's character for a byte the codec cannot read.
QByteArray raw(uchar byte)
{
    char utf8[RawByte::utf8Length];
    return QByteArray(utf8, RawByte::put(byte, utf8));
}

// Big5 bytes and the edit box's UTF-8 for them; encoding the text gives the bytes back.
struct FileRow {
    const char* name;
    QByteArray file;
    QByteArray text;
};

void PrintTo(const FileRow& row, std::ostream* out)
{
    *out << row.name;
}

class Big5CodecFiles : public ::testing::TestWithParam<FileRow> {};

TEST_P(Big5CodecFiles, DecodeAndRoundTrip)
{
    const FileRow& row = GetParam();
    EXPECT_EQ(Big5Codec::decode(row.file).toHex(' '), row.text.toHex(' '));
    EXPECT_EQ(GbkCodec::decode(row.file, TextEncoding::Big5).toHex(' '), row.text.toHex(' '));
    const std::optional<QByteArray> encoded = Big5Codec::encode(row.text);
    ASSERT_TRUE(encoded);
    EXPECT_EQ(encoded->toHex(' '), row.file.toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Big5CodecFiles,
    ::testing::Values(
        // iconv -f UTF-8 -t CP950 <<< "中文" → A4 A4 A4 E5
        FileRow{"two-byte-hanzi", hex("a4a4 a4e5"), "中文"},
        // iconv -f UTF-8 -t CP950 <<< "許功蓋" → B3 5C A5 5C BB 5C: a trail byte can be a backslash.
        FileRow{"backslash-trail", hex("b35c a55c bb5c"), "許功蓋"},
        FileRow{"punctuation", hex("a141 a143 a175 a176"), "，。「」"},
        FileRow{"ascii-and-line-ends", "a\r\nb\n", "a\r\nb\n"},
        FileRow{"nul-inside", QByteArray("a\0b", 3), QByteArray("a\0b", 3)},
        FileRow{"lone-lead-byte-at-eof", hex("61 a4"), "a" + raw(0xA4)},
        FileRow{"lead-byte-before-ascii", hex("a4 0a"), raw(0xA4) + "\n"},
        FileRow{"invalid-trail-keeps-next-pair", hex("a4 80 a4a4"), raw(0xA4) + raw(0x80) + "中"},
        FileRow{"byte-80-and-ff", hex("80 ff"), raw(0x80) + raw(0xFF)},
        // Windows keeps C6 A1..C8 FE for the user's own characters, as private use U+F6B1..U+F848.
        FileRow{"user-defined-is-private-use", hex("c6a1 c8fe"), "\uF6B1\uF848"},
        // F9 F9 is a second code for ═, which is written A2 A4; the file keeps its own bytes.
        FileRow{"second-code-stays-raw", hex("f9f9 a2a4"), raw(0xF9) + raw(0xF9) + "═"},
        FileRow{"second-code-of-hanzi-stays-raw", hex("a2cc a451"), raw(0xA2) + raw(0xCC) + "十"},
        FileRow{"eten-box-drawing", hex("f9fe"), "\u2593"}),
    rowName<FileRow>);

// Texts that Big5 cannot hold, and where the first character it cannot hold starts.
struct TextRow {
    const char* name;
    QByteArray text;
    qsizetype unencodableAt;
};

void PrintTo(const TextRow& row, std::ostream* out)
{
    *out << row.name;
}

class Big5CodecCannotHold : public ::testing::TestWithParam<TextRow> {};

TEST_P(Big5CodecCannotHold, SaysSoAndWritesNothing)
{
    const TextRow& row = GetParam();
    EXPECT_EQ(Big5Codec::unencodableAt(row.text), row.unencodableAt);
    EXPECT_FALSE(Big5Codec::encode(row.text));
    int pieces = 0;
    EXPECT_FALSE(GbkCodec::encode(row.text, TextEncoding::Big5, [&pieces](QByteArrayView) { ++pieces; }));
    EXPECT_EQ(pieces, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, Big5CodecCannotHold,
                         ::testing::Values(TextRow{"simplified-hanzi", "中文简体", 6},
                                           TextRow{"emoji", "ok😀", 2},
                                           TextRow{"c1-control", "a\u0080", 1},
                                           TextRow{"hangul-after-raw-byte", raw(0xFF) + "한", 4}),
                         rowName<TextRow>);

TEST(Big5CodecTest, RawBytesAndBrokenUtf8AreWrittenAsTheirBytes)
{
    const std::optional<QByteArray> bytes = Big5Codec::encode(raw(0xA4) + "a" + hex("e4bd") + raw(0x00));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->toHex(' '), hex("a4 61 e4bd 00").toHex(' '));
}

// glibc's CP950 converter is the table's source (tools/make_big5_table.py); every pair reads as it says,
// except the ten second codes, which stay raw bytes so that they are written back as they came.
TEST(Big5CodecTest, EveryPairReadsAsIconvCp950)
{
    const Iconv iconvDecode("UTF-8", "CP950");
    const Iconv iconvEncode("CP950", "UTF-8");
    ASSERT_TRUE(iconvDecode.isOpen());
    const std::set<int> secondCodes = {0xA2CC, 0xA2CE, 0xF9E9, 0xF9EA, 0xF9EB, 0xF9F9, 0xF9FA, 0xF9FB, 0xF9FC, 0xF9FD};
    int characters = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const QByteArray pair = QByteArray(1, char(lead)) + char(trail);
            const std::optional<QByteArray> expected = iconvDecode(pair);
            const QByteArray decoded = Big5Codec::decode(pair);
            if (expected && !secondCodes.contains(lead << 8 | trail)) {
                ++characters;
                ASSERT_EQ(decoded.toHex(' '), expected->toHex(' ')) << pair.toHex().constData();
                ASSERT_EQ(iconvEncode(decoded), pair) << pair.toHex().constData();
            } else {
                ASSERT_EQ(decoded, raw(uchar(lead)) + (trail < 0x80 ? QByteArray(1, char(trail)) : raw(uchar(trail))))
                    << pair.toHex().constData();
            }
        }
    }
    EXPECT_EQ(characters, 13901);
}

QByteArray randomBytes(std::mt19937& rng, bool big5Like)
{
    std::uniform_int_distribution<int> length(0, 300);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> lead(0xA1, 0xF9);
    QByteArray bytes;
    for (int n = length(rng); n > 0; --n) {
        if (big5Like && byte(rng) < 160) {
            bytes += char(lead(rng));
            bytes += char(byte(rng) < 96 ? 0x40 + byte(rng) % 63 : 0xA1 + byte(rng) % 94);
        } else {
            bytes += char(byte(rng));
        }
    }
    return bytes;
}

TEST(Big5CodecTest, DecodeThenEncodeGivesAnyBytesBack)
{
    std::mt19937 rng(7);
    for (int i = 0; i < 4000; ++i) {
        const QByteArray file = randomBytes(rng, i % 2 == 0);
        const QByteArray text = Big5Codec::decode(file);
        const std::optional<QByteArray> back = Big5Codec::encode(text);
        ASSERT_TRUE(back) << file.toHex(' ').constData();
        ASSERT_EQ(back->toHex(' '), file.toHex(' '));
    }
}

TEST(Big5CodecTest, LargeFileComesInWholePieces)
{
    const QByteArray file = (hex("a4a4a4e5") + "ab\n" + hex("ff")).repeated(400000);
    QByteArray text;
    int pieces = 0;
    Big5Codec::decode(file, [&](QByteArrayView piece) {
        ++pieces;
        EXPECT_LE(piece.size(), (1 << 20) + 8);
        EXPECT_TRUE(QUtf8StringView(piece).isValidUtf8()) << "a piece ends inside a character";
        text += piece;
    });
    EXPECT_GE(pieces, 3);
    EXPECT_EQ(text, Big5Codec::decode(file));
    QByteArray back;
    ASSERT_TRUE(Big5Codec::encode(text, [&back](QByteArrayView piece) { back += piece; }));
    EXPECT_EQ(back, file);
}

} // namespace
