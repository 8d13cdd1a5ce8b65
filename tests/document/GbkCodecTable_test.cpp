/*
 * Checks the codec's GBK conversions exhaustively against two outside references, Microsoft's
 * CP936 table and the Iconv wrapper's CP936 and GB18030 converters. One- and two-byte codes,
 * four-byte codes, BMP characters and a sample of supplementary ones are each converted alone and
 * compared with what a reference says. Where the references differ from the codec, the tests name
 * the exception (the euro sign, kGlibcPairs, some private-use characters) and pin the codec's own
 * answer. Where a code has no character, passedThrough() supplies the expected text. The tests
 * share only constant data, so they can run in any order.
 */
#include "document/GbkCodec.h"
#include "platform/RawByte.h"
#include "tests/support/Iconv.h"

#include <QFile>
#include <QUtf8StringView>
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

// The explicit length keeps NUL bytes, which code pairs such as 81 00 need.
QByteArray byteString(std::initializer_list<char> list)
{
    return QByteArray(list.begin(), qsizetype(list.size()));
}

// Callers must not pass a surrogate, which has no UTF-8 form of its own.
QByteArray utf8Of(char32_t codePoint)
{
    return QString::fromUcs4(&codePoint, 1).toUtf8();
}

// What the decoder makes of bytes that start no character: ASCII stays ASCII, a lone 0x80 is the euro sign,
// and every other byte becomes a raw byte's character.
QByteArray passedThrough(QByteArrayView bytes)
{
    QByteArray text;
    for (char byte : bytes) {
        // put() returns the number of bytes it wrote, and append() takes exactly that many, so the
        // buffer needs no terminator. For FF 80 the result is the character for raw byte FF and
        // then "€".
        char raw[RawByte::utf8Length];
        if (uchar(byte) < 0x80)
            text += byte;
        else if (uchar(byte) == 0x80)
            text += "€";
        else
            text.append(raw, RawByte::put(uchar(byte), raw));
    }
    return text;
}

// Codes below 0x100 are one byte and the rest are two, high byte first: 0x80 gives 80, 0xC4E3
// gives C4 E3.
QByteArray codeBytes(int code)
{
    return code < 0x100 ? QByteArray(1, char(code)) : byteString({char(code >> 8), char(code & 0xFF)});
}

// Microsoft's CP936 table: code -> code point.
std::map<int, char32_t> readCp936Table()
{
    // Stays empty if the file can't be opened, so tests that use the table assert its size first.
    // Lines without a code point in the second field, such as comments and undefined codes, are
    // skipped.
    std::map<int, char32_t> table;
    QFile file(QStringLiteral(VANTELLO_REFERENCE_DIR "/CP936.TXT"));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().split('\t');
        if (fields.size() >= 2 && fields[0].startsWith("0x") && fields[1].trimmed().startsWith("0x"))
            table[fields[0].mid(2).toInt(nullptr, 16)] = fields[1].trimmed().mid(2).toUInt(nullptr, 16);
    }
    return table;
}

const std::map<int, char32_t>& cp936Table()
{
    // Read once, at the first call, and shared by the tests that need it.
    static const std::map<int, char32_t> table = readCp936Table();
    return table;
}

// glibc decodes six pairs to supplementary characters that also have four-byte codes, and cannot write
// the private-use characters GB18030 gives those pairs. The codec follows GB18030: the pairs are the
// private-use characters and the six characters are written in their four-byte codes.
struct GlibcPair {
    int code;
    char32_t glibc;
    char32_t gb18030;
};
constexpr GlibcPair kGlibcPairs[] = {{0xFE51, 0x20087, 0xE816}, {0xFE52, 0x20089, 0xE817}, {0xFE53, 0x200CC, 0xE818},
                                     {0xFE6C, 0x215D7, 0xE831}, {0xFE76, 0x2298F, 0xE83B}, {0xFE91, 0x241FE, 0xE855}};

// Turns a position in GB18030's four-byte range into its code. From last byte to first, the digits
// count in tens, 126s and tens, starting at 30, 81, 30 and 81. Index 39419 gives 9, then 35, then
// 1, then 3, which is 84 31 A4 39, the code of U+FFFF.
QByteArray fourBytes(std::uint32_t index)
{
    const char b4 = char(0x30 + index % 10);
    index /= 10;
    const char b3 = char(0x81 + index % 126);
    index /= 126;
    return byteString({char(0x81 + index / 10), char(0x30 + index % 10), b3, b4});
}

