#include "document/Big5Codec.h"
#include "document/EncodingDetector.h"
#include "document/GbkCodec.h"
#include "RowName.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char* digits)
{
    return QByteArray::fromHex(digits);
}

// A paragraph of 鲁迅's 《故乡》, as it is in every edition; 146 hanzi and their punctuation.
const QByteArray kParagraph =
    "我冒了严寒，回到相隔二千余里，别了二十余年的故乡去。时候既然是深冬；渐近故乡时，天气又阴晦了，冷风吹进船舱中，"
    "呜呜的响，从篷隙向外一望，苍黄的天底下，远近横着几个萧索的荒村，没有一些活气。我的心禁不住悲凉起来了。"
    "阿！这不是我二十年来时时记得的故乡？";

// The same paragraph in traditional characters, which Big5 holds.
const QByteArray kTraditionalParagraph =
    "我冒了嚴寒，回到相隔二千餘里，別了二十餘年的故鄉去。時候既然是深冬；漸近故鄉時，天氣又陰晦了，冷風吹進船艙中，"
    "嗚嗚的響，從篷隙向外一望，蒼黃的天底下，遠近橫著幾個蕭索的荒村，沒有一些活氣。我的心禁不住悲涼起來了。"
    "阿！這不是我二十年來時時記得的故鄉？";

QByteArray gbk(const QByteArray& utf8)
{
    return GbkCodec::encode(utf8, TextEncoding::GBK);
}

QByteArray big5(const QByteArray& utf8)
{
    return Big5Codec::encode(utf8).value_or(QByteArray());
}

QByteArray utf16le(const QByteArray& utf8)
{
    return GbkCodec::encode(utf8, TextEncoding::UTF16LE);
}

QByteArray utf16be(const QByteArray& utf8)
{
    return GbkCodec::encode(utf8, TextEncoding::UTF16BE);
}

constexpr qsizetype kSample = qsizetype(64) << 10;

struct DetectRow {
    const char* name;
    QByteArray file;
    TextEncoding encoding;
};

void PrintTo(const DetectRow& row, std::ostream* out)
{
    *out << row.name;
}

class EncodingDetectorFiles : public ::testing::TestWithParam<DetectRow> {};

TEST_P(EncodingDetectorFiles, PicksTheLikelierReading)
{
    EXPECT_EQ(EncodingDetector::detect(GetParam().file), GetParam().encoding);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, EncodingDetectorFiles,
    ::testing::Values(
        DetectRow{"big5-paragraph", big5(kTraditionalParagraph), TextEncoding::Big5},
        DetectRow{"traditional-paragraph-in-gbk", gbk(kTraditionalParagraph), TextEncoding::GBK},
        DetectRow{"simplified-paragraph-in-gbk", gbk(kParagraph), TextEncoding::GBK},
        DetectRow{"traditional-paragraph-in-utf8", kTraditionalParagraph, TextEncoding::UTF8},
        // iconv -f UTF-8 -t CP950 <<< "中文" → A4 A4 A4 E5: too short to be sure, so it stays GBK.
        DetectRow{"short-big5-stays-gbk", hex("a4a4 a4e5"), TextEncoding::GBK},
        DetectRow{"big5-sentence-stays-gbk", big5("我的心禁不住悲涼起來了。"), TextEncoding::GBK},
        // The sample starts near the first non-ASCII byte, however far into the file.
        DetectRow{"late-russian-after-ascii", QByteArray(200000, 'a') + "\nПривет, мир", TextEncoding::UTF8},
        DetectRow{"late-gbk-after-ascii", QByteArray(200000, 'a') + "\n" + gbk("学习"), TextEncoding::GBK},
        // The sample is well-formed UTF-8, the file is not: the reading must hold for every byte.
        DetectRow{"utf8-sample-then-stray-byte", kParagraph.repeated(200) + hex("ff"), TextEncoding::GBK},
        DetectRow{"utf8-cut-at-the-sample-end", "a" + QByteArray("é").repeated(kSample), TextEncoding::UTF8},
        DetectRow{"gbk-cut-at-the-sample-end", "a" + gbk(kParagraph).repeated(300), TextEncoding::GBK},
        // Living scripts in UTF-8, each a run of its own letters, marks and punctuation; as GBK, Hebrew was
        // "砖诇讜诐 注讜诇诐".
        DetectRow{"hebrew-utf8", "שלום עולם", TextEncoding::UTF8},
        DetectRow{"armenian-utf8", "Բարեւ, աշխարհ։", TextEncoding::UTF8},
        DetectRow{"arabic-utf8", "مرحبا بالعالم، كيف حالك؟", TextEncoding::UTF8},
        DetectRow{"persian-with-zero-width-non-joiner-utf8", "می‌خواهم", TextEncoding::UTF8},
        DetectRow{"thai-utf8", "สวัสดีชาวโลก", TextEncoding::UTF8},
        DetectRow{"devanagari-with-marks-and-danda-utf8", "नमस्ते दुनिया।", TextEncoding::UTF8},
        DetectRow{"tibetan-utf8", "བཀྲ་ཤིས་བདེ་ལེགས།", TextEncoding::UTF8},
        // iconv -f UTF-8 -t CP936 <<< "冥冥" → DA A4 DA A4, which as UTF-8 is two Arabic letters "ڤڤ".
        DetectRow{"gbk-doubled-hanzi-not-arabic", hex("daa4 daa4"), TextEncoding::GBK},
        // iconv -f UTF-8 -t CP936 <<< "越跃越" → D4 BD D4 BE D4 BD, as UTF-8 the Armenian capitals "ԽԾԽ".
        DetectRow{"gbk-not-armenian-capitals", hex("d4bd d4be d4bd"), TextEncoding::GBK},
        // UTF-16 without a byte order mark: a NUL in nearly every other byte, and a clean UTF-16 reading.
        // python3 -c 'print("Hi\r\n".encode("utf-16-le").hex())' → 4800 6900 0d00 0a00
        DetectRow{"utf16le-ascii-without-bom", hex("4800 6900 0d00 0a00"), TextEncoding::UTF16LE},
        DetectRow{"utf16be-ascii-without-bom", hex("0048 0069 000d 000a"), TextEncoding::UTF16BE},
        // Two hanzi in each line of sixteen characters leave NULs in seven of eight high bytes.
        DetectRow{"utf16le-with-hanzi-without-bom", utf16le(QByteArray("Hello, world 中文\r\n").repeated(4)),
                  TextEncoding::UTF16LE},
        DetectRow{"utf16be-with-hanzi-without-bom", utf16be(QByteArray("Hello, world 中文\r\n").repeated(4)),
                  TextEncoding::UTF16BE},
        DetectRow{"gbk-with-a-few-nuls", gbk("学习") + QByteArray(1, '\0') + "ab" + QByteArray(1, '\0') + gbk("笔记"),
                  TextEncoding::GBK},
        // NULs in every odd place, but "a" then a lone low surrogate is not clean UTF-16.
        DetectRow{"nuls-in-odd-places-but-lone-surrogate", hex("6100 6200 00dc 6300 6400 6500 6600 6700 6800 6900"),
                  TextEncoding::GBK},
        DetectRow{"odd-length-is-not-utf16", hex("6100 6200 63"), TextEncoding::GBK}),
    rowName<DetectRow>);

} // namespace
