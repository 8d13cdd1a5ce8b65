#include "document/GbkCodec.h"
#include "platform/RawByte.h"
#include "document/Utf8.h"
#include "RowName.h"

#include <QString>
#include <cstring>
#include <gtest/gtest.h>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

QByteArray byteString(std::initializer_list<char> list)
{
    return QByteArray(list.begin(), qsizetype(list.size()));
}

int uniform(std::mt19937& rng, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(rng);
}

QByteArray anyBytes(std::mt19937& rng)
{
    QByteArray bytes;
    for (int n = uniform(rng, 0, 400); n > 0; --n)
        bytes += char(uniform(rng, 0, 255));
    return bytes;
}

QByteArray mostlyHighBytes(std::mt19937& rng)
{
    static const char low[] = {'\0', '\r', '\n', '0', '9', '@', '~', '\x7F'};
    QByteArray bytes;
    for (int n = uniform(rng, 0, 400); n > 0; --n)
        bytes += uniform(rng, 0, 99) < 85 ? char(uniform(rng, 0x80, 0xFF)) : low[uniform(rng, 0, 7)];
    return bytes;
}

// Pieces of GBK and GB18030, whole and broken, mixed with the bytes that sit on their edges.
QByteArray gbkLike(std::mt19937& rng)
{
    const auto high = [&rng] { return char(uniform(rng, 0x81, 0xFE)); };
    const auto digit = [&rng] { return char(uniform(rng, 0x30, 0x39)); };
    QByteArray bytes;
    for (int n = uniform(rng, 0, 120); n > 0; --n) {
        switch (uniform(rng, 0, 7)) {
        case 0: bytes += byteString({char(uniform(rng, 0xB0, 0xF7)), char(uniform(rng, 0xA1, 0xFE))}); break;
        case 1: bytes += byteString({high(), char(uniform(rng, 0x40, 0xFF))}); break;
        case 2: bytes += byteString({char(uniform(rng, 0x81, 0x84)), digit(), high(), digit()}); break;
        case 3: bytes += byteString({char(uniform(rng, 0x8F, 0xE4)), digit(), high(), digit()}); break;
        case 4: bytes += byteString({high(), digit(), high()}).left(uniform(rng, 1, 3)); break;
        case 5: bytes += "\r\n\0"[uniform(rng, 0, 2)]; break;
        case 6: bytes += char(uniform(rng, 0, 1) ? 0x80 : 0xFF); break;
        default: bytes += char(uniform(rng, 0x20, 0x7E)); break;
        }
    }
    return bytes;
}

char32_t anyScalar(std::mt19937& rng)
{
    switch (uniform(rng, 0, 3)) {
    case 0: return char32_t(uniform(rng, 0, 0x7F));
    case 1: return char32_t(uniform(rng, 0x10000, 0x10FFFF));
    default: {
        const char32_t codePoint = char32_t(uniform(rng, 0x80, 0xFFFF - 0x800));
        return codePoint < 0xD800 ? codePoint : codePoint + 0x800;
    }
    }
}

QByteArray validUtf8(std::mt19937& rng)
{
    std::u32string text;
    for (int n = uniform(rng, 0, 150); n > 0; --n)
        text += anyScalar(rng);
    return QString::fromStdU32String(text).toUtf8();
}