TEST(GbkCodecTableTest, EveryCp936EntryConvertsBothWaysAsTheTableAndIconvSay)
{
    const Iconv iconvDecode("UTF-8", "CP936");
    ASSERT_TRUE(iconvDecode.isOpen());
    // Must stop the test here if the table is missing, since at() below throws for an absent key.
    ASSERT_EQ(cp936Table().size(), 21920u);
    EXPECT_EQ(cp936Table().at(0x80), U'\u20AC');
    for (const auto& [code, codePoint] : cp936Table()) {
        const QByteArray bytes = codeBytes(code);
        const QByteArray utf8 = utf8Of(codePoint);
        // The two references are compared first, so a failure here points at them and not at the
        // codec.
        ASSERT_EQ(iconvDecode(bytes), utf8) << std::hex << code;
        ASSERT_EQ(GbkCodec::decode(bytes, TextEncoding::GBK), utf8) << std::hex << code;
        // Can hold for every entry only because no code point appears under two codes in the
        // table.
        ASSERT_EQ(GbkCodec::encode(utf8, TextEncoding::GBK), bytes) << std::hex << code;
    }
}

TEST(GbkCodecTableTest, EveryPairDecodesAsIconvCp936AndGb18030Do)
{
    const Iconv cp936("UTF-8", "CP936");
    const Iconv gb18030("UTF-8", "GB18030");
    ASSERT_TRUE(cp936.isOpen() && gb18030.isOpen());
    int characters = 0;
    for (int code = 0x8100; code <= 0xFFFF; ++code) {
        const QByteArray pair = codeBytes(code);
        const QByteArray decoded = GbkCodec::decode(pair, TextEncoding::GBK);
        if (const auto expected = cp936(pair)) {
            ASSERT_EQ(decoded, *expected) << std::hex << code;
        }
        const auto expected = gb18030(pair);
        const auto glibcPair = std::find_if(std::begin(kGlibcPairs), std::end(kGlibcPairs),
                                            [code](const GlibcPair& p) { return p.code == code; });
        // This case and A2E3 must come before the general one: iconv has an answer for them too,
        // but not the codec's.
        if (glibcPair != std::end(kGlibcPairs)) {
            // Pins glibc's own answer, so an iconv that decodes these pairs differently shows up
            // here.
            EXPECT_EQ(expected, utf8Of(glibcPair->glibc)) << std::hex << code;
            EXPECT_EQ(decoded, utf8Of(glibcPair->gb18030)) << std::hex << code;
        } else if (code == 0xA2E3) {
            EXPECT_EQ(decoded, passedThrough(pair))
                << "GB18030's euro pair stays raw; this code page writes the euro as 0x80";
        } else if (expected) {
            ASSERT_EQ(decoded, *expected) << std::hex << code;
        } else {
            ASSERT_EQ(decoded, passedThrough(pair)) << std::hex << code;
        }
        characters += expected.has_value();
    }
    // 126 lead bytes (81 to FE) times 190 trail bytes (40 to FE without 7F).
    EXPECT_EQ(characters, 23940);
}

TEST(GbkCodecTableTest, FourByteCodesDecodeAsIconvGb18030Does)
{
    const Iconv gb18030("UTF-8", "GB18030");
    ASSERT_TRUE(gb18030.isOpen());
    std::set<QByteArray> privateUse;
    // The last ten indexes, 84 31 A5 30 to 84 31 A5 39, lie just past the code of U+FFFF and must
    // stay raw.
    for (std::uint32_t index = 0; index < 39430; ++index) {
        const QByteArray code = fourBytes(index);
        const QByteArray decoded = GbkCodec::decode(code, TextEncoding::GBK);
        if (const auto expected = gb18030(code)) {
            ASSERT_EQ(decoded, *expected) << code.toHex().toStdString();
        } else if (index < 39420) {
            // GB18030-2022 gives these codes to private-use characters that glibc cannot write.
            privateUse.insert(decoded);
        } else {
            ASSERT_EQ(decoded, passedThrough(code)) << code.toHex().toStdString();
        }
    }
    // A set, so the 18 codes must also decode to 18 different texts.
    ASSERT_EQ(privateUse.size(), 18u);
    for (const QByteArray& utf8 : privateUse) {
        // A code left raw would begin with a raw byte's character, which lies far above this
        // range.
        const char32_t codePoint = QString::fromUtf8(utf8).toUcs4().value(0);
        EXPECT_TRUE(codePoint >= 0xE000 && codePoint <= 0xF8FF) << utf8.toHex().toStdString();
    }
}

