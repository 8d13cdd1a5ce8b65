#include "document/EncodingDetector.h"

#include "document/Big5Codec.h"
#include "document/GbkCodec.h"
#include "document/TextPricer.h"
#include "document/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

// Enough text to tell the readings apart; more only costs time at large sizes.
constexpr qsizetype kSampleSize = qsizetype(64) << 10;
// The sample starts at the line of the first non-ASCII byte, with at most this much of that line.
constexpr qsizetype kLeadIn = 256;
// Big5 is chosen only on a text long enough to be sure, and only when it costs less than half of what
// the other readings cost.
constexpr qsizetype kBig5MinimumNonAscii = 100;
constexpr int kRareInChineseText = 30;

const uchar* bytesOf(QByteArrayView view)
{
    return reinterpret_cast<const uchar*>(view.data());
}

bool isValidUtf8(const uchar* p, const uchar* end)
{
    while ((p = Utf8::skipAscii(p, end)) < end) {
        // Chinese comes in runs of three-byte characters; stay in the run rather than look for ASCII.
        do {
            char32_t codePoint = 0;
            const int length = Utf8::sequence(p, end, codePoint);
            if (length == 0)
                return false;
            p += length;
        } while (p < end && *p >= 0x80);
    }
    return true;
}

bool inRange(uchar byte, uchar low, uchar high)
{
    return byte >= low && byte <= high;
}

// GB2312's hanzi by level: rows B0..D7 hold the 3,755 common ones, rows D8..F7 the 3,008 others. GBK's
// other hanzi are rare in text written in it, but for the traditional forms of common ones.
HanFrequency gbkHanFrequency(const uchar* pair, char32_t codePoint)
{
    if (inRange(pair[1], 0xA1, 0xFE) && inRange(pair[0], 0xB0, 0xD7))
        return HanFrequency::Common;
    if (inRange(pair[1], 0xA1, 0xFE) && inRange(pair[0], 0xD8, 0xF7))
        return HanFrequency::LessCommon;
    return CharacterPrice::hanFrequency(codePoint) == HanFrequency::Common ? HanFrequency::LessCommon
                                                                       : HanFrequency::Rare;
}

// GB2312 holds kana (rows A4, A5) and Cyrillic (row A7), but Chinese text seldom uses them; a file of
// Japanese or Russian is far likelier UTF-8.
bool kanaOrCyrillic(const uchar* pair)
{
    return pair[0] == 0xA4 || pair[0] == 0xA5 || pair[0] == 0xA7;
}

// Big5 orders its hanzi the same way: A4 40..C6 7E hold the 5,401 common ones, C9 40..F9 D5 the others.
HanFrequency big5HanFrequency(const uchar* pair)
{
    const unsigned code = unsigned(pair[0]) << 8 | pair[1];
    if (code >= 0xA440 && code <= 0xC67E)
        return HanFrequency::Common;
    return code >= 0xC940 && code <= 0xF9D5 ? HanFrequency::LessCommon : HanFrequency::Rare;
}

// Each reading of the sample, character by character. A character that starts in the sample is read
// whole, from the bytes after the sample where it must.

void readGbk(const uchar* p, const uchar* stop, const uchar* end, TextPricer& pricer)
{
    while (p < stop) {
        char32_t codePoint = 0;
        const int length = GbkCodec::character(p, end, codePoint);
        if (length == 0) {
            pricer.addStrayByte();
            ++p;
            continue;
        }
        if (length == 1 && codePoint >= 0x80)
            pricer.addEuroByte();
        else if (length == 4)
            pricer.addFourByteCode(codePoint);
        else if (length == 2)
            pricer.add(codePoint, gbkHanFrequency(p, codePoint), kanaOrCyrillic(p) ? kRareInChineseText : 0);
        else
            pricer.add(codePoint, HanFrequency::Rare);
        p += length;
    }
}

void readUtf8(const uchar* p, const uchar* stop, const uchar* end, TextPricer& pricer)
{
    while (p < stop) {
        if (*p < 0x80) {
            pricer.add(*p, HanFrequency::Rare);
            ++p;
            continue;
        }
        char32_t codePoint = 0;
        const int length = Utf8::sequence(p, end, codePoint);
        if (length == 0)
            return;
        pricer.add(codePoint, CharacterPrice::hanFrequency(codePoint));
        p += length;
    }
}

void readBig5(const uchar* p, const uchar* stop, const uchar* end, TextPricer& pricer)
{
    while (p < stop) {
        if (*p < 0x80) {
            pricer.add(*p, HanFrequency::Rare);
            ++p;
            continue;
        }
        if (const char16_t codePoint = end - p >= 2 ? Big5Codec::character(p[0], p[1]) : 0) {
            pricer.add(codePoint, big5HanFrequency(p));
            p += 2;
        } else {
            pricer.addStrayByte();
            ++p;
        }
    }
}