// Mostly UTF-8 files, some with a byte order mark, some with one stray byte.
QByteArray utf8Like(std::mt19937& rng)
{
    QByteArray bytes = (uniform(rng, 0, 3) == 0 ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + validUtf8(rng);
    if (uniform(rng, 0, 4) == 0)
        bytes.insert(uniform(rng, 0, int(bytes.size())), char(uniform(rng, 0x80, 0xFF)));
    return bytes;
}

// UTF-16 after either byte order mark, with surrogates whole, alone and back to front, and an odd end.
QByteArray utf16Like(std::mt19937& rng)
{
    const bool little = uniform(rng, 0, 1) == 0;
    QByteArray bytes = little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    const auto unit = [&](int value) {
        const char high = char(value >> 8);
        const char low = char(value & 0xFF);
        bytes += little ? byteString({low, high}) : byteString({high, low});
    };
    for (int n = uniform(rng, 0, 150); n > 0; --n) {
        switch (uniform(rng, 0, 4)) {
        case 0: unit(uniform(rng, 0, 0x7F)); break;
        case 1: unit(uniform(rng, 0x4E00, 0x9FFF)); break;
        case 2: unit(uniform(rng, 0xD800, 0xDFFF)); break;
        case 3: unit(uniform(rng, 0xDBFF - 1, 0xDBFF)); unit(uniform(rng, 0xDC00, 0xDFFF)); break;
        default: unit(uniform(rng, 0, 0xFFFF)); break;
        }
    }
    if (uniform(rng, 0, 3) == 0)
        bytes += char(uniform(rng, 0, 255));
    return bytes;
}

struct GeneratorRow {
    const char* name;
    QByteArray (*make)(std::mt19937&);
    unsigned seed;
};

// Failures name the row rather than dumping its bytes.
void PrintTo(const GeneratorRow& row, std::ostream* out)
{
    *out << row.name;
}

class GbkCodecAnyFile : public ::testing::TestWithParam<GeneratorRow> {};

TEST_P(GbkCodecAnyFile, DecodeThenEncodeGivesTheSameBytes)
{
    std::mt19937 rng(GetParam().seed);
    for (int i = 0; i < 3000; ++i) {
        const QByteArray file = GetParam().make(rng);
        for (TextEncoding encoding : {GbkCodec::detect(file), TextEncoding::GBK, TextEncoding::UTF8,
                                      TextEncoding::UTF16LE, TextEncoding::UTF16BE}) {
            const QByteArray text = GbkCodec::decode(file, encoding);
            ASSERT_EQ(GbkCodec::encode(text, encoding).toHex(' '), file.toHex(' ')) << "encoding " << int(encoding);
            // So a file saved unedited is never refused for its raw bytes.
            ASSERT_EQ(GbkCodec::unencodableAt(text, encoding), -1) << "encoding " << int(encoding);
        }
    }
}

// Text in the edit box after raw bytes from one encoding were converted to another, pasted or brought side by
// side: bytes, mostly those where the rules change, among characters of each kind the encoders treat apart.
QByteArray editedWithRawBytes(std::mt19937& rng)
{
    static const QByteArray edges = QByteArray::fromHex("00 30 40 41 7f 80 81 a1 a4 bf c2 d8 dc e4 f4 fe ff");
    static const char* const characters[] = {"a", "0", "@", "\r\n", "中", "€", "ā", "\u00D8", "😀", "\uFEFF"};
    QByteArray text;
    for (int n = uniform(rng, 0, 12); n > 0; --n) {
        if (uniform(rng, 0, 1) == 0) {
            char raw[RawByte::utf8Length];
            const int byte = uniform(rng, 0, 3) ? uchar(edges[uniform(rng, 0, int(edges.size()) - 1)])
                                                : uniform(rng, 0, 255);
            text.append(raw, RawByte::put(uchar(byte), raw));
        } else {
            text += characters[uniform(rng, 0, int(std::size(characters)) - 1)];
        }
    }
    return text;
}

// The refusal is exact: a text is refused where, and only where, its file would read back as something else,
// and what it names is a raw byte, or a character Big5 has no code for.
TEST(GbkCodecPropertyTest, RawBytesAreRefusedWhereTheFileWouldNotReadBack)
{
    std::mt19937 rng(8);
    for (int i = 0; i < 3000; ++i) {
        const QByteArray text = editedWithRawBytes(rng);
        for (int index = 0; index <= int(TextEncoding::Big5); ++index) {
            const auto encoding = static_cast<TextEncoding>(index);
            const qsizetype at = GbkCodec::unencodableAt(text, encoding);
            const QByteArray file = GbkCodec::encode(text, encoding);
            ASSERT_EQ(at < 0, GbkCodec::decode(file, encoding) == text)
                << "encoding " << index << ", text " << text.toHex(' ').toStdString();
            const auto* const begin = reinterpret_cast<const uchar*>(text.constData());
            if (at >= 0 && encoding != TextEncoding::Big5) {
                ASSERT_TRUE(RawByte::startsAt(begin + at, begin + text.size()))
                    << "encoding " << index << ", text " << text.toHex(' ').toStdString() << " at " << at;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, GbkCodecAnyFile,
                         ::testing::Values(GeneratorRow{"any-bytes", anyBytes, 1},
                                           GeneratorRow{"mostly-high-bytes", mostlyHighBytes, 2},
                                           GeneratorRow{"gbk-like", gbkLike, 3},
                                           GeneratorRow{"utf8-like", utf8Like, 4},
                                           GeneratorRow{"utf16-like", utf16Like, 7}),
                         rowName<GeneratorRow>);

// Every character but those that stand for raw bytes in the edit box.
TEST(GbkCodecPropertyTest, ValidUtf8SurvivesGbk)
{
    std::mt19937 rng(5);
    for (int i = 0; i < 3000; ++i) {
        std::u32string characters = QString::fromUtf8(validUtf8(rng)).toStdU32String();
        for (char32_t& character : characters) {
            if (RawByte::isRawByte(character))
                character = U'\U00010FFF';
        }
        const QByteArray text = QString::fromStdU32String(characters).toUtf8();
        ASSERT_EQ(GbkCodec::decode(GbkCodec::encode(text, TextEncoding::GBK), TextEncoding::GBK).toHex(' '),
                  text.toHex(' '));
    }
}

// Every string of up to four bytes drawn from the bytes where the rules change.
TEST(GbkCodecPropertyTest, EveryShortStringOfEdgeBytesRoundTrips)
{
    const QByteArray edges = QByteArray::fromHex("00 0d 30 39 3f 40 7e 7f 80 81 84 90 a0 a1 bf c2 e0 e3 f4 fe ff");
    std::vector<QByteArray> strings = {QByteArray()};
    for (int length = 1; length <= 4; ++length) {
        std::vector<QByteArray> longer;
        for (const QByteArray& prefix : strings) {
            if (prefix.size() == length - 1) {
                for (char byte : edges)
                    longer.push_back(prefix + byte);
            }
        }
        strings.insert(strings.end(), longer.begin(), longer.end());
    }
    for (const QByteArray& file : strings)
        ASSERT_EQ(GbkCodec::encode(GbkCodec::decode(file, TextEncoding::GBK), TextEncoding::GBK).toHex(' '),
                  file.toHex(' '));
}

TEST(GbkCodecPropertyTest, EveryTwoByteStringRoundTrips)
{
    for (int code = 0; code <= 0xFFFF; ++code) {
        const QByteArray file = byteString({char(code >> 8), char(code & 0xFF)});
        const TextEncoding encoding = GbkCodec::detect(file);
        ASSERT_EQ(GbkCodec::encode(GbkCodec::decode(file, encoding), encoding), file) << std::hex << code;
    }
}

// GB2312's hanzi: rows B0 to F7, cells A1 to FE, less the five empty cells that end row D7.
std::vector<QByteArray> gb2312Hanzi()
{
    std::vector<QByteArray> hanzi;
    for (int row = 0xB0; row <= 0xF7; ++row) {
        for (int cell = 0xA1; cell <= 0xFE; ++cell) {
            if (row != 0xD7 || cell < 0xFA)
                hanzi.push_back(byteString({char(row), char(cell)}));
        }
    }
    return hanzi;
}

bool isWellFormedUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const uchar* const end = p + bytes.size();
    while (p < end) {
        char32_t codePoint = 0;
        const int length = *p < 0x80 ? 1 : Utf8::sequence(p, end, codePoint);
        if (length == 0)
            return false;
        p += length;
    }
    return true;
}

// Such as "学习", D1 A7 CF B0, which as UTF-8 reads "ѧϰ".
TEST(GbkCodecPropertyTest, OneOrTwoHanziThatAreAlsoUtf8AreGbk)
{
    const std::vector<QByteArray> hanzi = gb2312Hanzi();
    ASSERT_EQ(hanzi.size(), 6763u);
    std::size_t ambiguous = 0;
    char text[4];
    for (const QByteArray& first : hanzi) {
        std::memcpy(text, first.constData(), 2);
        if (isWellFormedUtf8(QByteArrayView(text, 2))) {
            ++ambiguous;
            ASSERT_EQ(GbkCodec::detect(QByteArrayView(text, 2)), TextEncoding::GBK) << first.toHex(' ').toStdString();
        }
        for (const QByteArray& second : hanzi) {
            std::memcpy(text + 2, second.constData(), 2);
            const QByteArrayView both(text, 4);
            if (!isWellFormedUtf8(both))
                continue;
            ++ambiguous;
            ASSERT_EQ(GbkCodec::detect(both), TextEncoding::GBK) << both.toByteArray().toHex(' ').toStdString();
        }
    }
    EXPECT_GT(ambiguous, 0u);
}

char32_t anyHanzi(std::mt19937& rng)
{
    return char32_t(uniform(rng, 0x4E00, 0x9FFF));
}

// One of GB2312's 3,755 common hanzi, which most Chinese text is made of.
char32_t commonHanzi(std::mt19937& rng)
{
    static const std::u32string common = [] {
        QByteArray bytes;
        for (const QByteArray& pair : gb2312Hanzi()) {
            if (uchar(pair[0]) <= 0xD7)
                bytes += pair;
        }
        return GbkCodec::fromGbk(bytes).toStdU32String();
    }();
    return common[std::size_t(uniform(rng, 0, int(common.size()) - 1))];
}

std::u32string word(std::mt19937& rng, char32_t first, char32_t last)
{
    std::u32string letters;
    for (int n = uniform(rng, 2, 7); n > 0; --n)
        letters += char32_t(uniform(rng, int(first), int(last)));
    return letters;
}

// A piece of the text a Chinese UTF-8 file holds: hanzi, punctuation, ASCII, words of accented Latin,
// Greek or Cyrillic, symbols and emoji. Words of other scripts stand apart, as they do in text.
std::u32string chineseTextPiece(std::mt19937& rng)
{
    switch (uniform(rng, 0, 8)) {
    case 0: return std::u32string(1, char32_t(uniform(rng, 0x20, 0x7E)));
    case 1: return std::u32string(1, char32_t(uniform(rng, 0x3001, 0x3011)));
    case 2: return std::u32string(1, char32_t(uniform(rng, 0xFF01, 0xFF5E)));
    case 3: return U" " + word(rng, 'a', 'z') + char32_t(uniform(rng, 0xE0, 0xFF)) + word(rng, 'a', 'z') + U" ";
    case 4: return U" " + word(rng, 0x3B1, 0x3C9) + U" ";
    case 5: return U" " + word(rng, 0x430, 0x44F) + U" ";
    case 6: return U" " + std::u32string(1, char32_t(uniform(rng, 0x2010, 0x2BFF))) + U" ";
    case 7: return std::u32string(1, char32_t(uniform(rng, 0x1F300, 0x1FAFF)));
    default: return std::u32string(1, uniform(rng, 0, 3) ? commonHanzi(rng) : anyHanzi(rng));
    }
}

TEST(GbkCodecPropertyTest, Utf8ChineseTextIsUtf8)
{
    for (char32_t hanzi = 0x4E00; hanzi <= 0x9FFF; ++hanzi) {
        const QByteArray text = QString::fromUcs4(&hanzi, 1).toUtf8();
        ASSERT_EQ(GbkCodec::detect(text), TextEncoding::UTF8) << std::hex << unsigned(hanzi);
    }
    // A short text of uncommon hanzi can read as cheaply in GBK, and a tie goes to GBK: "+庸鿮" costs as
    // much as the three hanzi its bytes make in GBK. That may happen to one text in ten thousand.
    std::mt19937 rng(6);
    std::size_t misread = 0;
    std::string names;
    for (int i = 0; i < 20000; ++i) {
        std::u32string text(1, uniform(rng, 0, 3) ? commonHanzi(rng) : anyHanzi(rng));
        for (int n = uniform(rng, 2, 12); n > 0; --n)
            text.insert(uniform(rng, 0, 1) ? text.size() : 0, chineseTextPiece(rng));
        const QByteArray file = QString::fromStdU32String(text).toUtf8();
        if (GbkCodec::detect(file) != TextEncoding::UTF8) {
            ++misread;
            names += " \"" + file.toStdString() + "\"";
        }
    }
    EXPECT_LE(misread, 2u) << "read as GBK:" << names;
}

} // namespace