TEST(GbkCodecTableTest, EveryBmpCharacterRoundTripsInItsGb18030Form)
{
    const Iconv gb18030("GB18030", "UTF-8");
    ASSERT_TRUE(gb18030.isOpen());
    QByteArray all;
    int glibcCannotWrite = 0;
    for (char32_t codePoint = 0x80; codePoint <= 0xFFFF; ++codePoint) {
        // Surrogates are not characters and have no UTF-8 to convert.
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
            continue;
        const QByteArray utf8 = utf8Of(codePoint);
        const QByteArray bytes = GbkCodec::encode(utf8, TextEncoding::GBK);
        ASSERT_EQ(GbkCodec::decode(bytes, TextEncoding::GBK), utf8) << std::hex << std::uint32_t(codePoint);
        const auto expected = gb18030(utf8);
        // GB18030 writes the euro as the pair A2 E3, so iconv's answer can't be used here.
        if (codePoint == 0x20AC) {
            EXPECT_EQ(bytes, QByteArray("\x80"));
        } else if (expected) {
            ASSERT_EQ(bytes, *expected) << std::hex << std::uint32_t(codePoint);
        } else {
            // Six of these are the gb18030 column of kGlibcPairs, and 18 are the ones the
            // four-byte test collects. The round trip above still covers them.
            ++glibcCannotWrite;
        }
        all += utf8;
    }
    // The 24 private-use characters of the pairs GB18030-2022 and glibc give to other characters.
    EXPECT_EQ(glibcCannotWrite, 24);
    // Converted together, no character's bytes may be read as part of its neighbour's.
    EXPECT_EQ(GbkCodec::decode(GbkCodec::encode(all, TextEncoding::GBK), TextEncoding::GBK), all);
}

TEST(GbkCodecTableTest, SupplementaryCharactersRoundTripInTheirFourByteForm)
{
    const Iconv gb18030("GB18030", "UTF-8");
    ASSERT_TRUE(gb18030.isOpen());
    std::vector<char32_t> sample = {0x10000, 0x1F600, 0x20000, 0x10FFFF};
    // 97 shares no factor with 10 or 126, so the steps reach every combination of the last two
    // bytes.
    for (char32_t codePoint = 0x10000; codePoint <= 0x10FFFF; codePoint += 97)
        sample.push_back(codePoint);
    for (const GlibcPair& pair : kGlibcPairs)
        sample.push_back(pair.glibc);
    for (char32_t codePoint : sample) {
        // Those stand for raw bytes in the edit box, and go to the file as the one byte.
        if (RawByte::isRawByte(codePoint))
            continue;
        const QByteArray utf8 = utf8Of(codePoint);
        const QByteArray bytes = GbkCodec::encode(utf8, TextEncoding::GBK);
        ASSERT_EQ(bytes.size(), 4) << std::hex << std::uint32_t(codePoint);
        ASSERT_EQ(GbkCodec::decode(bytes, TextEncoding::GBK), utf8) << std::hex << std::uint32_t(codePoint);
        const bool glibcWritesAPair = std::any_of(std::begin(kGlibcPairs), std::end(kGlibcPairs),
                                                  [codePoint](const GlibcPair& p) { return p.glibc == codePoint; });
        // glibc writes these six as pairs, U+20087 as FE 51 for one, so only the codec's length
        // and round trip are checked for them.
        if (!glibcWritesAPair) {
            ASSERT_EQ(gb18030(utf8), bytes) << std::hex << std::uint32_t(codePoint);
        }
    }
}

// A lead byte C2..F4 followed by a continuation byte 80..BF is a pair of the table, so the decoder reads it
// as one character and never as two raw bytes.
TEST(GbkCodecTableTest, RawBytesCannotJoinIntoUtf8)
{
    ASSERT_EQ(cp936Table().size(), 21920u);
    for (int lead = 0xC2; lead <= 0xF4; ++lead) {
        for (int trail = 0x80; trail <= 0xBF; ++trail) {
            const int code = lead << 8 | trail;
            // Being in the table is what rules out raw bytes, as the first test shows that each
            // entry decodes to its character. The UTF-8 check alone would not, since raw bytes'
            // characters are valid UTF-8 too.
            ASSERT_TRUE(cp936Table().count(code)) << std::hex << code;
            ASSERT_TRUE(QUtf8StringView(GbkCodec::decode(codeBytes(code), TextEncoding::GBK)).isValidUtf8())
                << std::hex << code;
        }
    }
}

} // namespace