// UTF-16 without a byte order mark, found as Windows Notepad finds it: text that is mostly ASCII or Latin-1
// has a NUL in nearly every high byte, and no 8-bit encoding puts NULs in text. Both are needed, and the
// UTF-16 reading must then be clean, so a GBK file with a few NULs in it stays GBK. "Nearly every" leaves
// room for a hanzi in every few characters, as in "Hi中\n".
constexpr int kNulsInNearlyAllPercent = 70;
constexpr int kNulsElsewherePercent = 10;

// Whether the sample reads as UTF-16 in the byte order whose high bytes sit at the odd places (little
// endian) or the even ones: whole code units, surrogates in pairs, no NUL characters.
bool isCleanUtf16(const uchar* p, const uchar* end, bool littleEndian)
{
    bool awaitingLowSurrogate = false;
    for (; p + 1 < end; p += 2) {
        const char16_t unit = littleEndian ? char16_t(p[0] | p[1] << 8) : char16_t(p[0] << 8 | p[1]);
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (unit == 0 || low != awaitingLowSurrogate)
            return false;
        awaitingLowSurrogate = unit >= 0xD800 && unit <= 0xDBFF;
    }
    return true;
}

std::optional<TextEncoding> unmarkedUtf16(const uchar* begin, const uchar* end)
{
    const qsizetype size = end - begin;
    if (size < 2 || size % 2 != 0)
        return std::nullopt;
    const uchar* const stop = begin + std::min(size, kSampleSize);
    qsizetype nuls[2] = {0, 0};
    for (const uchar* p = begin; p < stop; p += 2) {
        nuls[0] += p[0] == 0 ? 1 : 0;
        nuls[1] += p[1] == 0 ? 1 : 0;
    }
    const qsizetype units = (stop - begin) / 2;
    const auto nearlyAll = [units](qsizetype count) { return 100 * count >= kNulsInNearlyAllPercent * units; };
    const auto few = [units](qsizetype count) { return 100 * count <= kNulsElsewherePercent * units; };
    for (const bool littleEndian : {true, false}) {
        const qsizetype highNuls = nuls[littleEndian ? 1 : 0];
        const qsizetype lowNuls = nuls[littleEndian ? 0 : 1];
        if (nearlyAll(highNuls) && few(lowNuls) && isCleanUtf16(begin, stop, littleEndian))
            return littleEndian ? TextEncoding::UTF16LE : TextEncoding::UTF16BE;
    }
    return std::nullopt;
}

} // namespace

EncodingDetector::Prices EncodingDetector::prices(QByteArrayView fileBytes)
{
    const uchar* const fileBegin = bytesOf(fileBytes);
    const uchar* const fileEnd = fileBegin + fileBytes.size();
    const uchar* const firstHigh = Utf8::skipAscii(fileBegin, fileEnd);
    const uchar* begin = firstHigh - std::min(kLeadIn, qsizetype(firstHigh - fileBegin));
    for (const uchar* p = firstHigh; p > begin; --p) {
        if (p[-1] == '\n') {
            begin = p;
            break;
        }
    }
    const uchar* const stop = fileEnd - begin > kSampleSize ? begin + kSampleSize : fileEnd;

    Prices prices;
    TextPricer pricer;
    readGbk(begin, stop, fileEnd, pricer);
    prices.gbk = pricer.total();
    if (isValidUtf8(firstHigh, fileEnd)) {
        pricer.clear();
        readUtf8(begin, stop, fileEnd, pricer);
        prices.utf8 = pricer.total();
    }
    if (std::count_if(firstHigh, stop, [](uchar byte) { return byte >= 0x80; }) >= kBig5MinimumNonAscii) {
        pricer.clear();
        readBig5(begin, stop, fileEnd, pricer);
        prices.big5 = pricer.total();
    }
    return prices;
}

TextEncoding EncodingDetector::detect(QByteArrayView fileBytes)
{
    const uchar* const fileEnd = bytesOf(fileBytes) + fileBytes.size();
    if (const std::optional<TextEncoding> utf16 = unmarkedUtf16(bytesOf(fileBytes), fileEnd))
        return *utf16;
    if (Utf8::skipAscii(bytesOf(fileBytes), fileEnd) == fileEnd)
        return TextEncoding::GBK;
    const Prices p = prices(fileBytes);
    TextEncoding best = TextEncoding::GBK;
    long cheapest = p.gbk;
    if (p.utf8 && *p.utf8 < cheapest) {
        best = TextEncoding::UTF8;
        cheapest = *p.utf8;
    }
    if (p.big5 && 2 * *p.big5 < cheapest)
        best = TextEncoding::Big5;
    return best;
}
