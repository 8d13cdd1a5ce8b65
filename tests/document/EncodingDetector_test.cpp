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
        DetectRow{"gbk-cut-at-the-sample-end", "a" + gbk(kParagraph).repeated(300), TextEncoding::GBK}),
    rowName<DetectRow>);

} // namespace
